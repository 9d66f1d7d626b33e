/*
 * Keeps the lines as fixed-size records. Each successful change edits the vector, raises the
 * revision, then calls the observer if one is set, so the observer already sees the new text and
 * revision.
 */
#include "workspace/time_list_lines.h"

#include <cstring>

namespace nemra {

void TimeListLines::Clear() {
  lines_.clear();
  ++revision_;
  if (observer_) observer_->LinesReset();
}

bool TimeListLines::Append(std::string_view text) {
  if (text.size() > kMaxLineLength) return false;
  Line line{};
  std::memcpy(line.text, text.data(), text.size());
  line.length = static_cast<uint8_t>(text.size());
  // Growing past the reserved capacity moves the records, so a view from Item must not be kept
  // across this.
  lines_.push_back(line);
  ++revision_;
  if (observer_) observer_->LinesAppended(lines_.size() - 1, 1);
  return true;
}

bool TimeListLines::Replace(size_t index, std::string_view text) {
  if (index >= lines_.size() || text.size() > kMaxLineLength) return false;
  Line& line = lines_[index];
  // Bytes past the new length keep their old contents; length alone bounds what Item returns.
  std::memcpy(line.text, text.data(), text.size());
  line.length = static_cast<uint8_t>(text.size());
  ++revision_;
  if (observer_) observer_->LineChanged(index);
  return true;
}

void TimeListLines::SetChar(size_t index, size_t position, char c) {
  if (index >= lines_.size() || position >= lines_[index].length) return;
  lines_[index].text[position] = c;
  ++revision_;
  if (observer_) observer_->LineChanged(index);
}

}  // namespace nemra
