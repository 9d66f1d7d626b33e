/*
 * Shows a ui::Dialog model as Qt widgets and carries state both ways. Build() makes one widget per
 * control and a binding that holds the control's position, id and kind and a shadow, the value
 * last exchanged between the two sides. A user action flushes pending selection changes, copies
 * what the user changed into the model, runs the model's handler and writes the model's changes
 * back to the widgets. While widgets are being written, updating_ keeps list and scroll signals
 * from being taken for user input. A timer polls for model changes made outside handlers, and a
 * QPointer guards the steps after a handler, which may destroy the view.
 */
#include "gui/dialog_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QGroupBox>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "gui/bitmap_pane.h"
#include "gui/control_list_model.h"
#include "gui/group_box.h"
#include "gui/list_item_delegate.h"
#include "gui/look.h"
#include "gui/qt_text.h"

namespace nemra::gui {

namespace {
// The model id of a static that answers clicks.
constexpr char kClickIdProperty[] = "nemraClickId";

using ui::ControlKind;

// How often a shown view looks for model changes made outside its handlers.
constexpr int kRevisionPollMs = 100;

// The caret's row, or -1 without one. In a multi-select list the caret can stand on a row that is
// not selected.
int CurrentRow(const QListView* view) {
  const QModelIndex current = view->selectionModel()->currentIndex();
  return current.isValid() ? current.row() : -1;
}

// The selection model keeps ranges in no fixed order, so the rows are sorted and made unique:
// ranges 5-6 and 2-3 give 2, 3, 5, 6. That lets the result be compared directly with that of
// ValidRows().
std::vector<int> SelectedRows(const QListView* view) {
  std::vector<int> rows;
  for (const QItemSelectionRange& range : view->selectionModel()->selection())
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

int SelectedRow(const QListView* view) {
  const std::vector<int> rows = SelectedRows(view);
  return rows.empty() ? -1 : rows.front();
}

// With per-item scrolling the vertical scroll bar's value is the first visible row.
int TopRow(const QListView* view) { return view->verticalScrollBar()->value(); }

// A top row past the end is clamped, so 50 in a list of 10 rows scrolls to row 9. The empty list
// has to return first, because std::clamp needs a lower bound that is not above the upper one.
void ScrollToTop(QListView* view, int top) {
  const int rows = view->model()->rowCount();
  if (rows == 0) return;
  view->scrollTo(view->model()->index(std::clamp(top, 0, rows - 1), 0), QAbstractItemView::PositionAtTop);
}

// Joins neighbouring rows into one range, so that selecting a long block costs a single range: 2,
// 3, 4, 8 become 2-4 and 8-8. The rows must be ascending, free of duplicates and present in the
// model, which is what ValidRows() delivers.
QItemSelection SelectionOf(const QAbstractItemModel* model, const std::vector<int>& sortedRows) {
  QItemSelection selection;
  size_t i = 0;
  while (i < sortedRows.size()) {
    size_t j = i;
    while (j + 1 < sortedRows.size() && sortedRows[j + 1] == sortedRows[j] + 1) ++j;
    selection.select(model->index(sortedRows[i], 0), model->index(sortedRows[j], 0));
    i = j + 1;
  }
  return selection;
}

// The model may name rows that the list does not have; they are dropped here. With 5 rows, 7, 2,
// 2, -1 leaves just 2.
std::vector<int> ValidRows(const std::vector<int>& rows, int count) {
  std::vector<int> valid;
  valid.reserve(rows.size());
  for (int row : rows)
    if (row >= 0 && row < count) valid.push_back(row);
  std::sort(valid.begin(), valid.end());
  valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
  return valid;
}

// Thumb drags and whatever else is not a step, a page or a jump to an end count as Track.
ui::ScrollRequest ScrollRequestOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return ui::ScrollRequest::LineLeft;
    case QAbstractSlider::SliderSingleStepAdd:
      return ui::ScrollRequest::LineRight;
    case QAbstractSlider::SliderPageStepSub:
      return ui::ScrollRequest::PageLeft;
    case QAbstractSlider::SliderPageStepAdd:
      return ui::ScrollRequest::PageRight;
    case QAbstractSlider::SliderToMinimum:
      return ui::ScrollRequest::ToStart;
    case QAbstractSlider::SliderToMaximum:
      return ui::ScrollRequest::ToEnd;
    default:
      return ui::ScrollRequest::Track;
  }
}

// Qt reports the main Enter key as Key_Return and the one on the numeric keypad as Key_Enter.
bool IsEnterKey(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

// A list that reports a click on its already selected entry, and Enter, as an activation: the
// selection does not change then, so no selection change would tell. The second click of a
// double click is not one.
class ActivatingListView : public QListView {
 public:
  ActivatingListView(QWidget* parent, std::function<bool()> onActivate)
      : QListView(parent), onActivate_(std::move(onActivate)) {}

 protected:
  // Whether the row was already selected has to be asked before the base class sees the press,
  // because the base class selects the row. Presses with a modifier are left out, since Ctrl and
  // Shift edit the selection instead of activating.
  void mousePressEvent(QMouseEvent* event) override {
    const QModelIndex index = indexAt(event->position().toPoint());
    pressedSelected_ = !inDoubleClick_ && event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
                       index.isValid() && selectionModel()->isSelected(index);
    pressedRow_ = index.row();
    QListView::mousePressEvent(event);
  }
  // The base class can handle a double click by calling mousePressEvent() itself. inDoubleClick_
  // keeps such a press from arming an activation, which would otherwise follow on the release.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    pressedSelected_ = false;
    inDoubleClick_ = true;
    QListView::mouseDoubleClickEvent(event);
    inDoubleClick_ = false;
  }
  // Activates when the button comes up on the row where it went down, so dragging off the row
  // cancels. The base class finishes the release first.
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool activate = pressedSelected_ && event->button() == Qt::LeftButton &&
                          indexAt(event->position().toPoint()).row() == pressedRow_;
    pressedSelected_ = false;
    QListView::mouseReleaseEvent(event);
    if (activate) onActivate_();
  }
  // When onActivate_ returns false the key goes on to the base class, so Enter keeps its usual
  // effect in lists for which the model has no Activate handler.
  void keyPressEvent(QKeyEvent* event) override {
    if (IsEnterKey(event) && event->modifiers() == Qt::NoModifier && currentIndex().isValid() && onActivate_()) {
      event->accept();
      return;
    }
    QListView::keyPressEvent(event);
  }

