/*
 * Checks how the display language is picked from environment values, how a binary message catalog
 * is decoded, and how a text is looked up under a given language. The catalog tests read no file:
 * MoImage builds a small valid image in memory, which is then byte-swapped, overwritten or cut
 * short before ParseMoCatalog sees it. The language choice takes its values as arguments, so no
 * test has to change the environment.
 */
#include "platform/language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/mo_catalog.h"
#include "ui/translate.h"

namespace nemra {
namespace {

// Null and empty both count as unset. Among the locale variables the first one set decides alone:
// LC_MESSAGES=C gives Japanese even with LANG=en_US. NEMRA_LANG differs, since an unknown value
// there is passed over.
TEST(Language, ChosenFromNemraLangThenTheLocaleVariables) {
  struct Case {
    const char* nemraLang;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, Language::Japanese},
      {"", "", "", "", Language::Japanese},
      {nullptr, nullptr, nullptr, "C", Language::Japanese},
      {nullptr, nullptr, nullptr, "POSIX", Language::Japanese},
      {nullptr, nullptr, nullptr, "C.UTF-8", Language::Japanese},
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
      {nullptr, nullptr, nullptr, "ja", Language::Japanese},
      {nullptr, nullptr, nullptr, "en_US", Language::English},
      {nullptr, nullptr, nullptr, "fr_FR", Language::English},
      {nullptr, nullptr, nullptr, "jam_JM", Language::English},                   // not Japanese though it starts "ja"
      {nullptr, "fr_FR.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::English},  // LC_ALL first
      {nullptr, "", "en_US", "ja_JP.UTF-8", Language::English},                   // then LC_MESSAGES
      {nullptr, nullptr, "ja_JP.UTF-8", "en_US", Language::Japanese},
      {nullptr, nullptr, "C", "en_US", Language::Japanese},
      {"en", nullptr, nullptr, nullptr, Language::English},
      {"en", "ja_JP.UTF-8", nullptr, nullptr, Language::English},  // NEMRA_LANG over the locale
      {"ja", "en_US", "en_US", "en_US", Language::Japanese},
      {"de", nullptr, nullptr, "en_US", Language::English},  // an unknown choice falls to the locale
      {"de", nullptr, nullptr, nullptr, Language::Japanese},
  };
  for (const Case& c : cases) {
    // std::string cannot be built from a null pointer, and a failure should tell unset from empty.
    auto show = [](const char* v) { return v == nullptr ? std::string("(unset)") : '"' + std::string(v) + '"'; };
    EXPECT_EQ(ChooseLanguage(c.nemraLang, c.lcAll, c.lcMessages, c.lang), c.expected)
        << "NEMRA_LANG=" << show(c.nemraLang) << " LC_ALL=" << show(c.lcAll) << " LC_MESSAGES=" << show(c.lcMessages)
        << " LANG=" << show(c.lang);
  }
}

// A little-endian .mo image of the given pairs, laid out as msgfmt lays it out.
std::vector<uint8_t> MoImage(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<uint8_t> image;
  auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) image.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const auto n = static_cast<uint32_t>(entries.size());
  const uint32_t originals = 28;
  // A table row is two words, length and offset. With three entries the tables start at 28 and 52,
  // and the strings at 76.
  const uint32_t translations = originals + 8 * n;
  uint32_t text = translations + 8 * n;
  word(0x950412de);
  word(0);
  word(n);
  word(originals);
  word(translations);
  word(0);
  word(text);
  std::string strings;
  // The first pass fills the originals table, the second the translations table, in the order the
  // header offsets promise. The text is only collected meanwhile, so the size of strings before
  // each append is that string's distance from the start of the text area.
  for (int side = 0; side < 2; ++side) {
    for (const auto& [id, str] : entries) {
      const std::string& s = side == 0 ? id : str;
      // The length leaves out the closing NUL: "Confirm" is stored as 7 but takes 8 bytes.
      word(static_cast<uint32_t>(s.size()));
      word(text + static_cast<uint32_t>(strings.size()));
      strings += s;
      strings += '\0';
    }
  }
  image.insert(image.end(), strings.begin(), strings.end());
  return image;
}

// Overwrites four bytes in place, so the image keeps its size; at + 3 must lie inside it.
void PutWord(std::vector<uint8_t>& image, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(MoCatalog, ReadsEntriesOfEitherByteOrderAndSkipsTheHeader) {
  const std::vector<uint8_t> image =
      MoImage({{"", "Content-Type: text/plain\n"}, {"確認", "Confirm"}, {"情報", "Info"}});
  const auto catalog = ParseMoCatalog(image);
  ASSERT_TRUE(catalog.has_value());
  EXPECT_EQ(catalog->size(), 2u);
  EXPECT_EQ(catalog->at("確認"), "Confirm");

  std::vector<uint8_t> swapped = image;  // the same catalog written big-endian
  // Only the header and the two tables consist of words, 28 + 48 = 76 bytes here. The text behind
  // them has no byte order and must stay untouched.
  for (size_t at = 0; at < 28 + 2 * 8 * 3; at += 4) std::reverse(swapped.begin() + at, swapped.begin() + at + 4);
  const auto big = ParseMoCatalog(swapped);
  ASSERT_TRUE(big.has_value());
  EXPECT_EQ(*big, *catalog);
}

TEST(MoCatalog, RefusesDamagedImages) {
  const std::vector<uint8_t> good = MoImage({{"確認", "Confirm"}, {"情報", "Info"}});
  // Shows that the undamaged image is accepted, so a refusal below comes from the damage alone.
  ASSERT_TRUE(ParseMoCatalog(good).has_value());
  struct Damage {
    const char* what;
    size_t at;
    uint32_t value;
  };
  // With two entries the tables start at 28 and 44 and the text at 60. The huge values also catch
  // sums done in 32 bits: length 0xfffffff0 at offset 60 would wrap to 44 and seem to fit.
  const Damage damages[] = {
      {"bad magic", 0, 0x12345678},
      {"newer major revision", 4, 0x00020000},
      {"count past the image", 8, 0x10000000},
      {"originals table past the image", 12, 0xfffffff0},
      {"translations table past the image", 16, 0xfffffff0},
      {"string offset past the image", 28 + 4, 0xffffffff},
      {"string length past the image", 28, 0xfffffff0},
      {"string length over its NUL", 28 + 16, 5},  // "Confirm" is 7 bytes: no NUL after 5
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> bad = good;
    PutWord(bad, d.at, d.value);
    EXPECT_FALSE(ParseMoCatalog(bad).has_value()) << d.what;
  }
  // 27 is one byte short of the header; the last size drops just the NUL that ends "Info".
  for (size_t size : {size_t{0}, size_t{27}, good.size() - 1}) {  // truncated
    EXPECT_FALSE(ParseMoCatalog(std::span(good.data(), size)).has_value()) << size;
  }
}

TEST(Translate, PassesJapaneseThroughAndLooksUpEnglish) {
  {
    ui::ScopedLanguage ja(Language::Japanese);
    EXPECT_STREQ(ui::Translate("確認"), "確認");
    EXPECT_EQ(ui::Translate(std::string("エラー")), "エラー");
  }
  ui::ScopedLanguage en(Language::English);
  EXPECT_STREQ(ui::Translate("確認"), "Confirm");
  EXPECT_EQ(ui::Translate(std::string("エラー")), "Error");
  // A text with no translation comes back as it was given.
  EXPECT_EQ(ui::Translate(std::string("no such text")), "no such text");
}

}  // namespace
}  // namespace nemra
