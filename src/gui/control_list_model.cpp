/*
 * Feeds a list view from a control's own strings or from its ListSource, whose texts are fetched
 * row by row in data() and not stored. Update() compares the control with the remembered source
 * pointer, revision and row count and picks the smallest model change: nothing, a repaint, an
 * append or a reset. SourceChanged() compares the same source state without changing anything, so
 * it can be polled.
 */
#include "gui/control_list_model.h"

#include <algorithm>
#include <climits>

#include "gui/qt_text.h"

namespace nemra::gui {
namespace {

int RowsOf(size_t count) { return static_cast<int>(std::min<size_t>(count, INT_MAX)); }

}  // namespace

bool ControlListModel::SourceChanged(const ui::Control& control) const {
  if (control.source != source_) return true;
  return source_ && (source_->Revision() != revision_ || RowsOf(source_->Count()) != rows_);
}

ControlListModel::Change ControlListModel::Update(const ui::Control& control) {
  if (control.source) {
    const int rows = RowsOf(control.source->Count());
    const uint64_t revision = control.source->Revision();
    // A reset costs the view its selection, so it is kept for another source or a shorter one.
    // Going from 10 to 12 rows inserts rows 10 and 11 below; going from 10 to 8 resets here.
    if (control.source != source_ || rows < rows_) {
      beginResetModel();
      items_.clear();
      source_ = control.source;
      revision_ = revision;
      rows_ = rows;
      endResetModel();
      return Change::Rows;
    }
    if (revision == revision_ && rows == rows_) return Change::None;
    revision_ = revision;
    const int old = rows_;
    if (rows > old) {
      // Appending keeps the view's selection and scroll position; the old rows may have
      // changed too, so they are repainted.
      beginInsertRows(QModelIndex(), old, rows - 1);
      rows_ = rows;
      endInsertRows();
      if (old > 0) emit dataChanged(index(0), index(old - 1));
      return Change::Rows;
    }
    if (rows > 0) emit dataChanged(index(0), index(rows - 1));
    return Change::Data;
  }
  // Own items carry no revision, so the strings themselves are compared.
  if (source_ == nullptr && control.items == items_) return Change::None;
  beginResetModel();
  source_ = nullptr;
  revision_ = 0;
  items_ = control.items;
  rows_ = RowsOf(items_.size());
  endResetModel();
  return Change::Rows;
}

int ControlListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant ControlListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= rows_) return {};
  const size_t row = static_cast<size_t>(index.row());
  if (source_) {
    // The source may have shrunk since the last Update().
    if (row >= source_->Count()) return {};
    return ToQt(source_->Item(row));
  }
  if (row >= items_.size()) return {};
  return Translated(items_[row]);
}

}  // namespace nemra::gui