 private:
  std::function<bool()> onActivate_;  // false: nothing handles it
  bool pressedSelected_ = false;
  bool inDoubleClick_ = false;
  int pressedRow_ = -1;
};

// An edit that reports Enter as an activation where the model handles one, instead of letting
// it press the default button.
class ActivatingLineEdit : public QLineEdit {
 public:
  ActivatingLineEdit(QWidget* parent, std::function<bool()> onActivate)
      : QLineEdit(parent), onActivate_(std::move(onActivate)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (IsEnterKey(event) && onActivate_()) {
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

 private:
  std::function<bool()> onActivate_;
};

bool IsButtonLike(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton || kind == ControlKind::CheckBox ||
         kind == ControlKind::RadioButton || kind == ControlKind::GroupBox;
}

}  // namespace

// Converts the edges and takes the size as their difference, so that controls sharing an edge in
// dialog units also share it in pixels. With a scale of 1.5 rounded down, for instance, x 3 and
// width 3 give the edges 4 and 9 and a width of 5, where converting the width alone would give 4
// and leave a gap. Negative sizes become 0.
QRect ControlRectPx(const ui::DialogRect& rect, bool pixelUnits) {
  if (pixelUnits) return QRect(rect.x, rect.y, std::max(0, rect.w), std::max(0, rect.h));
  const int left = ui::DialogUnitsToPxX(rect.x);
  const int top = ui::DialogUnitsToPxY(rect.y);
  const int right = ui::DialogUnitsToPxX(rect.x + rect.w);
  const int bottom = ui::DialogUnitsToPxY(rect.y + rect.h);
  return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// Goes through the same conversion as the controls, so a control that ends at the dialog's right
// or bottom edge in dialog units also ends there in pixels.
QSize DialogSizePx(const ui::Dialog& dialog) {
  const QRect rect = ControlRectPx({0, 0, dialog.width, dialog.height}, dialog.pixelUnits);
  return rect.size();
}

// Keeps local files and folders and skips other URLs. An empty result means there is nothing to
// drop, which AcceptsDrop() turns into a refusal.
std::vector<std::string> DroppedPaths(const QMimeData* mime) {
  std::vector<std::string> paths;
  if (!mime || !mime->hasUrls()) return paths;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths.push_back(FromQt(url.toLocalFile()));
  return paths;
}

// The poll timer is only prepared here; showEvent() starts it and hideEvent() stops it, so a
// hidden view does not poll.
DialogView::DialogView(ui::Dialog& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
  setFont(DialogFont());
  setFixedSize(DialogSizePx(dialog_));
  if (dialog_.greyBackground) ApplyGreyBackground(this);
  setAcceptDrops(true);
  revisionTimer_ = new QTimer(this);
  revisionTimer_->setInterval(kRevisionPollMs);
  connect(revisionTimer_, &QTimer::timeout, this, &DialogView::CheckRevision);
  Build();
}

DialogView::~DialogView() = default;

// Returns null when the control at the bound position no longer has the bound id and kind, and
// callers then skip it. The kind check also protects the static casts in ApplyControl() and
// ReadControl(), which choose the widget class by the control's current kind.
ui::Control* DialogView::ControlOf(const Binding& binding) {
  // Controls are bound by position; a model that reshuffled them is not written to.
  if (binding.index >= dialog_.controls.size()) return nullptr;
  ui::Control& control = dialog_.controls[binding.index];
  if (control.id != binding.id || control.kind != binding.kind) return nullptr;
  return &control;
}

// When several controls share an id, the first in model order is returned; an unknown id gives
// null.
QWidget* DialogView::ControlWidget(int id) const {
  for (const Binding& binding : bindings_)
    if (binding.id == id) return binding.widget;
  return nullptr;
}

// Runs in passes: create the widgets in model order, push the group boxes to the back, link labels
// to their targets, then fill in the values. A binding's position in bindings_ equals its
// control's position in the model, and the signal handlers rely on that slot number, so each
// control must add exactly one binding.
void DialogView::Build() {
  QButtonGroup* group = nullptr;
  bindings_.reserve(dialog_.controls.size());
  for (size_t i = 0; i < dialog_.controls.size(); ++i) {
    const ui::Control& control = dialog_.controls[i];
    Binding binding;
    binding.index = i;
    binding.id = control.id;
    binding.kind = control.kind;
    binding.widget = CreateWidget(binding, control);
    if (control.kind == ControlKind::RadioButton) {
      // A group runs from a button marked groupStart, or from the first radio button after
      // another kind of control, up to the next such start.
      if (!group || control.groupStart) group = new QButtonGroup(this);
      group->addButton(static_cast<QRadioButton*>(binding.widget));
      binding.group = group;
    } else {
      group = nullptr;
    }
    bindings_.push_back(std::move(binding));
  }
  // Group boxes frame the other controls and must never cover them.
  for (Binding& binding : bindings_)
    if (binding.kind == ControlKind::GroupBox) binding.widget->lower();
  // A static's access key moves the focus to the next control that can take it.
  for (size_t i = 0; i < bindings_.size(); ++i) {
    // For the sequence static, group box, edit, the static's buddy is the edit. A static with no
    // focusable control after it gets no buddy.
    if (bindings_[i].kind != ControlKind::Static) continue;
    for (size_t j = i + 1; j < bindings_.size(); ++j) {
      const ControlKind kind = bindings_[j].kind;
      if (kind == ControlKind::Static || kind == ControlKind::GroupBox || kind == ControlKind::BitmapPane) continue;
      static_cast<QLabel*>(bindings_[i].widget)->setBuddy(bindings_[j].widget);
      break;
    }
  }
  // CreateWidget() leaves texts and values unset, so the first fill is forced. It comes after the
  // buddies are set because ApplyControl() formats a label's text according to whether it has one.
  RefreshFromModel(true);
}

// Creates the widget, connects its signals and places it. The connections capture the control's id
// or slot and not a pointer to the control or binding, since both live in vectors whose elements
// can move.
QWidget* DialogView::CreateWidget(Binding& binding, const ui::Control& control) {
  // The binding under construction is appended by Build() after this call, so the current size is
  // the position it will get.
  const size_t slot = bindings_.size();
  const int id = control.id;
  QRect rect = ControlRectPx(control.rect, dialog_.pixelUnits);
  QWidget* widget = nullptr;
  // Runs the model's Activate handler of this control; false when it has none.
  auto activate = [this, id] {
    // The answer is given at once although the handler runs later: false lets the key event take
    // its normal course, true says only that a handler is scheduled.
    if (!dialog_.HasHandler(id, ui::Notify::Activate)) return false;
    const QPointer<DialogView> self(this);
    // Queued: the handler may refill the list whose event is being handled, or end the dialog.
    QMetaObject::invokeMethod(
        this,
        [self, id] {
          if (self) self->Notify(id, ui::Notify::Activate);
        },
        Qt::QueuedConnection);
    return true;
  };
  switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
      auto* button = new QPushButton(this);
      button->setDefault(control.kind == ControlKind::DefPushButton);
      connect(button, &QPushButton::clicked, this, [this, id] { Notify(id, ui::Notify::Clicked); });
      widget = button;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(this);
      // clicked is emitted for user clicks and not for setChecked() or setCheckState(), so writing
      // the model's state does not come back as a notification.
      connect(box, &QCheckBox::clicked, this, [this, id] { Notify(id, ui::Notify::Clicked); });
      widget = box;
      break;
    }
    case ControlKind::RadioButton: {
      auto* radio = new QRadioButton(this);
      // Auto-exclusion works among buttons with the same parent. All radio buttons here are
      // children of the view, so it would merge separate groups into one.
      radio->setAutoExclusive(false);  // its QButtonGroup decides
      connect(radio, &QRadioButton::clicked, this, [this, id] { Notify(id, ui::Notify::Clicked); });
      widget = radio;
      break;
    }
    case ControlKind::GroupBox:
      widget = new GroupBox(this);
      break;
    case ControlKind::Static: {
      auto* label = new QLabel(this);
      label->setTextFormat(Qt::PlainText);
      // Wrapped when there is room for more than a line and a half: the CJK font's line
      // spacing is much taller than its glyphs, so a second line fits in less than two.
      const QFontMetrics metrics = label->fontMetrics();
      // With a line spacing of 20 and a pixel size of 12, a label 24 pixels high stays on one
      // centred line, while one 30 pixels high wraps and starts at the top.
      const bool multiLine = rect.height() > metrics.lineSpacing() + QFontInfo(label->font()).pixelSize() / 2;
      label->setWordWrap(multiLine);
      label->setAlignment(Qt::AlignLeft | (multiLine ? Qt::AlignTop : Qt::AlignVCenter));
      // QLabel has no clicked signal, so the id travels as a property that eventFilter() reads.
      // The handler is looked up while the view is being built, so the model must have registered
      // it by then.
      if (dialog_.HasHandler(id, ui::Notify::Clicked)) {
        label->setProperty(kClickIdProperty, id);
        label->installEventFilter(this);
      }
      widget = label;
      break;
    }
    case ControlKind::Edit: {
      auto* edit = new ActivatingLineEdit(this, activate);
      edit->setAcceptDrops(false);  // file drops go to the dialog
      connect(edit, &QLineEdit::textEdited, this, [this, id] { Notify(id, ui::Notify::EditChange); });
      widget = edit;
      break;
    }
    case ControlKind::ListBox: {
      auto* view = new ActivatingListView(this, activate);
      auto* model = new ControlListModel(view);
      view->setModel(model);
      // Spares the view from measuring every row, which counts for lists with hundreds of
      // thousands of lines.
      view->setUniformItemSizes(true);
      // TopRow() depends on per-item scrolling; in pixel mode the bar's value would not be a row
      // number.
      view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
      view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
      view->setItemDelegate(new ListItemDelegate(view));
      view->setEditTriggers(QAbstractItemView::NoEditTriggers);
      view->setTextElideMode(Qt::ElideNone);
      if (control.fixedPitch) view->setFont(FixedPitchFont());
      view->setSelectionMode(control.multiSelect ? QAbstractItemView::ExtendedSelection
                                                 : QAbstractItemView::SingleSelection);
      // The check of updating_ is needed although RefreshFromModel() blocks signals: the blocker
      // covers the view, while these signals come from its selection model. They are connected
      // after setModel(), which gives the view a new selection model.
      auto queue = [this, slot] {
        if (!updating_) QueueSelChange(slot);
      };
      connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, queue);
      connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, queue);
      connect(view, &QListView::doubleClicked, this, [this, id] { Notify(id, ui::Notify::DoubleClick); });
      binding.list = model;
      widget = view;
      break;
    }
    case ControlKind::ComboBox: {
      auto* combo = new QComboBox(this);
      // activated reports a choice made by the user, even of the entry already shown, and stays
      // quiet when the index is set by code.
      connect(combo, &QComboBox::activated, this, [this, id] { Notify(id, ui::Notify::SelChange); });
      // The rectangle's height includes the dropped-down list.
      const int closed = std::min(rect.height(), combo->sizeHint().height());
      const int line = std::max(1, combo->fontMetrics().height());
      // The height left below the closed box decides how many rows drop down: a rectangle 100 high
      // with a closed box of 24 and lines of 16 gives 76 / 16 = 4 rows. At least one row is always
      // allowed.
      combo->setMaxVisibleItems(std::max(1, (rect.height() - closed) / line));
      rect.setHeight(closed);
      widget = combo;
      break;
    }
    case ControlKind::ScrollBar: {
      auto* bar = new QScrollBar(Qt::Horizontal, this);
      // Every action notifies, also one that cannot move the thumb (a step at the end), and the
      // model learns which it was. Qt has moved the slider position but not the value yet; the
      // value follows first, so that the model reads where the user went.
      connect(bar, &QScrollBar::actionTriggered, this, [this, slot, id, bar](int action) {
        if (updating_ || action == QAbstractSlider::SliderNoAction) return;
        // The request is stored before Notify() because the handler reads it from the control. The
        // new position reaches the model through SyncToModel() inside Notify().
        if (ui::Control* control = ControlOf(bindings_[slot])) control->scrollRequest = ScrollRequestOf(action);
        {
          const QSignalBlocker blocker(bar);
          bar->setValue(bar->sliderPosition());
        }
        Notify(id, ui::Notify::Scroll);
      });
      widget = bar;
      break;
    }
    case ControlKind::BitmapPane:
      widget = new BitmapPane(this);
      break;
  }
  if (dialog_.greyBackground && IsButtonLike(control.kind)) ApplyGreyButton(widget);
  // Set last because the combo box case shortens the rectangle to its closed height.
  widget->setGeometry(rect);
  return widget;
}

