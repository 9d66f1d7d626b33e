/*
 * Shows the attributes of a title set beside those of one program chain and lets the user step
 * through the chains and pick one. Show is the only place that changes the chain shown, so the
 * lines and the state of the OK button stay in step with it. The image is held by reference and
 * must outlive the dialog.
 */
#include "contents/pgc_inf_dialog.h"

namespace nemra {
namespace {

using ui::ControlKind;
using ui::Notify;

// Geometry in dialog units: the title set's lines on the left, the chain's on the right, the
// buttons below both.
constexpr int kWidth = 320, kHeight = 195;
constexpr int kMargin = 7;
constexpr int kListY = 17, kListH = 150;
constexpr int kTitleSetW = 196;
// The chain list takes the width left over: x = 7 + 196 + 6 = 209, width = 320 - 7 - 209 = 104.
constexpr int kChainX = kMargin + kTitleSetW + 6, kChainW = kWidth - kMargin - kChainX;
constexpr int kButtonY = 174, kButtonH = 14;

}  // namespace

PgcInfDialog::PgcInfDialog(const VtsiImage& image, int chain) : image_(image) {
  caption = "PGC情報";
  width = kWidth;
  height = kHeight;
  Add({.id = kIdTextTitleSet, .kind = ControlKind::Static, .text = "VTSI属性", .rect = {kMargin, 7, 60, 8}});
  Add({.id = kIdTitleSetLines, .kind = ControlKind::ListBox, .rect = {kMargin, kListY, kTitleSetW, kListH}});
  Add({.id = kIdTextChain, .kind = ControlKind::Static, .text = "PGC属性", .rect = {kChainX, 7, 60, 8}});
  Add({.id = kIdChainLines, .kind = ControlKind::ListBox, .rect = {kChainX, kListY, kChainW, kListH}});
  // With a single chain there is nothing to step to, so both step buttons start disabled and stay
  // so.
  const bool several = image.chainCount > 1;
  Add({.id = kIdPrevious,
       .kind = ControlKind::PushButton,
       .text = "前のPGC(&P)",
       .rect = {kMargin, kButtonY, 56, kButtonH},
       .enabled = several});
  Add({.id = kIdNext,
       .kind = ControlKind::PushButton,
       .text = "次のPGC(&N)",
       .rect = {kMargin + 60, kButtonY, 56, kButtonH},
       .enabled = several});
  Add({.id = ui::kIdOk,
       .kind = ControlKind::DefPushButton,
       .text = "PGC選択(&S)",
       .rect = {kWidth - kMargin - 110, kButtonY, 56, kButtonH}});
  Add({.id = ui::kIdCancel,
       .kind = ControlKind::PushButton,
       .text = "ｷｬﾝｾﾙ(&C)",
       .rect = {kWidth - kMargin - 50, kButtonY, 50, kButtonH}});
  Get(kIdTitleSetLines).items = TitleSetLines(image);
  // Comes after the controls are added, because Show looks up the chain list and the OK button.
  Show(chain);

  On(kIdPrevious, Notify::Clicked, [this] {
    // Stops at the first chain instead of wrapping round to the last.
    if (chain_ > 1) Show(chain_ - 1);
  });
  On(kIdNext, Notify::Clicked, [this] {
    if (chain_ < image_.chainCount) Show(chain_ + 1);
  });
  On(ui::kIdOk, Notify::Clicked, [this] {
    // Repeats the test behind the button's enabled state, so chosen_ can only become a readable
    // chain; until then it stays 0.
    if (!ChainReadable(image_, chain_)) return;
    chosen_ = chain_;
    EndDialog(ui::kIdOk);
  });
  On(ui::kIdCancel, Notify::Clicked, [this] { EndDialog(ui::kIdCancel); });
}

void PgcInfDialog::Show(int chain) {
  // Clamps instead of failing: with 4 chains, 0 becomes 1 and 9 becomes 4.
  chain_ = chain < 1 ? 1 : chain > image_.chainCount ? image_.chainCount : chain;
  ui::Control& lines = Get(kIdChainLines);
  lines.items = ChainLines(image_, chain_);
  // A scroll position or selection from the previous chain would mean nothing in the new lines.
  lines.topIndex = 0;
  lines.selection = -1;
  // A chain whose data lies outside the bytes read cannot be taken.
  Get(ui::kIdOk).enabled = ChainReadable(image_, chain_);
}

}  // namespace nemra
