// What disc image creation checks of its output folder before it deletes or writes anything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/fs.h"

namespace nemra {

struct ContentsTables;

// Names the run deletes beforehand and writes: *.VOB, *.IFO, *.BUP in any case.
bool IsOutputExtension(std::string_view name);

// Whether the run would delete or write over a source of the DVD Contents (an entry's file or
// a title's VTSI file). Compared by file identity, never by text: outDir is the folder that
// holds a source as its path names it or once every link is followed, or one of outDir's
// VOB, IFO and BUP entries is a source (a link or a second hard link to it).
bool SourceInOutputFolder(const ContentsTables& dc, const std::string& outDir);

// The output folder's VOB, IFO and BUP entries in listing order, for the delete question.
std::vector<DirEntry> OldOutputEntries(const std::string& outDir);

}  // namespace nemra