void DialogView::Refresh() { RefreshFromModel(false); }

// Writes the model into the widgets. Without force, values such as texts, checks and selections
// are written where the model differs from the shadow, so input that has not been read yet
// survives unless the model changed that same value. With force they are applied regardless. The
// previous updating_ is restored instead of cleared so that a nested refresh does not end the
// outer one's protection.
void DialogView::RefreshFromModel(bool force) {
  const bool wasUpdating = updating_;
  updating_ = true;
  // Exclusive groups cannot show a group with nothing checked; the model decides here.
  std::set<QButtonGroup*> groups;
  for (Binding& binding : bindings_)
    if (binding.group) groups.insert(binding.group);
  // While a group is exclusive, Qt refuses to uncheck its checked button, so the model's state
  // could not be applied one button at a time.
  for (QButtonGroup* group : groups) group->setExclusive(false);
  for (Binding& binding : bindings_) {
    if (ui::Control* control = ControlOf(binding)) {
      const QSignalBlocker blocker(binding.widget);
      ApplyControl(binding, *control, force);
    }
  }
  for (QButtonGroup* group : groups) group->setExclusive(true);
  // A focus request is served once and cleared, even when no widget has that id; otherwise each
  // later refresh would pull the focus back.
  if (dialog_.focusRequest != 0) {
    if (QWidget* widget = ControlWidget(dialog_.focusRequest)) widget->setFocus(Qt::OtherFocusReason);
    dialog_.focusRequest = 0;
  }
  updating_ = wasUpdating;
  // Recording the revision here keeps CheckRevision() from refreshing again for changes that have
  // just been shown.
  seenRevision_ = dialog_.revision;
}

