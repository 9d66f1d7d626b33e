/*
 * Picks Japanese or English from variable values tried in a fixed order; ChooseLanguage works on
 * its arguments alone, and LanguageFromEnvironment fills them from the process environment.
 */
#include "platform/language.h"

#include <cstdlib>
#include <string_view>

namespace nemra {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// "C", "POSIX" and their codeset forms ("C.UTF-8") name the untranslated locale.
bool IsJapaneseLocale(std::string_view name) {
  // "ja_JP.UTF-8" becomes "ja_JP"; a name without '.' or '@' is kept whole.
  const std::string_view base = name.substr(0, name.find_first_of(".@"));
  if (base == "C" || base == "POSIX") return true;
  return base == "ja" || base.starts_with("ja_");
}

}  // namespace

Language ChooseLanguage(const char* nemraLang, const char* lcAll, const char* lcMessages, const char* lang) {
  if (IsSet(nemraLang)) {
    const std::string_view choice(nemraLang);
    if (choice == "ja") return Language::Japanese;
    // Any other value is ignored and the locale variables decide.
    if (choice == "en") return Language::English;
  }
  for (const char* locale : {lcAll, lcMessages, lang}) {
    // The first set variable settles it, even when a later one names another language.
    if (IsSet(locale)) return IsJapaneseLocale(locale) ? Language::Japanese : Language::English;
  }
  return Language::Japanese;
}

Language LanguageFromEnvironment() {
  return ChooseLanguage(std::getenv("NEMRA_LANG"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                        std::getenv("LANG"));
}

}  // namespace nemra
