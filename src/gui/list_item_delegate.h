// Draws list box rows; their width is the model's horizontal extent when it has one, so the
// horizontal scroll bar spans exactly that many pixels. Rows are as tall as the font's pixel
// size plus a little, not its full line height: the CJK font's line is much taller than its
// glyphs, and a list should show as many lines as its dialog layout plans.
#pragma once

#include <QStyledItemDelegate>

namespace nemra::gui {

class ListItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // True when the extent changed; the view then lays its rows out again.
  bool SetExtent(int extent, const QModelIndex& any);
  int Extent() const { return extent_; }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int extent_ = 0;
};

}  // namespace nemra::gui
