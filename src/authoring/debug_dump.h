// DEBUG.TXT: the DVD Contents and the program table after a completed disc image, written
// only when the marker file NEMRA.OBJ lies in the program folder.
#pragma once

#include <string>

namespace nemra {

class Session;
struct ProgramTable;
struct ProjectBlock;

inline constexpr char kDebugMarkerName[] = "NEMRA.OBJ";
inline constexpr char kDebugDumpName[] = "DEBUG.TXT";

// The dump's text: the start-up switches and DVD Contents of prj, the program table prg.
std::string DebugDumpText(const ProjectBlock& prj, const ProgramTable& prg);

// Writes programDir + DEBUG.TXT when programDir + NEMRA.OBJ exists. False only when the
// marker exists and the dump cannot be written.
bool WriteDebugDump(Session& session);

}  // namespace nemra
