// The sector range picker: the cut-out range of a recording chosen by its pictures. Two panes
// show the first picture of the VOBU at the range's start and end; the scroll bar and the step
// buttons move the selected end by VOBUs through the input file set of ST_VroInput.
#pragma once

#include <cstdint>

#include "dvdvr/vobu_positioning.h"
#include "ui/bitmap.h"
#include "ui/dialog.h"
#include "ui/host.h"

namespace nemra {

class Session;

// Runs the picker on ST_VroInput (with its following files when ST_Following is 1) and the
// cut-out range ST_CutStart-ST_CutEnd; on "設定(&S)" the range, the lower sector first, is
// stored back there and the result is true. Decode failures have been reported.
bool PickCutRange(Session& session, ui::Host& host);

class TrimDialog : public ui::Dialog {
 public:
  static constexpr int kResourceId = 19;

  static constexpr int kIdStartPane = 1001, kIdEndPane = 1002;
  static constexpr int kIdSelectStart = 102, kIdSelectEnd = 103;
  static constexpr int kIdStartMarker = 1010, kIdEndMarker = 1011;
  static constexpr int kIdScroll = 101;
  static constexpr int kIdBack20 = 109, kIdBack5 = 104, kIdBack1 = 105;
  static constexpr int kIdForward1 = 106, kIdForward5 = 107, kIdForward20 = 110;
  static constexpr int kIdWholeRange = 108;
  static constexpr int kIdStartLabel = 126, kIdEndLabel = 127;

  static constexpr int kScrollMax = 719;
  static constexpr int kPaneWidth = 360, kPaneHeight = 240;  // pixels

  // Builds the input file set into the preview decoder and shows the VOBUs at or after the
  // range's ends when the dialog starts (onInit).
  TrimDialog(Session& session, ui::Host& host);
  TrimDialog(const TrimDialog&) = delete;
  TrimDialog& operator=(const TrimDialog&) = delete;

  int32_t startSector() const { return sector_[0]; }
  int32_t endSector() const { return sector_[1]; }
  // 0 = start, 1 = end: the pane the scroll bar and the step buttons move.
  int selectedPane() const { return selected_; }
  const ui::Bitmap& paneBitmap(int pane) const { return bitmap_[pane]; }

 private:
  void Layout();
  void SetUp();
  void Select(int pane);
  // Moves the selected pane back (steps < 0) or forward by |steps| VOBUs.
  void Step(int steps);
  void Scroll();
  void WholeRange();
  void Confirm();
  // Positions `pane` with at-or-after(g) and shows it; false when the step failed.
  bool PositionAndShow(int pane, int32_t g);
  void Show(int pane, const PanePosition& at);
  void SetThumb(int32_t sector);
  void ShowMarkersAndLabels();
  int32_t TotalSectors() const;

  Session& session_;
  ui::Host& host_;
  int selected_ = 0;
  int32_t sector_[2] = {0, 0};
  int thumb_ = 0;  // the scroll position last set; line and page steps move from it
  ui::Bitmap bitmap_[2];
};

}  // namespace nemra
