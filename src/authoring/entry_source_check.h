// Whether the sources of the DVD Contents still hold what their entries were made from. A
// project keeps sectors and sizes; a file that has since shrunk, been replaced or become
// something other than a regular file would otherwise give a short or garbled disc.
#pragma once

#include <string>

namespace nemra {

struct ContentsTables;

enum class EntrySourceResult {
  kOk,
  kCannotOpen,  // missing or not a regular file
  kTooShort,    // shorter than the entry's first sector and size
  kNoNavPack,   // no NAV pack where the entry starts or ends
};

// The first entry that failed: its title (from 1) and source file.
struct EntrySourceCheck {
  EntrySourceResult result = EntrySourceResult::kOk;
  int title = 0;
  std::string path;
};

// Every entry of every title: its source exists and is a regular file, is long enough for
// the entry's first sector and size, and has a NAV pack at the entry's first sector (unless
// the entry continues its group from the file before, where it may begin inside a VOBU) and,
// for an entry that ends at a VOBU, at that VOBU. Stops at the first entry that fails. Reads
// no more than those sectors.
EntrySourceCheck CheckEntrySources(const ContentsTables& dc);

// The message naming the failed entry's title and file; empty for kOk.
std::string EntrySourceMessage(const EntrySourceCheck& check);

}  // namespace nemra
