/*
 * Lets the user choose a cut range over the input files taken as one run of sectors, with a
 * picture for each end. SetUp builds the decoder's file set when the dialog opens, and the later
 * moves depend on it. A move looks for a VOBU from the wanted sector, stores its position in
 * sector_ and decodes its picture into the pane's bitmap. The range travels through the session's
 * settings: SetUp reads it and Confirm alone writes it back, so cancelling leaves the stored range
 * as it was.
 */
#include "dvdvr/trim_dialog.h"

#include <algorithm>
#include <string>

#include "preview/decode_picture_at.h"
#include "preview/input_file_set.h"
#include "ui/translate.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using ui::ControlKind;
using ui::Notify;
using D = TrimDialog;

constexpr char kCaption[] = "切り出し範囲指定";
constexpr char kMarker[] = "◆";
constexpr int kPageStep = 10;

// Geometry in pixels: the panes must be the decoder's picture to the pixel.
constexpr int kWidth = 2 * D::kPaneWidth;
constexpr int kMargin = 8;
constexpr int kButtonH = 24;
// The rows are placed one from another, so a changed height moves what lies below it and the
// dialog's own height.
constexpr int kSelectRowY = D::kPaneHeight + 8;
constexpr int kScrollY = kSelectRowY + kButtonH + 10;
constexpr int kStepRowY = kScrollY + 28;
constexpr int kOkRowY = kStepRowY + kButtonH + 12;
constexpr int kHeight = kOkRowY + kButtonH + 8;
constexpr int kStepW = 48;

std::string SectorLabel(const char* name, int32_t sector) {
  return ui::Translate(name) + std::to_string(static_cast<uint32_t>(sector));
}

}  // namespace

bool PickCutRange(Session& session, ui::Host& host) {
  TrimDialog dialog(session, host);
  return host.RunModal(dialog) == ui::kIdOk;
}

TrimDialog::TrimDialog(Session& session, ui::Host& host) : session_(session), host_(host) {
  caption = kCaption;
  pixelUnits = true;
  for (ui::Bitmap& bitmap : bitmap_) bitmap.Resize(kPaneWidth, kPaneHeight);
  Layout();

  On(kIdSelectStart, Notify::Clicked, [this] { Select(0); });
  On(kIdSelectEnd, Notify::Clicked, [this] { Select(1); });
  static constexpr std::pair<int, int> kSteps[] = {{kIdBack20, -20}, {kIdBack5, -5},   {kIdBack1, -1},
                                                   {kIdForward1, 1}, {kIdForward5, 5}, {kIdForward20, 20}};
  for (const auto& [id, steps] : kSteps) On(id, Notify::Clicked, [this, n = steps] { Step(n); });
  On(kIdScroll, Notify::Scroll, [this] { Scroll(); });
  On(kIdWholeRange, Notify::Clicked, [this] { WholeRange(); });
  On(ui::kIdOk, Notify::Clicked, [this] { Confirm(); });
  On(ui::kIdCancel, Notify::Clicked, [this] { EndDialog(ui::kIdCancel); });
  onInit = [this] { SetUp(); };
}

