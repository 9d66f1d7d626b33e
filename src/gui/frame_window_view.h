// The main window: a fixed-size frame with a menu bar around the client DialogView.
#pragma once

#include <QMainWindow>
#include <map>
#include <vector>

#include "ui/frame_window.h"

class QMenu;

namespace nemra::gui {

class DialogView;

class FrameWindowView : public QMainWindow {
  Q_OBJECT
 public:
  // Sets the model's requestClose to this window's close(); the destructor clears it.
  explicit FrameWindowView(ui::FrameWindow& frame, QWidget* parent = nullptr);
  ~FrameWindowView() override;

  // The client's view; nullptr when the model has no client.
  DialogView* Client() const { return client_; }
  // The menu action of a command id, or nullptr.
  QAction* MenuAction(int id) const;
  // Reads the menu items' enabled and checked states from the model (done before a popup opens).
  void RefreshMenu();
  void BringToFront();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void AddItems(QMenu* menu, const std::vector<ui::MenuItem>& items);

  ui::FrameWindow& frame_;
  DialogView* client_ = nullptr;
  std::map<int, QAction*> actions_;
  bool destroyed_ = false;
};

}  // namespace nemra::gui
