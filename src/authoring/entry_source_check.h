// Whether the sources of the DVD Contents still hold what their entries were made from. A
// project keeps sectors and sizes; a file that has since shrunk, been replaced or become
// something other than a regular file would otherwise give a short or garbled disc.
#pragma once

#include <string>

namespace nemra {

struct ContentsTables;

// Every entry of every title: its source exists and is a regular file, is long enough for
// the entry's first sector and size, and has a NAV pack at the entry's first sector (unless
// the entry continues its group from the file before, where it may begin inside a VOBU) and,
// for an entry that ends at a VOBU, at that VOBU. The message naming the title (from 1) and the
// file of the first entry that fails; empty when all pass. Reads no more than those sectors.
std::string StaleEntryMessage(const ContentsTables& dc);

}  // namespace nemra
