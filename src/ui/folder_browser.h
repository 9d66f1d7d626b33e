// What the folder and file choosers list and where their navigation leads, on POSIX paths.
// Shared by every chooser dialog model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nemra::ui {

struct Control;

// An empty path becomes the root "/"; every other path gets a trailing '/'.
std::string ChooserPath(std::string path);

// Sub-folders of `path`: ".." first wherever the folder has a parent, then the directories in
// name order. Empty when the folder cannot be read.
std::vector<std::string> FolderItems(const std::string& path);

// Names of the non-directories of `path` matching `mask` without regard to ASCII case.
std::vector<std::string> FileItems(const std::string& path, std::string_view mask);

// The folder reached by choosing `item` in the folder list of `path`: ".." cuts the path after
// its next-to-last separator (unchanged at the root), any other name is appended with '/'.
std::string EnterFolder(const std::string& path, const std::string& item);

// The drive list: "/", the home folder and mounted removable media, each ending in '/'.
std::vector<std::string> DriveItems();
// The entry holding `path` (the longest prefix), or -1.
int DriveIndexFor(const std::vector<std::string>& drives, const std::string& path);

// Horizontal scroll extent of a list: width * max(longest, base) / base.
int ListExtent(int listWidth, const std::vector<std::string>& items, int base);

// A chooser list shows `items` from the top with the first one selected; its horizontal
// extent follows the longest name (ListExtent with `extentBase`).
void SetListItems(Control& list, std::vector<std::string> items, int extentBase);
void ClearListItems(Control& list);
// The item at the list's selection, or nullptr.
const std::string* SelectedListItem(const Control& list);

}  // namespace nemra::ui
