#include "input/input_file_list.h"

#include <algorithm>
#include <utility>

#include "ui/folder_browser.h"

namespace nemra {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The names of `mask` whose length in bytes is exactly `length`: '?' matches a whole UTF-8
// character, and the keys are taken at fixed byte positions.
void Append(std::vector<std::string>& items, const std::string& folder, const char* mask, size_t length) {
  for (std::string& name : ui::FileItems(folder, mask)) {
    // The limit counts across both masks and applies before the sort, so one-digit VOB names take
    // the 128 places first and two-digit names get what is left.
    if (items.size() >= static_cast<size_t>(kMaxListedInputFiles)) return;
    if (name.size() == length) items.push_back(std::move(name));
  }
}

std::string LowerName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), LowerAscii);
  return name;
}

}  // namespace

std::string InputFileKey(const std::string& name) {
  std::string key;
  if (name.size() == 13) {
    key = {name[4], name[5], name[7], name[8]};
  } else if (name.size() == 12 && LowerAscii(name[9]) == 'i') {
    key = {name[4], name[5], ' ', ' '};
  } else if (name.size() == 12) {
    key = {name[4], name[5], '\x01', name[7]};
  } else {
    key = name;
  }
  return LowerName(std::move(key));
}

std::vector<std::string> InputFileItems(const std::string& folder, bool vtsiMode) {
  std::vector<std::string> items;
  if (vtsiMode) {
    Append(items, folder, "VTS_??_0.IFO", 12);
  } else {
    Append(items, folder, "VTS_??_?.VOB", 12);
    Append(items, folder, "VTS_??_??.VOB", 13);
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const std::string& a, const std::string& b) { return InputFileKey(a) < InputFileKey(b); });
  if (vtsiMode) return items;

  // Every other VOB (a recording, a file renamed by hand) after the title sets, by name.
  std::vector<std::string> others;
  for (std::string& name : ui::FileItems(folder, "*.VOB"))
    if (std::find(items.begin(), items.end(), name) == items.end()) others.push_back(std::move(name));
  std::stable_sort(others.begin(), others.end(),
                   [](const std::string& a, const std::string& b) { return LowerName(a) < LowerName(b); });
  for (std::string& name : others) {
    if (items.size() >= static_cast<size_t>(kMaxListedInputFiles)) break;
    items.push_back(std::move(name));
  }
  return items;
}

}  // namespace nemra
