// The shared shape of time list and project files: the 16-byte magic, a block stored raw, then
// the time list lines. A block read back is accepted only whole and sound.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "persist/time_list_file.h"
#include "platform/file.h"
#include "ui/host.h"
#include "workspace/path_field.h"
#include "workspace/time_list_lines.h"

namespace nemra {

// The message of a result for the file kind `noun` names ("タイムリスト", "プロジェクト").
std::string BlockFileMessage(WorkspaceFileResult result, const std::string& path, const std::string& noun);

// The open or save dialog of a block file, started from the last path in `field`. The chosen
// path is stored in `field` and returned in `path` (kOk); kCancelled, or kPathTooLong after its
// message when it does not fit. A path naming one of `inputs` (by file identity) gives
// kTargetIsInput after its message, with `field` unchanged.
WorkspaceFileResult ChooseBlockFile(ui::Host& host, bool save, char (&field)[kPathFieldSize],
                                    const std::string& programDir, const char* filter, const char* extension,
                                    const std::string& noun, std::string& path,
                                    const std::vector<std::string>& inputs = {});

// What a save ends with: the saved message, or the failure's.
void ReportBlockFileSaved(ui::Host& host, WorkspaceFileResult result, const std::string& path, const std::string& noun,
                          const char* savedText);

// Saves through an AtomicFile: on any failure the file at `path` is as it was.
WorkspaceFileResult WriteBlockFile(const std::string& path, const char* magic, const void* block, size_t size,
                                   const TimeListLines& lines);

// Opens `path` and checks its magic against `kind` ("TIM", "PRJ"); on kOk the file stands behind it.
WorkspaceFileResult OpenBlockFile(const std::string& path, const char* kind, File& file);

// Reads the block into a scratch copy, checks it with `sound`, reads `lineCount(block)` lines,
// and only then replaces `out` and `lines`. Failures before the block change nothing; later
// ones do what `onFailure` says.
template <typename Block, typename Sound, typename LineCount>
WorkspaceFileResult ReadBlockFile(const std::string& path, const char* kind, Block& out, TimeListLines& lines,
                                  Sound sound, LineCount lineCount,
                                  BlockReadFailure onFailure = BlockReadFailure::kZero) {
  File file;
  if (const WorkspaceFileResult opened = OpenBlockFile(path, kind, file); opened != WorkspaceFileResult::kOk)
    return opened;
  auto fail = [&](WorkspaceFileResult result) {
    if (onFailure == BlockReadFailure::kKeep) return result;
    std::memset(&out, 0, sizeof out);
    lines.Clear();
    return result;
  };
  auto stored = std::make_unique<Block>();
  if (file.Read(stored.get(), sizeof *stored) != sizeof *stored) return fail(WorkspaceFileResult::kReadError);
  if (!sound(*stored)) return fail(WorkspaceFileResult::kBadFormat);

  const int32_t count = lineCount(*stored);
  std::string text(MaxStoredLinesSize(count), '\0');
  text.resize(file.Read(text.data(), text.size()));
  file.Close();
  std::vector<std::string_view> storedLines;
  if (const WorkspaceFileResult split = SplitStoredLines(text, count, storedLines); split != WorkspaceFileResult::kOk)
    return fail(split);
  std::memcpy(&out, stored.get(), sizeof out);
  ReplaceLines(lines, storedLines);
  return WorkspaceFileResult::kOk;
}

}  // namespace nemra
