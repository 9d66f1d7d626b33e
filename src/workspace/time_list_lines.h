// The lines of the time list, one per VOBU, as the main window's list shows them.
// The play times exist only here (and in the text of time list and project files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/list_source.h"

namespace nemra {

class TimeListLines : public ui::ListSource {
 public:
  static constexpr size_t kMaxLineLength = 31;

  // Told about every change so a view can follow without copying the lines.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void LinesReset() = 0;
    virtual void LinesAppended(size_t first, size_t count) = 0;
    virtual void LineChanged(size_t index) = 0;
  };

  size_t Count() const override { return lines_.size(); }
  std::string_view Item(size_t index) const override {
    const Line& line = lines_[index];
    return std::string_view(line.text, line.length);
  }

  uint64_t Revision() const override { return revision_; }

  void Clear();
  void Reserve(size_t count) { lines_.reserve(count); }
  // False (nothing changed) for a line longer than kMaxLineLength.
  bool Append(std::string_view text);
  bool Replace(size_t index, std::string_view text);
  // Rewrites one character in place, e.g. the chapter mark at position 1.
  void SetChar(size_t index, size_t position, char c);

  void SetObserver(Observer* observer) { observer_ = observer; }

 private:
  struct Line {
    char text[kMaxLineLength];
    uint8_t length;
  };
  std::vector<Line> lines_;
  Observer* observer_ = nullptr;
  uint64_t revision_ = 0;
};

}  // namespace nemra
