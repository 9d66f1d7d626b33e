/*
 * Lets the user mark which audio and sub-picture streams of a title are kept. The first character
 * of each list line is the mark and the only working state: the constructor sets it from the
 * tables, the buttons overwrite it, and Store reads it back. The tables are therefore untouched
 * until the user confirms, and cancelling needs no undo. The tables are held by reference and must
 * outlive the dialog.
 */
#include "contents/select_ac_dialog.h"

#include <string>
#include <vector>

#include "workspace/contents_tables.h"

namespace nemra {
namespace {

using ui::ControlKind;
using ui::Notify;

// Both marks are one character, so switching replaces position 0 without moving the stream's text.
constexpr char kOn = '*';
constexpr char kOff = ' ';

// Geometry in dialog units: each list with its four buttons to the right, the legend and the
// dialog buttons at the bottom.
constexpr int kWidth = 264, kHeight = 220;
constexpr int kMargin = 7;
constexpr int kListW = 200, kListH = 80;
// The buttons take the width right of the lists: x = 7 + 200 + 6 = 213, width = 264 - 7 - 213 =
// 44.
constexpr int kButtonX = kMargin + kListW + 6, kButtonW = kWidth - kMargin - kButtonX;
constexpr int kButtonH = 14;
constexpr int kAudioY = 7, kSubpY = 103;

// `use` must have an entry for every line. Only the value 1 counts as on; another value is shown
// as off and becomes 0 when the dialog is confirmed.
std::vector<std::string> Marked(const std::vector<std::string>& lines, const uint8_t* use) {
  std::vector<std::string> items;
  for (size_t i = 0; i < lines.size(); ++i) items.push_back((use[i] == 1 ? kOn : kOff) + lines[i]);
  return items;
}

// Rows outside the list and empty lines are skipped, since the mark is written straight into the
// line's first character.
void MarkSelected(ui::Control& list, char mark) {
  for (int row : list.selected)
    if (row >= 0 && static_cast<size_t>(row) < list.items.size() && !list.items[static_cast<size_t>(row)].empty())
      list.items[static_cast<size_t>(row)][0] = mark;
}

// Works on every line whatever is selected, and leaves the selection alone.
void MarkAll(ui::Control& list, char mark) {
  for (std::string& item : list.items)
    if (!item.empty()) item[0] = mark;
}

}  // namespace

SelectAcDialog::SelectAcDialog(ContentsTables& dc, int title, const VtsiImage& image) : dc_(dc), title_(title) {
  caption = "音声／字幕間引き";
  // The controls must exist before Get can fill their lists.
  Layout();
  Get(kIdAudioList).items = Marked(AudioStreamLines(image), dc.DC_A_Use[title]);
  Get(kIdSubpList).items = Marked(SubpStreamLines(image), dc.DC_C_Use[title]);

  struct Buttons {
    int list, on, off, allOn, allOff;
  };
  // Both lists behave alike, so one loop wires each to its own four buttons.
  for (const Buttons& b : {Buttons{kIdAudioList, kIdAudioOn, kIdAudioOff, kIdAudioAllOn, kIdAudioAllOff},
                           Buttons{kIdSubpList, kIdSubpOn, kIdSubpOff, kIdSubpAllOn, kIdSubpAllOff}}) {
    // The handlers run long after this loop has ended, so they capture the list id by value rather
    // than refer to b.
    const int list = b.list;
    On(b.on, Notify::Clicked, [this, list] { MarkSelected(Get(list), kOn); });
    On(b.off, Notify::Clicked, [this, list] { MarkSelected(Get(list), kOff); });
    On(b.allOn, Notify::Clicked, [this, list] { MarkAll(Get(list), kOn); });
    On(b.allOff, Notify::Clicked, [this, list] { MarkAll(Get(list), kOff); });
  }
  On(ui::kIdOk, Notify::Clicked, [this] { Store(); });
  On(ui::kIdCancel, Notify::Clicked, [this] { EndDialog(ui::kIdCancel); });
}

// Places both sections by the same offsets from their top y, so moving a section means changing
// one constant.
void SelectAcDialog::Layout() {
  width = kWidth;
  height = kHeight;
  struct Section {
    int y, label, list, on, off, allOn, allOff;
    const char* text;
  };
  for (const Section& s :
       {Section{kAudioY, kIdTextAudio, kIdAudioList, kIdAudioOn, kIdAudioOff, kIdAudioAllOn, kIdAudioAllOff, "音声"},
        Section{kSubpY, kIdTextSubp, kIdSubpList, kIdSubpOn, kIdSubpOff, kIdSubpAllOn, kIdSubpAllOff, "字幕"}}) {
    Add({.id = s.label, .kind = ControlKind::Static, .text = s.text, .rect = {kMargin, s.y, 40, 8}});
    Add({.id = s.list, .kind = ControlKind::ListBox, .rect = {kMargin, s.y + 10, kListW, kListH}, .multiSelect = true});
    Add({.id = s.on, .kind = ControlKind::PushButton, .text = "ON", .rect = {kButtonX, s.y + 10, kButtonW, kButtonH}});
    // Buttons follow every 18 units, 14 high with a gap of 4.
    Add({.id = s.off,
         .kind = ControlKind::PushButton,
         .text = "OFF",
         .rect = {kButtonX, s.y + 28, kButtonW, kButtonH}});
    Add({.id = s.allOn,
         .kind = ControlKind::PushButton,
         .text = "ALL ON",
         .rect = {kButtonX, s.y + 46, kButtonW, kButtonH}});
    Add({.id = s.allOff,
         .kind = ControlKind::PushButton,
         .text = "ALL OFF",
         .rect = {kButtonX, s.y + 64, kButtonW, kButtonH}});
  }
  // 220 - 7 - 14 = 199, just below the sub-picture list, which ends at 103 + 10 + 80 = 193.
  const int bottom = kHeight - kMargin - kButtonH;
  Add({.id = kIdTextMark, .kind = ControlKind::Static, .text = "* : 有効", .rect = {kMargin, bottom + 3, 40, 8}});
  Add({.id = ui::kIdOk,
       .kind = ControlKind::DefPushButton,
       .text = "設定(&S)",
       .rect = {kWidth - kMargin - 104, bottom, 50, kButtonH}});
  Add({.id = ui::kIdCancel,
       .kind = ControlKind::PushButton,
       .text = "ｷｬﾝｾﾙ(&C)",
       .rect = {kWidth - kMargin - 50, bottom, 50, kButtonH}});
}

// Writes 1 or 0 for each listed stream. Table entries beyond the end of a list keep their values,
// as the dialog showed no line for them.
void SelectAcDialog::Store() {
  const std::vector<std::string>& audio = Get(kIdAudioList).items;
  const std::vector<std::string>& subp = Get(kIdSubpList).items;
  // The lists hold at most the 8 and 32 streams the tables have room for.
  for (size_t i = 0; i < audio.size() && i < sizeof dc_.DC_A_Use[0]; ++i)
    dc_.DC_A_Use[title_][i] = audio[i][0] == kOn ? 1 : 0;
  // The entries are single bytes, so sizeof of one title's row is also its number of entries.
  for (size_t j = 0; j < subp.size() && j < sizeof dc_.DC_C_Use[0]; ++j)
    dc_.DC_C_Use[title_][j] = subp[j][0] == kOn ? 1 : 0;
  EndDialog(ui::kIdOk);
}

}  // namespace nemra
