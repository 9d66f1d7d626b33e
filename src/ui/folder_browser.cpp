/*
 * Builds the lists that choosers show and computes the folders they move to. EnterFolder and
 * DriveIndexFor first normalise paths through ChooserPath, so that appending a name or comparing
 * with a drive root can rely on the trailing separator. The list helpers reset selection, scroll
 * position and extent together with the items, so no stale index survives a change of folder.
 */
#include "ui/folder_browser.h"

#include <algorithm>

#include "platform/fs.h"
#include "platform/program_dir.h"
#include "platform/strings.h"
#include "ui/dialog.h"

namespace nemra::ui {
namespace {

// Characters, not bytes, so that Japanese names are not counted three times.
size_t Utf8Length(std::string_view s) {
  // UTF-8 continuation bytes have the form 10xxxxxx; counting only the others gives one per code
  // point, so "aあ" is 4 bytes but counts 2.
  return static_cast<size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::string ChooserPath(std::string path) {
  EnsureTrailingSeparator(path);
  return path;
}

std::vector<std::string> FolderItems(const std::string& path) {
  std::vector<std::string> items;
  if (!DirectoryExists(path)) return items;
  if (path != "/") items.push_back("..");
  for (const DirEntry& e : ListDirectory(path))
    if (e.isDirectory) items.push_back(e.name);
  return items;
}

std::vector<std::string> FileItems(const std::string& path, std::string_view mask) {
  std::vector<std::string> items;
  for (const DirEntry& e : ListDirectory(path, mask))
    if (!e.isDirectory) items.push_back(e.name);
  return items;
}

std::string EnterFolder(const std::string& path, const std::string& item) {
  if (item == "..") return ChooserPath(ParentFolder(ChooserPath(path)));
  return ChooserPath(ChooserPath(path) + item);
}

std::vector<std::string> DriveItems() { return DriveRoots(); }

int DriveIndexFor(const std::vector<std::string>& drives, const std::string& path) {
  int best = -1;
  size_t bestLength = 0;
  const std::string p = ChooserPath(path);
  for (size_t i = 0; i < drives.size(); ++i) {
    const std::string& d = drives[i];
    // With drives "/" and "/media/usb/", the path "/media/usb/a" matches both and the longer entry
    // wins.
    if (p.compare(0, d.size(), d) == 0 && (best < 0 || d.size() > bestLength)) {
      best = static_cast<int>(i);
      bestLength = d.size();
    }
  }
  return best;
}

int ListExtent(int listWidth, const std::vector<std::string>& items, int base) {
  size_t longest = 0;
  for (const std::string& item : items) longest = std::max(longest, Utf8Length(item));
  if (base <= 0) return listWidth;
  // Width 120, base 20 and a longest name of 30 give 180; names up to 20 keep 120. The product is
  // taken in long long so it cannot overflow int before the division.
  return static_cast<int>(static_cast<long long>(listWidth) *
                          static_cast<long long>(std::max<size_t>(longest, static_cast<size_t>(base))) / base);
}

void SetListItems(Control& list, std::vector<std::string> items, int extentBase) {
  list.items = std::move(items);
  list.selection = list.items.empty() ? -1 : 0;
  list.selected.clear();
  // In a multi-selection list the selection field is only the caret, so item 0 must be entered
  // here too.
  if (list.multiSelect && !list.items.empty()) list.selected.push_back(0);
  list.topIndex = 0;
  list.horizontalExtent = ListExtent(DialogUnitsToPxX(list.rect.w), list.items, extentBase);
}

void ClearListItems(Control& list) {
  list.items.clear();
  list.selection = -1;
  list.selected.clear();
  list.topIndex = 0;
  list.horizontalExtent = 0;
}

const std::string* SelectedListItem(const Control& list) {
  // Only items is consulted, not source. The returned pointer is valid until items changes.
  if (list.selection < 0 || static_cast<size_t>(list.selection) >= list.items.size()) return nullptr;
  return &list.items[static_cast<size_t>(list.selection)];
}

}  // namespace nemra::ui
