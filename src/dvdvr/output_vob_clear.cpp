/*
 * Removes the *.VOB entries of an output folder once the user agrees. The folder is listed twice:
 * first to look for inputs and to decide whether to ask, then again for the deleting. Deletion
 * stops at the first obstacle, so files removed before it stay gone. Names are appended straight
 * to outDir, which therefore has to end with a separator.
 */
#include "dvdvr/output_vob_clear.h"

#include "platform/file_id.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "ui/host.h"
#include "ui/translate.h"

namespace nemra {
namespace {

// The length test keeps size() - 4 from wrapping on names shorter than the extension.
bool HasVobExtension(const std::string& name) {
  return name.size() >= 4 && EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".VOB");
}

std::vector<DirEntry> OldVobs(const std::string& outDir) {
  std::vector<DirEntry> vobs;
  for (DirEntry& e : ListDirectory(outDir, "*"))
    if (HasVobExtension(e.name)) vobs.push_back(std::move(e));
  return vobs;
}

}  // namespace

OutputClearResult ClearOutputVobs(ui::Host& host, const std::string& outDir, std::span<const std::string> inputs) {
  const std::vector<DirEntry> found = OldVobs(outDir);
  if (found.empty()) return OutputClearResult::kClear;
  // Asked before the question: an input among them is never deleted, whatever the answer.
  for (const DirEntry& e : found) {
    if (!e.isDirectory && SameFileAsAny(outDir + e.name, inputs)) {
      ui::ShowError(host, outDir + e.name + ui::Translate(" は入力ファイルです。削除できません."));
      return OutputClearResult::kIsInput;
    }
  }
  if (!ui::AskYesNo(host, "出力先フォルダに『*.VOB』が既に存在します.\nこれらをすべて削除してよいですか？"))
    return OutputClearResult::kDeclined;
  for (const DirEntry& e : OldVobs(outDir)) {
    const std::string path = outDir + e.name;
    if (e.isDirectory) {
      ui::ShowError(host, path + ui::Translate(" はフォルダです。削除できません."));
      return OutputClearResult::kIsFolder;
    }
    const std::optional<FileInfo> info = Stat(path);
    // Some platforms refuse to delete a file marked read-only, so the mark goes first.
    if (info && info->readOnly) SetReadOnly(path, false);
    if (!RemoveFile(path)) {
      ui::ShowError(host, path + ui::Translate(" を削除できません."));
      return OutputClearResult::kCannotDelete;
    }
  }
  return OutputClearResult::kClear;
}

}  // namespace nemra
