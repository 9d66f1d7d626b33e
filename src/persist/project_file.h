// The project file (*.prj): the whole persisted workspace.
//   0        16         magic "NEMRAWARE0232PRJ", no NUL
//   16       2351488    the project block as held in memory
//   2351504  variable   the time list lines, TL_VobuNum of them, each ended by "\n"
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "persist/format_version.h"
#include "persist/time_list_file.h"
#include "workspace/project_block.h"
#include "workspace/time_list_lines.h"

namespace nemra {

class Session;

constexpr char kProjectMagic[] = "NEMRAWARE0232PRJ";
static_assert(std::string_view(kProjectMagic) == std::string_view(BuildFormatMagic("PRJ").data(), kFormatMagicSize),
              "the project magic follows the shared format version");

constexpr size_t kProjectBlockOffset = kFormatMagicSize;
constexpr size_t kProjectLinesOffset = kProjectBlockOffset + sizeof(ProjectBlock);
static_assert(kProjectLinesOffset == 2351504);

// Whether a project block read from a file stays inside the tables' limits: a sound time list
// block (IsSoundTimeListBlock), at most 99 titles, DC_CurTitle in 0 ... min(DC_TitleNum, 98),
// entry counts that are not negative and add up to at most 511 over the titles, at most 127
// chapters per title and 999 over the titles, entry marks of -1 or a VOBU slot, sizes finite
// and not negative, stream priorities that name a stream slot (0-7, 0-31). A block that fails is
// refused as a whole.
bool IsSoundProjectBlock(const ProjectBlock& prj);

// Writes magic, project block and lines as a new file renamed over the old one. kCannotCreate
// or kWriteError leave the file at `path` as it was.
WorkspaceFileResult WriteProjectFile(const std::string& path, const ProjectBlock& prj, const TimeListLines& lines);

// Reads a project file into the block and the lines. Errors before the block (kCannotOpen,
// kReadError for a short magic, kBadFormat, kOtherVersion) change nothing. Once the block was
// reached, a short read, a refused block or missing lines leave the whole project block zeroed
// (settings record and switch flags included) and the lines empty, or with kKeep both as they
// were.
WorkspaceFileResult ReadProjectFile(const std::string& path, ProjectBlock& prj, TimeListLines& lines,
                                    BlockReadFailure onFailure = BlockReadFailure::kZero);

// The message for a result of the project commands; empty for kOk, kBusy and kCancelled.
std::string ProjectFileMessage(WorkspaceFileResult result, const std::string& path = {});

inline constexpr char kProjectFilter[] = "ﾌﾟﾛｼﾞｪｸﾄ(*.prj)|*.prj";
inline constexpr char kProjectSaved[] = "プロジェクトを保存しました.";

// Redraws the DVD Contents view (title label, the current title's entry lines, the contents
// size label) from the tables; the main window passes it in.
using ContentsViewRefresh = std::function<void()>;

// Menu item 1110 "ﾌﾟﾛｼﾞｪｸﾄを開く(&L)...": chooses a file (it starts where PrjFName points, or in
// ProgramDir with "*.prj"), stores the path into PrjFName and reads the file. The project
// block replaces the settings record, the switch flags, the time list, the DVD Contents, the
// menu-import state, PrjFName, TimFName, ChapterInterval and IlvFound. Then the lines, the
// S, E and input size labels are set and refreshContents (when given) redraws the DVD Contents
// view. A read that fails (a file that is no project, one cut short) shows its message and
// changes nothing but PrjFName: the work in the window is not lost to a wrong file, and
// neither labels nor view are redrawn.
WorkspaceFileResult OpenProject(Session& session, ui::Host& host, const ContentsViewRefresh& refreshContents);

// Menu item 1120 "ﾌﾟﾛｼﾞｪｸﾄを保存(&S)...": chooses a file the same way, stores the path into
// PrjFName (so the saved block holds it), writes block and lines and tells that the project
// was saved. A chosen file that is one of the session's inputs is refused before PrjFName
// changes.
WorkspaceFileResult SaveProject(Session& session, ui::Host& host);

}  // namespace nemra
