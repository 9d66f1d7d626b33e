/*
 * Sizes list rows for the view, replacing the style's width by a positive extent and capping the
 * height by the font's pixel size.
 */
#include "gui/list_item_delegate.h"

#include <QFontInfo>
#include <algorithm>

namespace nemra::gui {
namespace {

constexpr int kRowPadding = 3;  // pixels of a row beyond the font's size

}  // namespace

bool ListItemDelegate::SetExtent(int extent, const QModelIndex& any) {
  if (extent == extent_) return false;
  extent_ = extent;
  emit sizeHintChanged(any);
  return true;
}

QSize ListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  if (extent_ > 0) size.setWidth(extent_);
  const int pixels = QFontInfo(option.font).pixelSize();
  // The cap never enlarges a row: with a 12 pixel font, a hint of 18 becomes 15 and a hint of 14
  // stays.
  if (pixels > 0) size.setHeight(std::min(size.height(), pixels + kRowPadding));
  return size;
}

}  // namespace nemra::gui