void TrimDialog::Layout() {
  width = kWidth;
  height = kHeight;
  auto button = [this](int id, const char* text, ui::DialogRect r, ControlKind kind = ControlKind::PushButton) {
    Add({.id = id, .kind = kind, .text = text, .rect = r});
  };
  auto text = [this](int id, ui::DialogRect r) { Add({.id = id, .kind = ControlKind::Static, .rect = r}); };

  // The pane controls keep pointers to bitmap_, so the dialog object must stay in place while it
  // is shown.
  Add({.id = kIdStartPane,
       .kind = ControlKind::BitmapPane,
       .rect = {0, 0, kPaneWidth, kPaneHeight},
       .bitmap = &bitmap_[0]});
  Add({.id = kIdEndPane,
       .kind = ControlKind::BitmapPane,
       .rect = {kPaneWidth, 0, kPaneWidth, kPaneHeight},
       .bitmap = &bitmap_[1]});
  for (int pane = 0; pane < 2; ++pane) {
    const int x = pane * kPaneWidth + kMargin;
    text(pane == 0 ? kIdStartMarker : kIdEndMarker, {x, kSelectRowY, 16, kButtonH});
    button(pane == 0 ? kIdSelectStart : kIdSelectEnd, pane == 0 ? "開始位置" : "終了位置",
           {x + 20, kSelectRowY, 84, kButtonH});
    text(pane == 0 ? kIdStartLabel : kIdEndLabel, {x + 116, kSelectRowY, 200, kButtonH});
  }
  Add({.id = kIdScroll,
       .kind = ControlKind::ScrollBar,
       .rect = {kMargin, kScrollY, kWidth - 2 * kMargin, 18},
       .scrollMin = 0,
       .scrollMax = kScrollMax});
  const int right = kWidth - kMargin;
  button(kIdBack20, "-20", {kMargin, kStepRowY, kStepW, kButtonH});
  button(kIdBack5, "-5", {kMargin + kStepW + 4, kStepRowY, kStepW, kButtonH});
  button(kIdBack1, "-1", {kMargin + 2 * (kStepW + 4), kStepRowY, kStepW, kButtonH});
  button(kIdWholeRange, "全範囲(&A)", {kWidth / 2 - 50, kStepRowY, 100, kButtonH});
  button(kIdForward1, "+1", {right - 3 * kStepW - 8, kStepRowY, kStepW, kButtonH});
  button(kIdForward5, "+5", {right - 2 * kStepW - 4, kStepRowY, kStepW, kButtonH});
  button(kIdForward20, "+20", {right - kStepW, kStepRowY, kStepW, kButtonH});
  button(ui::kIdOk, "設定(&S)", {right - 2 * 84 - 8, kOkRowY, 84, kButtonH}, ControlKind::DefPushButton);
  button(ui::kIdCancel, "ｷｬﾝｾﾙ(&C)", {right - 84, kOkRowY, 84, kButtonH});
}

int32_t TrimDialog::TotalSectors() const { return PreviewDecoder(session_).fileSet.totalSectors; }

void TrimDialog::SetUp() {
  selected_ = 0;
  const SettingsRecord& st = session_.settings();
  InputFileSet& set = PreviewDecoder(session_).fileSet;
  BuildInputFileSet(set, FieldText(st.ST_VroInput), st.ST_Following == 1);
  // Stays 0 for an empty set, so the clamps below have a valid range.
  const int32_t last = std::max(0, set.totalSectors - 1);
  // The stored range may be reversed or come from longer input: 900 and 100 with 500 sectors
  // become 100 and 499.
  sector_[0] = std::clamp(std::min(st.ST_CutStart, st.ST_CutEnd), 0, last);
  sector_[1] = std::clamp(std::max(st.ST_CutStart, st.ST_CutEnd), 0, last);
  // A set of files too short to hold a sector has nothing to pick from either.
  const bool usable = set.fileCount > 0 && set.totalSectors > 0;
  if (usable) {
    PositionAndShow(0, sector_[0]);
    PositionAndShow(1, sector_[1]);
  }
  ShowMarkersAndLabels();
  SetThumb(sector_[selected_]);
  // With only Cancel left, Confirm cannot replace the stored range by zeros.
  if (!usable)
    for (ui::Control& c : controls)
      if (c.id != ui::kIdCancel) c.enabled = false;
}

// Both pictures stay as they are; only the marker and the thumb change over to the other pane.
void TrimDialog::Select(int pane) {
  selected_ = pane;
  ShowMarkersAndLabels();
  SetThumb(sector_[pane]);
}

// Walks one VOBU at a time and decodes at most once, at the end, so +20 shows the last picture
// reached and none in between. sector refers to the selected pane's entry and advances during the
// walk; last tells whether at holds a position that can be shown.
void TrimDialog::Step(int steps) {
  DecoderContext& ctx = PreviewDecoder(session_);
  int32_t& sector = sector_[selected_];
  PanePosition at;
  PositionResult last = PositionResult::kCannotRead;
  if (steps < 0) {
    // Nothing in front: the first VOBU of the set. An unreadable window counts as a step.
    for (int i = 0; i < -steps; ++i) {
      last = PositionPrevious(ctx, sector, at);
      if (last == PositionResult::kNoNavPack) {
        last = PositionAtOrAfter(ctx, 0, at);
        if (last == PositionResult::kOk) sector = at.sector;
        break;
      }
      if (last == PositionResult::kOk) sector = at.sector;
    }
  } else {
    // Nothing behind: the pane stays on its VOBU.
    for (int i = 0; i < steps; ++i) {
      last = PositionNext(ctx, sector, at);
      if (last != PositionResult::kOk) {
        // Looks the pane's own VOBU up again, so that at describes it and not the failed search.
        last = PositionAtOrAfter(ctx, sector, at);
        if (last == PositionResult::kOk) sector = at.sector;
        break;
      }
      sector = at.sector;
    }
  }
  if (last == PositionResult::kOk) Show(selected_, at);
  SetThumb(sector);
}

