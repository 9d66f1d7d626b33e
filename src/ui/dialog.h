// Dialog model: controls declared by id with their state, and a command map.
// Every dialog and the main window's client are such models; renderers draw them and
// feed notifications back through Dispatch().
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/bitmap.h"
#include "ui/list_source.h"

namespace nemra::ui {

enum class ControlKind {
  PushButton,
  DefPushButton,
  CheckBox,
  RadioButton,
  GroupBox,
  Static,
  Edit,
  ListBox,     // items, or a ListSource for big lists
  ComboBox,    // drop-down list
  ScrollBar,   // horizontal
  BitmapPane,  // draws `bitmap`
};

// Activate: a list's selected entry chosen again (a click on it, Enter on it), or Enter in an
// edit. Renderers let Enter press the default button only where no Activate handler is.
enum class Notify { Clicked, SelChange, DoubleClick, EditChange, Scroll, Timer, Activate };

// What the user asked of a scroll bar when it sent Notify::Scroll: a line or page step, the
// Home or End key, or a drag of the thumb. scrollPos then holds the position the renderer moved
// to; a model that steps by rules of its own sets scrollPos in its handler.
enum class ScrollRequest { LineLeft, LineRight, PageLeft, PageRight, ToStart, ToEnd, Track };

// Menu items reach the command map of the window's client as Clicked with the item's id.

// Standard command ids of dialogs.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

struct DialogRect {
  int x = 0, y = 0, w = 0, h = 0;  // dialog units
};

// Dialog units in pixels: fixed, so that layouts do not depend on the installed fonts.
inline constexpr int kDialogUnitPxX = 6;   // pixels per 4 horizontal units
inline constexpr int kDialogUnitPxY = 13;  // pixels per 8 vertical units
inline constexpr int DialogUnitsToPxX(int du) { return du * kDialogUnitPxX / 4; }
inline constexpr int DialogUnitsToPxY(int du) { return du * kDialogUnitPxY / 8; }

struct TimerRequest {
  int id = 0;
  int milliseconds = 0;
  bool repeat = false;  // false: fires once
};

struct Control {
  int id = 0;
  ControlKind kind = ControlKind::Static;
  std::string text;
  DialogRect rect;
  bool visible = true;
  bool enabled = true;
  bool groupStart = false;   // first radio button of a group
  bool multiSelect = false;  // list boxes
  bool fixedPitch = false;   // list boxes of fixed-layout lines (the time list)
  int checked = 0;           // check boxes and radio buttons
  std::vector<std::string> items;
  const ListSource* source = nullptr;  // list boxes showing a big list without copying it
  int selection = -1;                  // single selection, or the caret of a multi-selection list
  std::vector<int> selected;           // multi-selection lists
  int topIndex = 0;
  int scrollMin = 0, scrollMax = 0, scrollPos = 0;
  ScrollRequest scrollRequest = ScrollRequest::Track;  // of the last Notify::Scroll
  int horizontalExtent = 0;  // list boxes: pixel width the items scroll across; 0 = no horizontal bar
  const Bitmap* bitmap = nullptr;

  size_t ItemCount() const { return source ? source->Count() : items.size(); }
};

class Dialog {
 public:
  using Handler = std::function<void()>;

  // Models are run and inspected through Dialog&; a script may ask which one it was given.
  Dialog() = default;
  virtual ~Dialog() = default;
  Dialog(const Dialog&) = default;
  Dialog& operator=(const Dialog&) = default;
  Dialog(Dialog&&) = default;
  Dialog& operator=(Dialog&&) = default;

  std::string caption;
  int width = 0, height = 0;  // dialog units
  // Width, height and every control rect are pixels instead of dialog units, for a window
  // that must fit a picture exactly.
  bool pixelUnits = false;
  // A thin-framed popup without a title bar (the start-up logo).
  bool popup = false;
  std::vector<Control> controls;

  Control& Add(Control control);
  Control* Find(int id);
  const Control* Find(int id) const;
  // The control with this id; the model is wrong when it is missing.
  Control& Get(int id);

  void On(int id, Notify notify, Handler handler) { handlers_[{id, notify}] = std::move(handler); }
  // Runs the handler of (id, notify); returns false when there is none.
  bool Dispatch(int id, Notify notify);
  bool HasHandler(int id, Notify notify) const { return handlers_.count({id, notify}) != 0; }

  // Called when a modal run starts, after the renderer has created the controls.
  Handler onInit;
  // Asked when the user closes the window (close box, Esc); false keeps it open. Without it a
  // close acts as a click on kIdCancel when that has a handler, else ends with kIdCancel.
  std::function<bool()> onClose;
  // Files or folders dropped on the window; drops are accepted only while this is set.
  std::function<void(const std::vector<std::string>& paths)> onDrop;
  // Timers started when the dialog is shown; each fires Dispatch(id, Notify::Timer).
  std::vector<TimerRequest> timers;
  // Texts of buttons and statics black on RGB (192, 192, 192); edits and lists keep the
  // system colours.
  bool greyBackground = true;
  // Bumped by the model when it changed control state outside a handler; renderers re-read
  // every control after each dispatched notification and when this changes.
  unsigned revision = 0;
  // A control that should take the keyboard focus; the renderer gives it and clears this.
  int focusRequest = 0;

  void EndDialog(int result) {
    ended_ = true;
    result_ = result;
  }
  bool Ended() const { return ended_; }
  int Result() const { return result_; }
  void Restart() {
    ended_ = false;
    result_ = 0;
  }

  // Radio group helpers: checks `id` and clears the other buttons of its group.
  void CheckRadio(int id);

 private:
  std::map<std::pair<int, Notify>, Handler> handlers_;
  bool ended_ = false;
  int result_ = 0;
};

}  // namespace nemra::ui
