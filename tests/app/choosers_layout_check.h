// Checks a dialog model's layout: every control inside the dialog, no two overlapping, buttons
// 14 units high, and every text wide enough for its characters at about 4 dialog units per
// ASCII or half-width character and 8 per full-width one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ui/dialog.h"

namespace nemra::app::testing {

inline int TextWidthDu(std::string_view text) {
  int width = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? lead : lead & (0x3F >> (n - 1));
    for (size_t k = 1; k < n && i + k < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += n;
    if (cp == U'&') continue;  // a mnemonic marker is not drawn
    width += (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) ? 4 : 8;
  }
  return width;
}

inline void ExpectCleanLayout(const ui::Dialog& d) {
  SCOPED_TRACE(d.caption);
  for (size_t i = 0; i < d.controls.size(); ++i) {
    const ui::Control& c = d.controls[i];
    SCOPED_TRACE(c.text.empty() ? std::to_string(c.id) : c.text);
    EXPECT_GE(c.rect.x, 0);
    EXPECT_GE(c.rect.y, 0);
    EXPECT_LE(c.rect.x + c.rect.w, d.width);
    EXPECT_LE(c.rect.y + c.rect.h, d.height);
    const int textW = TextWidthDu(c.text);
    switch (c.kind) {
      case ui::ControlKind::PushButton:
      case ui::ControlKind::DefPushButton:
        EXPECT_EQ(c.rect.h, 14);
        EXPECT_LE(textW + 8, c.rect.w);
        break;
      case ui::ControlKind::CheckBox:
        EXPECT_LE(textW + 12, c.rect.w);
        break;
      case ui::ControlKind::Static:
        EXPECT_LE(textW, c.rect.w);
        EXPECT_GE(c.rect.h, 8);
        break;
      default:
        break;
    }
    for (size_t j = i + 1; j < d.controls.size(); ++j) {
      const ui::DialogRect& a = c.rect;
      const ui::DialogRect& b = d.controls[j].rect;
      const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << "overlaps control " << d.controls[j].id << " " << d.controls[j].text;
    }
  }
}

}  // namespace nemra::app::testing
