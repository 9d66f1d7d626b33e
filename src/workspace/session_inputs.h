// The files a session's work reads from: no command may write over one of them, by any name.
#pragma once

#include <string>
#include <vector>

namespace nemra {

class Session;
struct ContentsTables;

// The source of every DVD Contents entry and the title set information file of every title
// that takes (or, attributes never set, may take) its attributes from one, in title order;
// empty fields left out.
std::vector<std::string> ContentsSourceFiles(const ContentsTables& dc);

// The loaded input files (TL_FName), then ContentsSourceFiles.
std::vector<std::string> SessionInputFiles(const Session& s);

// Whether `path` names, by file identity, one of SessionInputFiles(s).
bool IsSessionInput(const Session& s, const std::string& path);

// Shown when a chosen output file is one of the inputs; nothing is written then.
std::string InputOverwriteMessage(const std::string& path);

}  // namespace nemra
