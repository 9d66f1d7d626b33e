// The interval dialog: its controls, its layout and the range check of "実行(&S)".
#include "contents/chapter_interval_dialog.h"

#include <gtest/gtest.h>

#include <string_view>

#include "ui/headless_host.h"

namespace nemra {
namespace {

// Width in dialog units the text needs: 4 for a half-width character (ASCII, half-width
// katakana), 8 for a full-width one; the '&' of a mnemonic takes no room.
int TextUnits(std::string_view text) {
  int units = 0;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The first byte of a UTF-8 sequence tells its length.
    const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // Keeps the payload bits of the first byte; for three bytes the mask is 0xFF >> 4 = 0x0F. EF
    // BE 81 becomes U+FF81, a half-width katakana.
    char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
    // The second condition keeps a sequence cut off at the end of the text from being read past
    // it.
    for (size_t k = 1; k < len && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    // "実行(&S)" needs 8 + 8 + 4 + 0 + 4 + 4 = 28 units.
    if (c != '&') units += (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) ? 4 : 8;
    i += len;
  }
  return units;
}

// Rectangles that only touch don't overlap: one from x 0 with width 10 and one starting at x 10
// are apart.
bool Overlap(const ui::DialogRect& a, const ui::DialogRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(ChapterIntervalDialog, ControlsAndLayout) {
  ui::HeadlessHost host;
  int32_t interval = 180;
  ChapterIntervalDialog d(host, interval);
  EXPECT_EQ(ChapterIntervalDialog::kResourceId, 17);
  EXPECT_EQ(d.caption, "ﾁｬﾌﾟﾀｰを一定時間間隔に設定");
  EXPECT_TRUE(d.greyBackground);
  EXPECT_EQ(d.Get(ChapterIntervalDialog::kIdInterval).kind, ui::ControlKind::Edit);
  EXPECT_EQ(d.Get(ChapterIntervalDialog::kIdInterval).text, "180");
  EXPECT_EQ(d.Get(ui::kIdOk).text, "実行(&S)");
  EXPECT_EQ(d.Get(ui::kIdOk).kind, ui::ControlKind::DefPushButton);
  EXPECT_EQ(d.Get(ui::kIdCancel).text, "ｷｬﾝｾﾙ(&C)");
  // Collected in the order of the controls, so the comparison fixes that order as well as the
  // texts.
  std::vector<std::string> statics;
  for (const ui::Control& c : d.controls)
    if (c.kind == ui::ControlKind::Static) statics.push_back(c.text);
  EXPECT_EQ(statics,
            (std::vector<std::string>{"ﾁｬﾌﾟﾀｰを一定時間間隔に設定します.", "(現在のチャプター設定は失われます)",
                                      "ﾁｬﾌﾟﾀｰ間隔：", "秒", "(有効値：30～600秒)"}));

  for (size_t i = 0; i < d.controls.size(); ++i) {
    const ui::Control& c = d.controls[i];
    EXPECT_GE(c.rect.x, 0) << c.text;
    EXPECT_GE(c.rect.y, 0) << c.text;
    EXPECT_LE(c.rect.x + c.rect.w, d.width) << c.text;
    EXPECT_LE(c.rect.y + c.rect.h, d.height) << c.text;
    const int padding = c.kind == ui::ControlKind::Static ? 0 : 8;  // button and edit frames
    // The button "実行(&S)" must be at least 28 + 8 = 36 units wide.
    EXPECT_LE(TextUnits(c.text) + padding, c.rect.w) << c.text;
    // Eight vertical dialog units are the height of one line of text.
    EXPECT_GE(c.rect.h, 8) << c.text;
    // Starting at i + 1 compares each pair once and no control with itself.
    for (size_t j = i + 1; j < d.controls.size(); ++j)
      EXPECT_FALSE(Overlap(c.rect, d.controls[j].rect)) << c.text << " / " << d.controls[j].text;
  }
  EXPECT_EQ(ui::DialogUnitsToPxX(d.width), 240);
}

// Both limits are included, and the number is read up to the first character that isn't a digit,
// so "90s" counts as 90. The 14-digit text must be refused, not wrapped into the range.
TEST(ChapterIntervalDialog, AcceptsOnly30To600) {
  struct Case {
    const char* text;
    bool accepted;
    // Compared only when the text is accepted.
    int32_t value;
  } cases[] = {
      {"30", true, 30},  {"600", true, 600}, {" 45", true, 45}, {"90s", true, 90}, {"29", false, 0},
      {"601", false, 0}, {"", false, 0},     {"abc", false, 0}, {"-30", false, 0}, {"99999999999999", false, 0},
  };
  for (const Case& c : cases) {
    ui::HeadlessHost host;
    int32_t interval = 180;
    ChapterIntervalDialog d(host, interval);
    d.Get(ChapterIntervalDialog::kIdInterval).text = c.text;
    d.Dispatch(ui::kIdOk, ui::Notify::Clicked);
    EXPECT_EQ(d.Ended(), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(d.Result(), ui::kIdOk);
      EXPECT_EQ(interval, c.value) << c.text;
      EXPECT_TRUE(host.messages.empty());
    } else {
      // After a refusal the dialog stays open and the caller's value is untouched, so the entry
      // can be corrected.
      EXPECT_EQ(interval, 180) << c.text;
      ASSERT_EQ(host.messages.size(), 1u) << c.text;
      EXPECT_EQ(host.messages[0].text, "30～600の値を設定してください.");
      EXPECT_EQ(host.messages[0].caption, "エラー");
    }
  }
  ui::HeadlessHost host;
  int32_t interval = 200;
  ChapterIntervalDialog d(host, interval);
  // 40 would be accepted by the OK button, so an interval still at 200 shows that cancelling
  // discards a valid entry too.
  d.Get(ChapterIntervalDialog::kIdInterval).text = "40";
  d.Dispatch(ui::kIdCancel, ui::Notify::Clicked);
  EXPECT_TRUE(d.Ended());
  EXPECT_EQ(d.Result(), ui::kIdCancel);
  EXPECT_EQ(interval, 200);
}

}  // namespace
}  // namespace nemra
