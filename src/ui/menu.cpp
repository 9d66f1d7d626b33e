/*
 * Finds a menu item by id, depth first, so the first match in menu order wins.
 */
#include "ui/menu.h"

namespace nemra::ui {
namespace {

MenuItem* FindIn(std::vector<MenuItem>& items, int id) {
  for (MenuItem& item : items) {
    // Popups and separators share id 0, so it never matches.
    if (item.id == id && !item.separator && id != 0) return &item;
    if (MenuItem* found = FindIn(item.children, id)) return found;
  }
  return nullptr;
}

}  // namespace

MenuItem* Menu::Find(int id) { return FindIn(items, id); }

}  // namespace nemra::ui