void DialogView::ApplyControl(Binding& binding, const ui::Control& control, bool force) {
  QWidget* widget = binding.widget;
  // isHidden() tells the widget's own state. isVisible() would also be false while the dialog
  // itself is not shown and so could not be compared with the model's flag.
  if (widget->isHidden() == control.visible) widget->setVisible(control.visible);
  widget->setEnabled(control.enabled);
  Shadow& shadow = binding.shadow;
  switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      auto* button = static_cast<QAbstractButton*>(widget);
      const QString text = MnemonicText(control.text);
      if (button->text() != text) button->setText(text);
      if (control.kind == ControlKind::CheckBox && (force || control.checked != shadow.checked)) {
        auto* box = static_cast<QCheckBox*>(widget);
        // The third state is enabled only while the model asks for it with the value 2. Otherwise
        // a user's clicks would cycle through the mixed state as well.
        box->setTristate(control.checked == 2);
        box->setCheckState(control.checked == 2 ? Qt::PartiallyChecked
                                                : (control.checked ? Qt::Checked : Qt::Unchecked));
        shadow.checked = control.checked;
      } else if (control.kind == ControlKind::RadioButton && (force || control.checked != shadow.checked)) {
        button->setChecked(control.checked != 0);
        shadow.checked = control.checked;
      }
      break;
    }
    case ControlKind::GroupBox: {
      auto* box = static_cast<QGroupBox*>(widget);
      const QString text = MnemonicText(control.text);
      if (box->title() != text) box->setTitle(text);
      break;
    }
    case ControlKind::Static: {
      auto* label = static_cast<QLabel*>(widget);
      const QString text = label->buddy() ? MnemonicText(control.text) : PlainCaption(control.text);
      if (label->text() != text) label->setText(text);
      break;
    }
    case ControlKind::Edit:
      if (force || control.text != shadow.text) {
        auto* edit = static_cast<QLineEdit*>(widget);
        const QString text = ToQt(control.text);
        // setText() moves the cursor and drops the undo history, so it is skipped when the edit
        // already shows the text.
        if (edit->text() != text) {
          edit->setText(text);
          edit->setCursorPosition(0);  // the start of a long path shows, not its end
        }
        shadow.text = control.text;
      }
      break;
    case ControlKind::ListBox:
      ApplyList(binding, control, force);
      break;
    case ControlKind::ComboBox: {
      auto* combo = static_cast<QComboBox*>(widget);
      // The comparison uses the model's strings because the combo box holds their translations.
      // Refilling loses the current index, so a changed list also sets the selection again, even
      // if its number stayed the same.
      const bool itemsChanged = binding.comboItems != control.items;
      if (itemsChanged) {
        combo->clear();
        for (const std::string& item : control.items) combo->addItem(Translated(item));
        binding.comboItems = control.items;
      }
      if (force || itemsChanged || control.selection != shadow.selection) {
        const int count = combo->count();
        combo->setCurrentIndex(control.selection >= 0 && control.selection < count ? control.selection : -1);
        shadow.selection = control.selection;
      }
      break;
    }
    case ControlKind::ScrollBar: {
      auto* bar = static_cast<QScrollBar*>(widget);
      // The range is set before the value, since the bar clamps a value to its range. A maximum
      // below the minimum is raised to it: 5 and 3 become the range 5 to 5.
      if (bar->minimum() != control.scrollMin || bar->maximum() != control.scrollMax)
        bar->setRange(control.scrollMin, std::max(control.scrollMin, control.scrollMax));
      if (force || control.scrollPos != shadow.scrollPos) {
        bar->setValue(control.scrollPos);
        shadow.scrollPos = control.scrollPos;
      }
      break;
    }
    case ControlKind::BitmapPane: {
      auto* pane = static_cast<BitmapPane*>(widget);
      // Repainted at every refresh, because the pixels can change while the pointer stays the
      // same.
      pane->SetBitmap(control.bitmap);
      pane->update();
      break;
    }
  }
}

