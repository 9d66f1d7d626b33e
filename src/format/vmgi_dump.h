// A text dump of a video manager information file (VIDEO_TS.IFO): VMGI_MAT, the first-play
// chain, the title list, the menu chains with their commands and the title set attribute
// table. The debugging aid for VMGI files and stable text for golden tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "format/ifo_dump.h"

namespace nemra {

// Reads only inside `bytes`: a table, chain or entry that lies outside is named as such and
// the dump goes on with the next table.
std::string DumpVmgi(std::span<const uint8_t> bytes);
// The same dump with the same fields as JSON (the shape in docs/cli_dump.md), and whether
// anything lay outside the bytes.
IfoDump DumpVmgiWithJson(std::span<const uint8_t> bytes);

}  // namespace nemra
