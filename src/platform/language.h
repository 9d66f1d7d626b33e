// The language of the program's texts, chosen from the environment.
#pragma once

namespace nemra {

enum class Language { Japanese, English };

// NEMRA_LANG "ja" or "en" when set to one of them; otherwise the first set of LC_ALL,
// LC_MESSAGES and LANG: Japanese for a "ja" locale, C, POSIX or none, English for any other.
// Null stands for an unset variable. Needs no generated locale: only the names are read.
Language ChooseLanguage(const char* nemraLang, const char* lcAll, const char* lcMessages, const char* lang);
Language LanguageFromEnvironment();

}  // namespace nemra