// Brings the rows up to date first, then the selection, then the scroll position, since the later
// steps need rows that exist. A reset empties the view's selection, so changed rows cause it to be
// applied again even when the model's selection equals the shadow.
void DialogView::ApplyList(Binding& binding, const ui::Control& control, bool force) {
  auto* view = static_cast<QListView*>(binding.widget);
  QItemSelectionModel* selection = view->selectionModel();
  const bool rowsChanged = binding.list->Update(control) == ControlListModel::Change::Rows;
  // Without an extent the items are clipped at the list's edge and there is no horizontal bar.
  auto* delegate = static_cast<ListItemDelegate*>(view->itemDelegate());
  // SetExtent() stands before the || so that it also runs when force is true; in the other order
  // the delegate would miss the new extent.
  if (delegate->SetExtent(std::max(0, control.horizontalExtent), binding.list->index(0)) || force)
    view->setHorizontalScrollBarPolicy(control.horizontalExtent > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  const int rows = binding.list->rowCount();
  Shadow& shadow = binding.shadow;
  auto indexOf = [&](int row) { return row >= 0 && row < rows ? binding.list->index(row) : QModelIndex(); };

  // Selected rows and caret are separate here. The caret is moved with NoUpdate so that it leaves
  // the selected rows alone.
  if (control.multiSelect) {
    if (force || rowsChanged || control.selected != shadow.selected) {
      const std::vector<int> wanted = ValidRows(control.selected, rows);
      if (wanted != SelectedRows(view))
        selection->select(SelectionOf(binding.list, wanted), QItemSelectionModel::ClearAndSelect);
      shadow.selected = control.selected;
    }
    if (force || rowsChanged || control.selection != shadow.selection) {
      if (CurrentRow(view) != control.selection)
        selection->setCurrentIndex(indexOf(control.selection), QItemSelectionModel::NoUpdate);
      shadow.selection = control.selection;
    }
  } else if (force || rowsChanged || control.selection != shadow.selection) {
    const QModelIndex wanted = indexOf(control.selection);
    // Both the selected and the current row must match, because they can drift apart in the view.
    // A selection outside the list, such as -1, clears both.
    if (SelectedRow(view) != control.selection || CurrentRow(view) != control.selection) {
      if (wanted.isValid())
        selection->setCurrentIndex(wanted, QItemSelectionModel::ClearAndSelect);
      else
        selection->clear();
    }
    shadow.selection = control.selection;
  }
  // A hidden view has no geometry to scroll in; showEvent applies the top row.
  if ((force || control.topIndex != shadow.topIndex) && view->isVisible()) {
    ScrollToTop(view, control.topIndex);
    shadow.topIndex = control.topIndex;
  }
  view->viewport()->update();
}

void DialogView::SyncToModel() {
  for (Binding& binding : bindings_)
    if (ui::Control* control = ControlOf(binding)) ReadControl(binding, *control);
}

// Copies into the model only what the user changed, which is any widget value that differs from
// the shadow. Kinds that hold no user input fall through to the default.
void DialogView::ReadControl(Binding& binding, ui::Control& control) {
  Shadow& shadow = binding.shadow;
  // Suppose the shadow and the widget hold "a" and code has set the model to "b". Nothing is
  // taken, and the next refresh shows "b". Copying the widget unconditionally would overwrite the
  // model with the stale "a". If the user has typed as well, the widget's value wins.
  auto take = [](auto value, auto& shadowValue, auto& modelValue) {
    if (value == shadowValue) return;
    shadowValue = value;
    modelValue = value;
  };
  switch (control.kind) {
    case ControlKind::CheckBox: {
      const Qt::CheckState state = static_cast<QCheckBox*>(binding.widget)->checkState();
      take(state == Qt::PartiallyChecked ? 2 : (state == Qt::Checked ? 1 : 0), shadow.checked, control.checked);
      break;
    }
    case ControlKind::RadioButton:
      take(static_cast<QRadioButton*>(binding.widget)->isChecked() ? 1 : 0, shadow.checked, control.checked);
      break;
    case ControlKind::Edit:
      take(FromQt(static_cast<QLineEdit*>(binding.widget)->text()), shadow.text, control.text);
      break;
    case ControlKind::ListBox:
      ReadList(binding, control);
      break;
    case ControlKind::ComboBox:
      take(static_cast<QComboBox*>(binding.widget)->currentIndex(), shadow.selection, control.selection);
      break;
    case ControlKind::ScrollBar:
      take(static_cast<QScrollBar*>(binding.widget)->value(), shadow.scrollPos, control.scrollPos);
      break;
    default:
      break;
  }
}

void DialogView::ReadList(Binding& binding, ui::Control& control) {
  auto* view = static_cast<QListView*>(binding.widget);
  Shadow& shadow = binding.shadow;
  if (control.multiSelect) {
    // The rows come back sorted and limited to those that exist, so a model selection of 9, 4 in a
    // list of 6 rows is replaced by 4 at the next read.
    std::vector<int> rows = SelectedRows(view);
    if (rows != shadow.selected) {
      shadow.selected = rows;
      control.selected = std::move(rows);
    }
    const int caret = CurrentRow(view);
    if (caret != shadow.selection) control.selection = shadow.selection = caret;
  } else {
    const int row = SelectedRow(view);
    if (row != shadow.selection) control.selection = shadow.selection = row;
  }
  // The scroll bar of a list that is not visible says nothing about where the user scrolled, and
  // reading it could overwrite the top row the model asked for.
  if (view->isVisible()) {
    const int top = TopRow(view);
    if (top != shadow.topIndex) control.topIndex = shadow.topIndex = top;
  }
}

// The cycle that every handler goes through: read the widgets, run the handler, show the result.
// The handler may close and destroy the view, so no member is touched afterwards until self has
// been checked.
bool DialogView::RunHandler(const std::function<bool()>& handler) {
  SyncToModel();
  const QPointer<DialogView> self(this);
  const bool handled = handler();
  if (!self) return handled;
  RefreshFromModel(false);
  emit ModelChanged();
  return handled;
}

// Returns false when flushing the earlier selection changes has already destroyed the view; the
// new notification is then not delivered.
bool DialogView::Notify(int id, ui::Notify notify) {
  const QPointer<DialogView> self(this);
  FlushSelChanges();  // keep the order the user acted in
  if (!self) return false;
  return RunHandler([this, id, notify] { return dialog_.Dispatch(id, notify); });
}

void DialogView::QueueSelChange(size_t binding) {
  // One click moves both the selection and the caret; the handler runs once, with both.
  pendingSelChanges_.insert(binding);
  // One posted call serves all slots that arrive before it runs, and the set keeps a slot from
  // being listed twice.
  if (selChangeQueued_) return;
  selChangeQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the flush, so that a selection change made while a handler runs can post
        // a new call. If Notify() has already flushed, the set is empty and the posted call does
        // nothing.
        selChangeQueued_ = false;
        FlushSelChanges();
      },
      Qt::QueuedConnection);
}

