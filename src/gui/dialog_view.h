// Renders a ui::Dialog model as real widgets and binds their state both ways.
//
// One widget per control at its dialog-unit rectangle. Before a notification is dispatched
// the widgets' states go into the model; afterwards the model is read back into the widgets.
// Each two-way field keeps the value last exchanged, so a refresh only writes what the model
// changed and a copy only takes what the user changed: a model update that arrives while the
// user is typing does not undo the typing, and a user action during a nested event loop does
// not undo what a running handler set.
#pragma once

#include <QWidget>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ui/dialog.h"

class QButtonGroup;
class QMimeData;
class QTimer;

namespace nemra::gui {

class ControlListModel;

// A control's rectangle in pixels: every edge converted on its own, so neighbours that touch
// in dialog units touch in pixels. A model in pixel units is taken as it is.
QRect ControlRectPx(const ui::DialogRect& rect, bool pixelUnits = false);
// The dialog's client size in pixels.
QSize DialogSizePx(const ui::Dialog& dialog);
// Local paths of the files and folders in a drop; empty when there are none.
std::vector<std::string> DroppedPaths(const QMimeData* mime);

class DialogView : public QWidget {
  Q_OBJECT
 public:
  explicit DialogView(ui::Dialog& dialog, QWidget* parent = nullptr);
  ~DialogView() override;

  ui::Dialog& Model() { return dialog_; }
  // The widget of the first control with this id, or nullptr.
  QWidget* ControlWidget(int id) const;

  // Copies what the user changed into the model.
  void SyncToModel();
  // Reads the whole model into the widgets (signals blocked).
  void Refresh();
  // Copies the widget states into the model, runs the handler of (id, notify) and reads the
  // model back. False when the model has no handler for it.
  bool Notify(int id, ui::Notify notify);
  // Hands dropped paths to the model's onDrop, with the same copying around it.
  void Drop(const std::vector<std::string>& paths);
  bool AcceptsDrop(const QMimeData* mime) const;

 signals:
  // After every notification, drop and refresh: the owner checks Ended().
  void ModelChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // A left click on a static whose model answers Clicked for it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What was last exchanged between a two-way field and the model.
  struct Shadow {
    std::string text;
    int checked = 0;
    int selection = -1;
    std::vector<int> selected;
    int topIndex = 0;
    int scrollPos = 0;
  };
  struct Binding {
    size_t index = 0;  // into dialog_.controls
    int id = 0;
    ui::ControlKind kind = ui::ControlKind::Static;
    QWidget* widget = nullptr;
    ControlListModel* list = nullptr;
    QButtonGroup* group = nullptr;
    std::vector<std::string> comboItems;
    Shadow shadow;
  };

  ui::Control* ControlOf(const Binding& binding);
  void Build();
  QWidget* CreateWidget(Binding& binding, const ui::Control& control);
  void ApplyControl(Binding& binding, const ui::Control& control, bool force);
  void ApplyList(Binding& binding, const ui::Control& control, bool force);
  void ApplyRadioGroups();
  void ReadControl(Binding& binding, ui::Control& control);
  void ReadList(Binding& binding, ui::Control& control);
  void RefreshFromModel(bool force);
  // SyncToModel, the handler, then the model back into the widgets.
  bool RunHandler(const std::function<bool()>& handler);
  void QueueSelChange(size_t binding);
  void FlushSelChanges();
  void CheckRevision();
  void StartTimers();
  void StopTimers();

  ui::Dialog& dialog_;
  std::vector<Binding> bindings_;
  std::vector<QTimer*> timers_;
  QTimer* revisionTimer_ = nullptr;
  unsigned seenRevision_ = 0;
  bool updating_ = false;
  std::set<size_t> pendingSelChanges_;
  bool selChangeQueued_ = false;
};

}  // namespace nemra::gui
