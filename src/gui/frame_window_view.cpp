/*
 * Builds a main window from a frame model: a menu bar, a central client view and the links between
 * them. Menu actions become Clicked notifications on the client, while RefreshMenu carries enabled
 * and checked states the other way. Closing asks the client's onClose first and reports onDestroy
 * once the close is accepted. Drops are forwarded to the client from the event loop. The frame
 * model is held by reference and must outlive the window, whose destructor still writes to it.
 */
#include "gui/frame_window_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

#include "gui/dialog_view.h"
#include "gui/look.h"
#include "gui/placement.h"
#include "gui/qt_text.h"

namespace nemra::gui {

FrameWindowView::FrameWindowView(ui::FrameWindow& frame, QWidget* parent) : QMainWindow(parent), frame_(frame) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  if (!frame.fixedSize) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  setWindowTitle(Translated(frame.caption));
  setFont(DialogFont());
  setAcceptDrops(true);

  menuBar()->setFont(DialogFont());
  for (const ui::MenuItem& item : frame.menu.items) {
    if (item.separator) {
      menuBar()->addSeparator();
    } else if (item.children.empty() && item.id != 0) {
      QAction* action = menuBar()->addAction(MnemonicText(item.caption));
      const int id = item.id;
      // The id is captured by value because the item reference ends with the loop step. The client
      // is looked up at click time, as it is created only after the menu.
      connect(action, &QAction::triggered, this, [this, id] {
        if (client_) client_->Notify(id, ui::Notify::Clicked);
      });
      // With a duplicate id the later action replaces the earlier one here, so RefreshMenu updates
      // just the last, though both still notify.
      actions_[id] = action;
    } else {
      QMenu* menu = menuBar()->addMenu(MnemonicText(item.caption));
      AddItems(menu, item.children);
    }
  }
  RefreshMenu();

  QSize clientSize(frame.clientWidth, frame.clientHeight);
  if (frame.client) {
    client_ = new DialogView(*frame.client, this);
    // One missing dimension discards both: 640x0 takes the view's own size, not a width of 640.
    if (clientSize.width() <= 0 || clientSize.height() <= 0) clientSize = client_->size();
    client_->setFixedSize(clientSize);
    setCentralWidget(client_);
  } else {
    auto* blank = new QWidget(this);
    ApplyGreyBackground(blank);
    blank->setFixedSize(clientSize.expandedTo(QSize(1, 1)));
    setCentralWidget(blank);
  }
  if (frame.fixedSize)
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  else
    resize(sizeHint());
  adjustSize();
  if (QScreen* screen = this->screen()) move(CentredFramePosition(screen->availableGeometry(), clientSize, 0));
  // The model's quit commands close the window as its close box does.
  frame.requestClose = [this] { close(); };
}

// The callback captures this window's raw pointer, so it must not stay in the model after the
// window is gone.
FrameWindowView::~FrameWindowView() { frame_.requestClose = nullptr; }

void FrameWindowView::AddItems(QMenu* menu, const std::vector<ui::MenuItem>& items) {
  menu->setFont(DialogFont());
  connect(menu, &QMenu::aboutToShow, this, &FrameWindowView::RefreshMenu);
  for (const ui::MenuItem& item : items) {
    if (item.separator) {
      menu->addSeparator();
    } else if (!item.children.empty()) {
      AddItems(menu->addMenu(MnemonicText(item.caption)), item.children);
    } else {
      QAction* action = menu->addAction(MnemonicText(item.caption));
      const int id = item.id;
      connect(action, &QAction::triggered, this, [this, id] {
        if (client_) client_->Notify(id, ui::Notify::Clicked);
      });
      if (id != 0) actions_[id] = action;
    }
  }
}

QAction* FrameWindowView::MenuAction(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void FrameWindowView::RefreshMenu() {
  for (auto& [id, action] : actions_) {
    const ui::MenuItem* item = frame_.menu.Find(id);
    if (!item) continue;
    action->setEnabled(item->enabled);
    // An item is checkable only while checked, so clicking an unchecked one cannot tick it by
    // itself. Clicking a checked one does untick it in Qt, until the next refresh restores the
    // model's state.
    action->setCheckable(item->checked);
    action->setChecked(item->checked);
  }
}

void FrameWindowView::BringToFront() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void FrameWindowView::closeEvent(QCloseEvent* event) {
  ui::Dialog* client = frame_.client;
  if (client && client->onClose) {
    // onClose may delete this window, so no member is touched afterwards until the pointer has
    // been tested.
    const QPointer<FrameWindowView> self(this);
    if (client_) client_->SyncToModel();
    auto onClose = client->onClose;
    const bool close = onClose();
    if (!self) return;
    if (client_) client_->Refresh();
    if (!close) {
      event->ignore();
      return;
    }
  }
  event->accept();
  if (destroyed_) return;
  // Set before the handler runs, so a further close from inside onDestroy does not call it again.
  destroyed_ = true;
  if (frame_.onDestroy) {
    auto onDestroy = frame_.onDestroy;
    onDestroy();
  }
}

void FrameWindowView::dragEnterEvent(QDragEnterEvent* event) {
  if (client_ && client_->AcceptsDrop(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void FrameWindowView::dragMoveEvent(QDragMoveEvent* event) {
  if (client_ && client_->AcceptsDrop(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void FrameWindowView::dropEvent(QDropEvent* event) {
  if (!client_ || !client_->AcceptsDrop(event->mimeData())) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  std::vector<std::string> paths = DroppedPaths(event->mimeData());
  // The paths are copied out now because the mime data belongs to the event. The handler runs
  // later, once the drop event has returned, and the guarded pointer covers a client deleted in
  // between.
  QPointer<DialogView> client(client_);
  QMetaObject::invokeMethod(
      this,
      [client, paths = std::move(paths)] {
        if (client) client->Drop(paths);
      },
      Qt::QueuedConnection);
}

}  // namespace nemra::gui
