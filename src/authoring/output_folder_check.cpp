/*
 * Finds the old disc files in an output folder and tells whether clearing or overwriting them
 * would destroy one of the project's own sources. Folders and files are compared by identity, so
 * different spellings and links to the same place still match.
 */
#include "authoring/output_folder_check.h"

#include <optional>

#include "platform/file_id.h"
#include "platform/strings.h"
#include "workspace/session_inputs.h"

namespace nemra {

namespace {

// The folder part of a path, with its trailing separator ("" when there is none).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

}  // namespace

bool IsOutputExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ext = name.substr(dot);
  return EqualsNoCase(ext, ".VOB") || EqualsNoCase(ext, ".IFO") || EqualsNoCase(ext, ".BUP");
}

bool SourceInOutputFolder(const ContentsTables& dc, const std::string& outDir) {
  const std::optional<FileId> out = GetFileId(outDir);
  // From here out holds a value, so a source folder whose id cannot be read never compares equal
  // to it.
  if (!out) return false;
  const std::vector<std::string> sources = ContentsSourceFiles(dc);
  for (const std::string& source : sources) {
    if (GetFileId(FolderOf(source)) == out || RealFolderId(source) == out) return true;
  }
  // A source may live elsewhere and still be reached through a link in this folder, so each old
  // entry is compared with the sources too.
  for (const DirEntry& e : OldOutputEntries(outDir)) {
    if (SameFileAsAny(outDir + e.name, sources)) return true;
  }
  return false;
}

std::vector<DirEntry> OldOutputEntries(const std::string& outDir) {
  std::vector<DirEntry> old;
  for (DirEntry& e : ListDirectory(outDir, "*.*"))
    if (IsOutputExtension(e.name)) old.push_back(std::move(e));
  return old;
}

}  // namespace nemra
