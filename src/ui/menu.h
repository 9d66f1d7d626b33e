// Menu bar model: ids, captions, separators and submenus.
#pragma once

#include <string>
#include <vector>

namespace nemra::ui {

struct MenuItem {
  int id = 0;           // 0 for a submenu or a separator
  std::string caption;  // "&" marks the access key
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuItem> children;

  static MenuItem Command(int id, std::string caption) {
    return MenuItem{id, std::move(caption), false, true, false, {}};
  }
  static MenuItem Separator() { return MenuItem{0, {}, true, true, false, {}}; }
  static MenuItem Popup(std::string caption, std::vector<MenuItem> children) {
    return MenuItem{0, std::move(caption), false, true, false, std::move(children)};
  }
};

struct Menu {
  std::vector<MenuItem> items;  // the bar's popups
  MenuItem* Find(int id);
};

}  // namespace nemra::ui
