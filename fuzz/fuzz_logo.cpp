// LOGO.BMP is read from the program folder, where anything may lie.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/logo_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nemra::ui::Bitmap bitmap;
  nemra::app::DecodeLogo(std::string_view(reinterpret_cast<const char*>(data), size), bitmap);
  return 0;
}
