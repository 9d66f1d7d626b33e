// The program's texts in the chosen language. The texts are written in Japanese; the English
// catalog (po/en.po, compiled into the program) maps each of them to its English text. In
// Japanese every text passes through unchanged.
#pragma once

#include <string>

#include "platform/language.h"
#include "platform/mo_catalog.h"

namespace nemra::ui {

// Chosen once by main() before any window or message; the tests choose it per case.
void SetLanguage(Language language);
Language CurrentLanguage();

// The text in the current language: its translation, or the text itself when the catalog has
// none. A format string keeps its conversions, so the result can be formatted the same way.
// The returned pointer lives as long as the argument, or for the whole run.
const char* Translate(const char* japanese);
std::string Translate(const std::string& japanese);

// The English catalog built into the program; empty when its image is damaged.
const MoCatalog& EnglishCatalog();

// Sets a language for one scope and restores the previous one (tests).
class ScopedLanguage {
 public:
  explicit ScopedLanguage(Language language) : previous_(CurrentLanguage()) { SetLanguage(language); }
  ~ScopedLanguage() { SetLanguage(previous_); }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

 private:
  Language previous_;
};

}  // namespace nemra::ui
