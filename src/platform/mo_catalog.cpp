/*
 * Turns the bytes of a gettext .mo image into a map from original to translated text.
 * ParseMoCatalog learns the byte order from the magic number and checks that both descriptor
 * tables lie inside the image before walking them in step, because ReadWord does no bounds check
 * of its own. DescribedString then checks the range of each string.
 */
#include "platform/mo_catalog.h"

#include <cstring>
#include <string_view>

namespace nemra {

namespace {

constexpr uint32_t kMagic = 0x950412deu;
constexpr uint32_t kMagicSwapped = 0xde120495u;

uint32_t ReadWord(std::span<const uint8_t> image, size_t at, bool bigEndian) {
  const uint8_t* p = image.data() + at;
  if (bigEndian) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
  }
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

// The string a descriptor (length, offset) names, which must be followed by its NUL inside the
// image; up to its first NUL (a plural entry holds several strings).
std::optional<std::string_view> DescribedString(std::span<const uint8_t> image, size_t descriptor, bool bigEndian) {
  const uint64_t length = ReadWord(image, descriptor, bigEndian);
  const uint64_t offset = ReadWord(image, descriptor + 4, bigEndian);
  // The first test keeps the subtraction from wrapping, and >= leaves room for the NUL: in a
  // 100-byte image, offset 90 allows a length of at most 9.
  if (offset > image.size() || length >= image.size() - offset) return std::nullopt;
  const char* text = reinterpret_cast<const char*>(image.data() + offset);
  if (text[length] != '\0') return std::nullopt;
  // The NUL just checked keeps strlen inside the image.
  return std::string_view(text, std::strlen(text));
}

}  // namespace

std::optional<MoCatalog> ParseMoCatalog(std::span<const uint8_t> image) {
  if (image.size() < 28) return std::nullopt;
  // Read as little-endian, so a big-endian image shows the swapped value.
  const uint32_t magic = ReadWord(image, 0, false);
  if (magic != kMagic && magic != kMagicSwapped) return std::nullopt;
  const bool bigEndian = magic == kMagicSwapped;
  // Major revision 0 and 1 share the tables read here; a newer major may not.
  if ((ReadWord(image, 4, bigEndian) >> 16) > 1) return std::nullopt;
  const uint64_t count = ReadWord(image, 8, bigEndian);
  const uint64_t originals = ReadWord(image, 12, bigEndian);
  const uint64_t translations = ReadWord(image, 16, bigEndian);
  // count is below 2^32, so this product cannot overflow 64 bits.
  const uint64_t tableBytes = count * 8;
  if (originals > image.size() || tableBytes > image.size() - originals) return std::nullopt;
  if (translations > image.size() || tableBytes > image.size() - translations) return std::nullopt;

  MoCatalog catalog;
  for (uint64_t i = 0; i < count; ++i) {
    const auto original = DescribedString(image, static_cast<size_t>(originals + i * 8), bigEndian);
    const auto translation = DescribedString(image, static_cast<size_t>(translations + i * 8), bigEndian);
    if (!original || !translation) return std::nullopt;
    if (original->empty() || translation->empty()) continue;
    // emplace keeps the first entry when an id occurs twice.
    catalog.emplace(std::string(*original), std::string(*translation));
  }
  return catalog;
}

}  // namespace nemra
