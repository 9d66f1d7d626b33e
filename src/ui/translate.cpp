#include "ui/translate.h"

#include <atomic>
#include <cstdint>
#include <span>

namespace nemra {
// Generated at build time from po/en.po (msgfmt, then embedded as bytes).
extern const uint8_t kEnglishCatalogImage[];
extern const size_t kEnglishCatalogImageSize;
}  // namespace nemra

namespace nemra::ui {

namespace {

// The one process-wide setting: written by main() (or a test) before texts are shown, read by
// every thread after.
std::atomic<Language> g_language{Language::Japanese};

const std::string* Lookup(std::string_view japanese) {
  if (g_language.load(std::memory_order_relaxed) != Language::English) return nullptr;
  const MoCatalog& catalog = EnglishCatalog();
  const auto it = catalog.find(japanese);
  return it != catalog.end() ? &it->second : nullptr;
}

}  // namespace

void SetLanguage(Language language) { g_language.store(language, std::memory_order_relaxed); }
Language CurrentLanguage() { return g_language.load(std::memory_order_relaxed); }

const MoCatalog& EnglishCatalog() {
  static const MoCatalog catalog =
      ParseMoCatalog(std::span<const uint8_t>(kEnglishCatalogImage, kEnglishCatalogImageSize)).value_or(MoCatalog{});
  return catalog;
}

const char* Translate(const char* japanese) {
  if (japanese == nullptr) return japanese;
  const std::string* english = Lookup(japanese);
  return english != nullptr ? english->c_str() : japanese;
}

std::string Translate(const std::string& japanese) {
  const std::string* english = Lookup(japanese);
  return english != nullptr ? *english : japanese;
}

}  // namespace nemra::ui
