/*
 * Asks for a whole number of seconds and hands it back through a reference to the caller's own
 * variable. The constructor builds the controls and fills the edit from that variable; Execute
 * parses the edit and writes the variable just before ending with kIdOk. Cancelling leaves it
 * unchanged. The variable must outlive the dialog.
 */
#include "contents/chapter_interval_dialog.h"

#include <string>

#include "platform/strings.h"
#include "ui/host.h"

namespace nemra {
namespace {

using ui::Control;
using ui::ControlKind;

// The limits are spelled out here and in the range text of the dialog; both must follow
// kMinSeconds and kMaxSeconds.
constexpr char kMsgRange[] = "30～600の値を設定してください.";

}  // namespace

// Layout in dialog units: 4 across and 8 down are one character of the system font, a
// half-width character about 4 units wide and a full-width one about 8.
ChapterIntervalDialog::ChapterIntervalDialog(ui::Host& host, int32_t& interval) : host_(host), interval_(interval) {
  caption = "ﾁｬﾌﾟﾀｰを一定時間間隔に設定";
  width = 160;
  height = 88;
  Add({.id = kIdTextIntro,
       .kind = ControlKind::Static,
       .text = "ﾁｬﾌﾟﾀｰを一定時間間隔に設定します.",
       .rect = {7, 7, 140, 8}});
  Add({.id = kIdTextWarning,
       .kind = ControlKind::Static,
       .text = "(現在のチャプター設定は失われます)",
       .rect = {7, 18, 146, 8}});
  Add({.id = kIdTextLabel, .kind = ControlKind::Static, .text = "ﾁｬﾌﾟﾀｰ間隔：", .rect = {7, 36, 52, 8}});
  Add({.id = kIdInterval, .kind = ControlKind::Edit, .text = std::to_string(interval), .rect = {60, 34, 32, 12}});
  Add({.id = kIdTextUnit, .kind = ControlKind::Static, .text = "秒", .rect = {95, 36, 12, 8}});
  Add({.id = kIdTextRange, .kind = ControlKind::Static, .text = "(有効値：30～600秒)", .rect = {7, 51, 84, 8}});
  Add({.id = ui::kIdOk, .kind = ControlKind::DefPushButton, .text = "実行(&S)", .rect = {24, 66, 50, 14}});
  Add({.id = ui::kIdCancel, .kind = ControlKind::PushButton, .text = "ｷｬﾝｾﾙ(&C)", .rect = {86, 66, 50, 14}});
  On(ui::kIdOk, ui::Notify::Clicked, [this] { Execute(); });
  On(ui::kIdCancel, ui::Notify::Clicked, [this] { EndDialog(ui::kIdCancel); });
}

void ChapterIntervalDialog::Execute() {
  // The range test runs on the 64-bit value, before the narrowing: 30 and 600 pass, 29 and 601
  // keep the dialog open.
  const int64_t value = LeadingNumber(Get(kIdInterval).text);
  if (value < kMinSeconds || value > kMaxSeconds) {
    ui::ShowError(host_, kMsgRange);
    return;
  }
  interval_ = static_cast<int32_t>(value);
  EndDialog(ui::kIdOk);
}

}  // namespace nemra
