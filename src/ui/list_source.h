// A read-only list of text lines that a list control shows without copying it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nemra::ui {

class ListSource {
 public:
  virtual ~ListSource() = default;
  virtual size_t Count() const = 0;
  virtual std::string_view Item(size_t index) const = 0;
  // Changes whenever the lines change, so a view can tell it must refresh.
  virtual uint64_t Revision() const = 0;
};

}  // namespace nemra::ui
