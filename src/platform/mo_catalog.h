// A compiled GNU gettext message catalog (.mo): the message ids (our Japanese texts) and their translations.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace nemra {

// Original text -> translated text. The header entry (empty id), entries without a translation
// and the plural forms of an entry (past its first NUL) are left out.
using MoCatalog = std::map<std::string, std::string, std::less<>>;

// Reads a .mo image of either byte order. Every count and offset is checked against the image;
// a damaged or truncated image gives nullopt, never a partial catalog.
std::optional<MoCatalog> ParseMoCatalog(std::span<const uint8_t> image);

}  // namespace nemra