void DialogView::FlushSelChanges() {
  if (pendingSelChanges_.empty()) return;
  std::set<size_t> pending;
  // The set is taken over before any handler runs. A nested flush, for example from a handler that
  // runs a modal dialog, then does not deliver the same changes twice.
  pending.swap(pendingSelChanges_);
  const QPointer<DialogView> self(this);
  for (size_t slot : pending) {
    // An earlier handler in this loop may have destroyed the view, so this check has to come
    // before bindings_ is used.
    if (!self) return;
    if (slot >= bindings_.size()) continue;
    const int id = bindings_[slot].id;
    RunHandler([this, id] { return dialog_.Dispatch(id, ui::Notify::SelChange); });
  }
}

void DialogView::Drop(const std::vector<std::string>& paths) {
  const QPointer<DialogView> self(this);
  FlushSelChanges();
  if (!self) return;
  // The drop takes the same path as a control's notification, so the handler sees what the user
  // has typed and its changes are shown afterwards.
  RunHandler([this, &paths] {
    if (!dialog_.onDrop) return false;
    auto handler = dialog_.onDrop;  // it may replace itself
    handler(paths);
    return true;
  });
}

bool DialogView::AcceptsDrop(const QMimeData* mime) const {
  return dialog_.onDrop != nullptr && !DroppedPaths(mime).empty();
}

