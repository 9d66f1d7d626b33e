// The rows of a list box control: its own items, or a ListSource read on demand so that a
// list of 262,143 lines costs no copy and no widget per line.
#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

#include "ui/dialog.h"

namespace nemra::gui {

class ControlListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum class Change { None, Data, Rows };

  explicit ControlListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // Follows the control's items or source. Rows when rows were reset or appended (the view
  // may have lost its selection), Data when only texts changed.
  Change Update(const ui::Control& control);
  // True when the source's revision or length differs from what the rows show.
  bool SourceChanged(const ui::Control& control) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::vector<std::string> items_;
  const ui::ListSource* source_ = nullptr;
  uint64_t revision_ = 0;
  int rows_ = 0;
};

}  // namespace nemra::gui