void TrimDialog::Scroll() {
  ui::Control& bar = Get(kIdScroll);
  // Only Track uses the position the bar reports; line and page moves start from thumb_, the last
  // position set here.
  int p = bar.scrollPos;
  switch (bar.scrollRequest) {
    case ui::ScrollRequest::LineLeft:
    case ui::ScrollRequest::ToStart:
      p = thumb_ > bar.scrollMin ? thumb_ - 1 : thumb_;
      break;
    case ui::ScrollRequest::LineRight:
    case ui::ScrollRequest::ToEnd:
      p = thumb_ < bar.scrollMax ? thumb_ + 1 : thumb_;
      break;
    case ui::ScrollRequest::PageLeft:
      // A page that would reach or pass the end is not taken: with a minimum of 0, 11 goes to 1
      // but 10 stays.
      p = thumb_ - kPageStep > bar.scrollMin ? thumb_ - kPageStep : thumb_;
      break;
    case ui::ScrollRequest::PageRight:
      p = thumb_ + kPageStep < bar.scrollMax ? thumb_ + kPageStep : thumb_;
      break;
    case ui::ScrollRequest::Track:
      p = std::clamp(p, bar.scrollMin, bar.scrollMax);
      break;
  }
  thumb_ = p;
  bar.scrollPos = p;
  const int64_t total = TotalSectors();
  // 64-bit because position times sector count can exceed 32 bits. At the right end the result
  // equals total, one past the last sector, hence the clamp below.
  const int64_t sector = int64_t{p} * total / (bar.scrollMax - bar.scrollMin);
  // The thumb is not recomputed from the VOBU found, so the bar stays where the user put it.
  PositionAndShow(selected_, static_cast<int32_t>(std::clamp<int64_t>(sector, 0, std::max<int64_t>(0, total - 1))));
}

void TrimDialog::WholeRange() {
  const int32_t total = TotalSectors();
  // Set before positioning, so a pane whose search fails still carries its limit.
  sector_[0] = 0;
  sector_[1] = std::max(0, total - 1);
  selected_ = 0;
  PositionAndShow(0, 0);
  PositionAndShow(1, sector_[1]);
  ShowMarkersAndLabels();
  SetThumb(sector_[0]);
}

void TrimDialog::Confirm() {
  SettingsRecord& st = session_.settings();
  // The panes move independently, so the start may lie behind the end: 5000 and 1200 are stored as
  // 1200 and 5000.
  st.ST_CutStart = std::min(sector_[0], sector_[1]);
  st.ST_CutEnd = std::max(sector_[0], sector_[1]);
  EndDialog(ui::kIdOk);
}

// A failed search leaves the pane's sector and picture alone. On success the sector is stored
// before Show, which writes the labels from sector_.
bool TrimDialog::PositionAndShow(int pane, int32_t g) {
  PanePosition at;
  if (PositionAtOrAfter(PreviewDecoder(session_), g, at) != PositionResult::kOk) return false;
  sector_[pane] = at.sector;
  Show(pane, at);
  return true;
}

void TrimDialog::Show(int pane, const PanePosition& at) {
  DecodeSetPictureAt(session_, host_, at.nextFile, at.nextSector, at.handoverBytes, bitmap_[pane]);
  ShowMarkersAndLabels();
}

// The reverse of the mapping in Scroll: a sector halfway through the set puts the thumb at half of
// kScrollMax. double keeps the product from overflowing an int, and an empty set gives 0 instead
// of a division by zero.
void TrimDialog::SetThumb(int32_t sector) {
  const int32_t total = TotalSectors();
  thumb_ = total <= 0 ? 0 : static_cast<int>(static_cast<double>(kScrollMax) * sector / total);
  Get(kIdScroll).scrollPos = thumb_;
  ++revision;
}

void TrimDialog::ShowMarkersAndLabels() {
  Get(kIdStartMarker).text = selected_ == 0 ? kMarker : "";
  Get(kIdEndMarker).text = selected_ == 1 ? kMarker : "";
  Get(kIdStartLabel).text = SectorLabel("開始ｾｸﾀ：", sector_[0]);
  Get(kIdEndLabel).text = SectorLabel("終了ｾｸﾀ：", sector_[1]);
  ++revision;
}

}  // namespace nemra