// Two things count as a change: the dialog's revision moving, and a list's source having a new
// revision or length, which does not have to touch the dialog. The refresh is not forced and reads
// nothing from the widgets, so unread typing stays in place.
void DialogView::CheckRevision() {
  bool changed = dialog_.revision != seenRevision_;
  for (size_t i = 0; !changed && i < bindings_.size(); ++i)
    if (bindings_[i].list)
      if (const ui::Control* control = ControlOf(bindings_[i])) changed = bindings_[i].list->SourceChanged(*control);
  if (!changed) return;
  RefreshFromModel(false);
  emit ModelChanged();
}

void DialogView::StartTimers() {
  // Stopping first keeps a repeated start from leaving two timers for one request.
  StopTimers();
  for (const ui::TimerRequest& request : dialog_.timers) {
    auto* timer = new QTimer(this);
    timer->setInterval(std::max(0, request.milliseconds));
    timer->setSingleShot(!request.repeat);
    const int id = request.id;
    // A timer's id goes through Notify() as a control's id does, so a tick also flushes selection
    // changes and reads the widgets before its handler runs.
    connect(timer, &QTimer::timeout, this, [this, id] { Notify(id, ui::Notify::Timer); });
    timer->start();
    timers_.push_back(timer);
  }
}

void DialogView::StopTimers() {
  for (QTimer* timer : timers_) {
    timer->stop();
    // Deletion is deferred because this can run inside the timeout of one of these very timers,
    // when its handler closes the dialog.
    timer->deleteLater();
  }
  timers_.clear();
}

