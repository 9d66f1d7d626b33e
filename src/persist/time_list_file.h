// The time list file (*.tim): a load kept so that the VOB files need not be scanned again.
//   0        16         magic "NEMRAWARE0232TIM", no NUL
//   16       1612212    the time list block as held in memory
//   1612228  variable   the time list lines, TL_VobuNum of them, each ended by "\n"
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persist/format_version.h"
#include "ui/host.h"
#include "workspace/time_list_block.h"
#include "workspace/time_list_lines.h"

namespace nemra {

class Session;

constexpr char kTimeListMagic[] = "NEMRAWARE0232TIM";
static_assert(std::string_view(kTimeListMagic) == std::string_view(BuildFormatMagic("TIM").data(), kFormatMagicSize),
              "the time list magic follows the shared format version");

constexpr size_t kTimeListBlockOffset = kFormatMagicSize;
constexpr size_t kTimeListLinesOffset = kTimeListBlockOffset + sizeof(TimeListBlock);
static_assert(kTimeListLinesOffset == 1612228);

// Results shared by the time list and the project file and by their commands.
enum class WorkspaceFileResult {
  kOk,
  kBusy,         // a long operation runs: the command does nothing
  kCancelled,    // the file dialog was cancelled
  kPathTooLong,  // the chosen path does not fit its 260-byte field
  kCannotOpen,
  kReadError,     // the file ends early (magic, block or lines)
  kBadFormat,     // another kind of file, or values no save could have written
  kOtherVersion,  // the right kind, written by another format version
  kCannotCreate,
  kWriteError,
  kTargetIsInput,  // the chosen file is one of the session's inputs: nothing is written
};

// What a read that fails once the block was reached leaves in the block and the lines.
enum class BlockReadFailure {
  kZero,  // the block zeroed and the lines empty
  kKeep,  // both as they were
};

// How a file's first 16 bytes compare with the magic of `kind` ("TIM", "PRJ").
enum class MagicMatch { kMatch, kOtherKind, kOtherVersion };
MagicMatch CompareFormatMagic(const char (&bytes)[kFormatMagicSize], const char* kind);

// Whether a block read from a file stays inside the tables' limits: at most 128 files, fewer
// than 262,144 VOBUs, at most 999 chapter sectors, every VOBU's file index below TL_FileNum
// with the sentinel equal to it, marks that name VOBUs of the list, sizes finite and not
// negative. A block that fails is refused as a whole.
bool IsSoundTimeListBlock(const TimeListBlock& tl);

// The stored lines, each ended by "\n", in view order.
std::string StoredLinesText(const TimeListLines& lines);

// Splits a text section into exactly `count` lines. Each must end in "\n" and fit the list's
// line form (at most TimeListLines::kMaxLineLength bytes, no control characters). kReadError
// when the text holds fewer lines, kBadFormat for a line that does not fit; text after the
// last line is ignored.
WorkspaceFileResult SplitStoredLines(std::string_view text, int32_t count, std::vector<std::string_view>& lines);

// The most bytes `count` stored lines can take; what a reader needs to read at most.
size_t MaxStoredLinesSize(int32_t count);

// Replaces the view's lines by the given ones.
void ReplaceLines(TimeListLines& lines, const std::vector<std::string_view>& stored);

// The file dialog of both file kinds: in the folder of lastPath with its name preset, or in
// programDir with "*.<extension>" when lastPath is empty.
ui::FileDialogRequest WorkspaceFileDialog(const std::string& lastPath, const std::string& programDir,
                                          const char* filter, const char* extension);

// Shown when a chosen path does not fit its 260-byte field; nothing is touched then.
std::string PathTooLongMessage(const std::string& path);

// Writes magic, block and lines as a new file renamed over the old one. kCannotCreate (also
// for a path that is not a regular file) or kWriteError leave the file at `path` as it was.
WorkspaceFileResult WriteTimeListFile(const std::string& path, const TimeListBlock& tl, const TimeListLines& lines);

// Reads a time list file into the block and the lines. Errors before the block (kCannotOpen,
// kReadError for a short magic, kBadFormat, kOtherVersion) change nothing. Once the block was
// reached, a short read, a refused block or missing lines leave the block zeroed and the lines
// empty, so the time list is empty and consistent.
WorkspaceFileResult ReadTimeListFile(const std::string& path, TimeListBlock& tl, TimeListLines& lines);

// The message for a result of the time list commands; empty for kOk, kBusy and kCancelled. A
// failed save's message adds that the old file is kept when `path` holds one.
std::string TimeListFileMessage(WorkspaceFileResult result, const std::string& path = {});

inline constexpr char kTimeListFilter[] = "ﾀｲﾑﾘｽﾄ(*.tim)|*.tim";
inline constexpr char kTimeListSaved[] = "タイムリストを保存しました.";

// Menu item 1020 "ﾀｲﾑﾘｽﾄを開く(&L)...": chooses a file (it starts where TimFName points, or in
// ProgramDir with "*.tim"), stores the path into TimFName and reads the file. On success the
// time list block and lines are replaced and the S, E and input size labels are set; the DVD
// Contents, IlvFound and the preview are not touched. Errors are shown on the host.
WorkspaceFileResult OpenTimeList(Session& session, ui::Host& host);

// Menu item 1030 "ﾀｲﾑﾘｽﾄを保存(&S)...": chooses a file the same way, stores the path into
// TimFName, writes block and lines and tells that the time list was saved. A chosen file
// that is one of the session's inputs (SessionInputFiles) is refused before TimFName changes.
WorkspaceFileResult SaveTimeList(Session& session, ui::Host& host);

}  // namespace nemra
