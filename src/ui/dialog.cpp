/*
 * Keeps a dialog's controls and runs the handler registered for an id and notification. Lookups
 * scan the controls in insertion order, so with duplicate ids the first one added wins.
 */
#include "ui/dialog.h"

#include <cstdio>
#include <cstdlib>

namespace nemra::ui {

// The reference points into the vector, so a later Add may reallocate and leave it dangling.
Control& Dialog::Add(Control control) {
  controls.push_back(std::move(control));
  return controls.back();
}

Control* Dialog::Find(int id) {
  for (Control& c : controls)
    if (c.id == id) return &c;
  return nullptr;
}

const Control* Dialog::Find(int id) const { return const_cast<Dialog*>(this)->Find(id); }

Control& Dialog::Get(int id) {
  if (Control* c = Find(id)) return *c;
  std::fprintf(stderr, "dialog \"%s\" has no control %d\n", caption.c_str(), id);
  std::abort();
}

bool Dialog::Dispatch(int id, Notify notify) {
  auto it = handlers_.find({id, notify});
  if (it == handlers_.end()) return false;
  Handler handler = it->second;  // a handler may replace itself
  handler();
  return true;
}

// With radio buttons 10 (groupStart), 11 and 12, id 11 walks back to 10, then clears 10 and 12 and
// checks 11. An unknown id changes nothing.
void Dialog::CheckRadio(int id) {
  // A group runs from a button marked groupStart up to the next one.
  size_t index = 0;
  while (index < controls.size() && controls[index].id != id) ++index;
  if (index == controls.size()) return;
  size_t first = index;
  while (first > 0 && !controls[first].groupStart && controls[first - 1].kind == ControlKind::RadioButton) --first;
  for (size_t i = first; i < controls.size(); ++i) {
    if (i > first && (controls[i].groupStart || controls[i].kind != ControlKind::RadioButton)) break;
    controls[i].checked = controls[i].id == id ? 1 : 0;
  }
}

}  // namespace nemra::ui