void DialogView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A window coming back from the task bar keeps its state and its timers.
  if (event->spontaneous()) return;
  // Now the lists have their geometry: put the model's top rows in place, after taking
  // anything the user changed so that nothing typed is lost.
  SyncToModel();
  // Forced, because the top rows were skipped while the lists were hidden and have to be applied
  // now.
  RefreshFromModel(true);
  StartTimers();
  revisionTimer_->start();
}

void DialogView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Minimising the window arrives as a spontaneous event and leaves the timers running, which
  // matches the early return in showEvent().
  if (event->spontaneous()) return;
  StopTimers();
  revisionTimer_->stop();
}

void DialogView::dragEnterEvent(QDragEnterEvent* event) {
  if (AcceptsDrop(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void DialogView::dragMoveEvent(QDragMoveEvent* event) {
  if (AcceptsDrop(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void DialogView::dropEvent(QDropEvent* event) {
  if (!AcceptsDrop(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The drop handler may run modal dialogs; the drag source is released first.
  std::vector<std::string> paths = DroppedPaths(event->mimeData());
  // The paths are moved into the call because the event and its data are gone when it runs. With
  // the view as context object, Qt discards the call if the view is destroyed first.
  QMetaObject::invokeMethod(
      this, [this, paths = std::move(paths)] { Drop(paths); }, Qt::QueuedConnection);
}

// Turns a left button release on a label that carries the click id into a Clicked notification.
// The event is still passed on to the base class.
bool DialogView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    const QVariant clickId = watched->property(kClickIdProperty);
    if (clickId.isValid()) Notify(clickId.toInt(), ui::Notify::Clicked);
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace nemra::gui
