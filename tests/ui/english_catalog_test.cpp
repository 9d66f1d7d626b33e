// The English catalog against the program's sources: every Japanese text of src/ has an
// English entry, every entry is still used, and each English format converts as its id does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ui/translate.h"

namespace nemra {
namespace {

constexpr char kHowToFix[] =
    "Add each text to po/en.po as a msgid (the Japanese text exactly as in the source, with its "
    "C escapes) with its English msgstr; for a format string keep the same %-conversions in the "
    "same order, and mark it '#, c-format'.";

// Turns source spelling into the characters the catalog's ids hold. Besides \n and \t an escaped
// character stands for itself, which suits \" and \\; a lone backslash at the end is kept.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

// The string literals of one C++ source, adjacent ones joined as the compiler joins them;
// comments and character literals skipped.
std::vector<std::string> Literals(const std::string& text) {
  std::vector<std::string> out;
  // The literal being joined, still in source spelling. Optional, so that an empty literal differs
  // from having none pending.
  std::optional<std::string> current;
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "//") == 0) {
      // Stops on the newline, not past it. Comments leave current alone, so literals with a
      // comment between them are still joined.
      i = text.find('\n', i);
      if (i == std::string::npos) break;
      continue;
    }
    if (text.compare(i, 2, "/*") == 0) {
      const size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 2;
      continue;
    }
    const char c = text[i];
    // A quote after a letter or digit is taken as a digit separator, as in 1'000, not as the start
    // of a character literal.
    if (c == '\'' && !(i > 0 && std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
      // Skipping the whole literal matters for '"', whose quote would otherwise open a string. A
      // backslash takes the next character with it, so '\'' ends at the right place.
      size_t j = i + 1;
      while (j < text.size() && text[j] != '\'') j += text[j] == '\\' ? 2 : 1;
      i = j + 1;
      continue;
    }
    if (c == '"') {
      size_t j = i + 1;
      while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
      current = current.value_or("") + text.substr(i + 1, j - i - 1);
      i = j + 1;
      continue;
    }
    // Anything but white space, such as a comma or parenthesis, ends the run of adjacent literals.
    if (!std::isspace(static_cast<unsigned char>(c)) && current) {
      out.push_back(Unescape(*current));
      current.reset();
    }
    ++i;
  }
  if (current) out.push_back(Unescape(*current));
  return out;
}

// A text of the program: non-ASCII outside quoted names. An English text that names a Japanese
// label in quotes (the CLI's help) stays English.
bool IsJapaneseText(const std::string& literal) {
  // Works on unescaped text, where \" has become a plain quote. The cast is needed because char
  // may be signed, and then no byte would compare as 0x80 or more.
  bool quoted = false;
  for (char c : literal) {
    if (c == '"') quoted = !quoted;
    if (!quoted && static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// Both directions of the catalog check use this one scan, so they agree on what counts as a text.
// A text found in several files is listed once, under the first file the directory walk reaches.
std::map<std::string, std::string> SourceTexts() {
  std::map<std::string, std::string> texts;  // text -> first file holding it
  for (const auto& entry : std::filesystem::recursive_directory_iterator(NEMRA_SOURCE_DIR)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    for (const std::string& literal : Literals(buffer.str())) {
      if (IsJapaneseText(literal)) texts.emplace(literal, entry.path().lexically_relative(NEMRA_SOURCE_DIR).string());
    }
  }
  return texts;
}

// The printf conversions of a format, in order ("%02d", "%s", ...); "%%" is none.
std::vector<std::string> Conversions(const std::string& format) {
  std::vector<std::string> out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // Runs over flags, width, precision and length up to the conversion letter, which is kept: in
    // "%03lld" it passes 0, 3, l and l and stops at d.
    size_t j = i + 1;
    if (j < format.size() && format[j] == '%') {
      i = j;
      continue;
    }
    while (j < format.size() && std::string_view("0123456789.-+ #lhzjt").find(format[j]) != std::string_view::npos) ++j;
    out.push_back(format.substr(i, j - i + 1));
    i = j;
  }
  return out;
}

TEST(EnglishCatalog, CoversEveryJapaneseTextOfTheProgram) {
  const MoCatalog& catalog = ui::EnglishCatalog();
  // Fails early with the real cause, where an empty catalog would otherwise report each text as
  // missing. The tests that loop over the catalog would pass on an empty one.
  ASSERT_FALSE(catalog.empty()) << "the built-in catalog did not parse";
  std::string missing;
  for (const auto& [text, file] : SourceTexts()) {
    // Gathers all gaps before failing, so one run shows everything to translate.
    if (!catalog.contains(text)) missing += "\n  " + file + ": \"" + text + "\"";
  }
  EXPECT_TRUE(missing.empty()) << "Texts with no English translation:" << missing << "\n" << kHowToFix;
}

// The reverse check: rewording a Japanese text in the source leaves its old id behind, and that
// shows up here while the new wording fails the test above.
TEST(EnglishCatalog, HoldsNoEntryTheProgramNoLongerUses) {
  const std::map<std::string, std::string> texts = SourceTexts();
  std::string stale;
  for (const auto& [id, english] : ui::EnglishCatalog()) {
    if (!texts.contains(id)) stale += "\n  \"" + id + "\"";
  }
  EXPECT_TRUE(stale.empty()) << "po/en.po entries no text of src/ uses (remove them, or correct the msgid):" << stale;
}

// A translated format receives the arguments meant for its id, so a changed or swapped conversion
// would make printf read an argument as the wrong type. The comparison is textual: "%d" for "%02d"
// fails too.
TEST(EnglishCatalog, EachEnglishFormatHasTheConversionsOfItsId) {
  for (const auto& [id, english] : ui::EnglishCatalog()) {
    EXPECT_EQ(Conversions(english), Conversions(id)) << "\"" << id << "\" -> \"" << english << "\"";
  }
}

TEST(EnglishCatalog, ConversionsAreFoundInOrder) {
  EXPECT_EQ(Conversions("ｻｲｽﾞ: %lld.%03lld GB 100%%"), (std::vector<std::string>{"%lld", "%03lld"}));
  EXPECT_NE(Conversions("%s %d"), Conversions("%d %s"));
}

TEST(EnglishCatalog, SourceScanJoinsLiteralsAndSkipsComments) {
  // The comma after the second literal ends the first joined text. The quoted words inside the two
  // comments must not appear, and the escaped quotes must not end the last literal.
  const auto lits = Literals("// \"コメント\"\nf(\"あ\" \"い\\n\", 'x', /* \"う\" */ \"英語 \\\"ok\\\"\");");
  EXPECT_EQ(lits, (std::vector<std::string>{"あい\n", "英語 \"ok\""}));
  EXPECT_FALSE(IsJapaneseText("Exit status 0 when \"正常終了しました.\" was shown"));
  EXPECT_TRUE(IsJapaneseText("インターリーブを検出しました. \"X\"表示が該当個所です."));
}

}  // namespace
}  // namespace nemra
