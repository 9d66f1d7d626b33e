/*
 * Tells by name alone which files a disc run over a given number of titles writes, and lists or
 * removes them. The list ListRunOutput gives before the run goes to RemoveRunOutput as `before`,
 * and RunOutputCleanupNote puts the outcome into words. outDir must end in '/', as names are
 * appended directly.
 */
#include "authoring/run_output.h"

#include <algorithm>
#include <cstdio>

#include "platform/fs.h"
#include "ui/translate.h"

namespace nemra {
namespace {

constexpr char kFolderCleaned[] = "\n出力先フォルダから今回作成したファイルを削除しました.";

// The name VTS_tt_n.ext with t and n as the writers format them.
std::string TitleSetName(int title, int fileNo, const char* ext) {
  char name[32];
  std::snprintf(name, sizeof name, "VTS_%02d_%1d.%s", title, fileNo, ext);
  return name;
}

}  // namespace

bool IsRunOutputName(std::string_view name, int titles) {
  if (name == "VIDEO_TS.IFO" || name == "VIDEO_TS.BUP") return true;
  // 12 is the length of the shortest title set name, "VTS_01_1.VOB".
  if (name.size() < 12 || name.substr(0, 4) != "VTS_") return false;
  int title = 0, fileNo = 0;
  char ext[4] = {};
  const std::string text(name);
  // Up to three digits are read for the file number, so "VTS_01_10.VOB" passes as well.
  if (std::sscanf(text.c_str(), "VTS_%2d_%3d.%3s", &title, &fileNo, ext) != 3) return false;
  if (title < 1 || title > titles || fileNo < 0) return false;
  const std::string_view e(ext);
  const bool known = fileNo == 0 ? (e == "IFO" || e == "BUP") : e == "VOB";
  // Formatting back rules out "VTS_1_1.VOB", "VTS_01_01.VOB" and trailing text.
  return known && TitleSetName(title, fileNo, ext) == name;
}

std::vector<std::string> ListRunOutput(const std::string& outDir, int titles) {
  std::vector<std::string> names;
  for (const DirEntry& e : ListDirectory(outDir, "*"))
    if (IsRunOutputName(e.name, titles)) names.push_back(e.name);
  return names;
}

RunOutputCleanup RemoveRunOutput(const std::string& outDir, int titles, const std::vector<std::string>& before) {
  RunOutputCleanup cleanup;
  for (const DirEntry& e : ListDirectory(outDir, "*")) {
    if (e.isDirectory || !IsRunOutputName(e.name, titles)) continue;
    // A name that was there before stays, even if the run has since written over that file.
    if (std::find(before.begin(), before.end(), e.name) != before.end()) continue;
    const std::string path = outDir + e.name;
    if (RemoveFile(path)) {
      ++cleanup.removed;
    } else if (cleanup.notRemoved.empty()) {
      // Keeps the first failure; the loop still tries the remaining files.
      cleanup.notRemoved = path;
    }
  }
  return cleanup;
}

std::string RunOutputCleanupNote(const RunOutputCleanup& cleanup) {
  // A file left behind is reported in place of the note on those removed.
  if (!cleanup.notRemoved.empty()) return "\n" + cleanup.notRemoved + ui::Translate(" を削除できません.");
  return cleanup.removed > 0 ? kFolderCleaned : "";
}

}  // namespace nemra
