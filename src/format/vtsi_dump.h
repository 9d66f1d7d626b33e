// A text dump of a title set information file: every field of VTSI_MAT the writer sets, the
// part-of-title, program chain, time map, cell address and VOBU address tables. The debugging
// aid for IFO files and stable text for golden tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "format/ifo_dump.h"

namespace nemra {

// Reads only inside `bytes`: a table or entry that lies outside is named as such and the dump
// goes on with the next table. Counts are taken as the file states them, bounded by the bytes
// their table holds.
std::string DumpVtsi(std::span<const uint8_t> bytes);
// The same dump with the same fields as JSON (the shape in docs/cli_dump.md), and whether
// anything lay outside the bytes.
IfoDump DumpVtsiWithJson(std::span<const uint8_t> bytes);

}  // namespace nemra
