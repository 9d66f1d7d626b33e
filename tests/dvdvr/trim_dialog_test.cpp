// The sector range picker on the dvd43 title VOB (VOBU starts at the sectors listed in
// tests/data/README.md), whole, split into numbered files inside a VOBU, and without NAV packs.
#include "dvdvr/trim_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "format/nav_pack.h"
#include "platform/text_file.h"
#include "preview/decode_picture_at.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "ui/translate.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using D = TrimDialog;

constexpr int32_t kSectors = 510;  // of the dvd43 VOB
constexpr int32_t kLastVobu = 497;

int Thumb(int32_t sector, int32_t total) { return static_cast<int>(719.0 * sector / total); }

class TrimDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    vob_ = ReadWholeFile(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), size_t{1} << 24).value_or("");
    ASSERT_EQ(vob_.size(), size_t{kSectors} * kSectorSize);
    whole_ = dir_.Write("WHOLE.VRO", vob_);
  }

  // The picture the preview shows for the VOBU at sector of the unsplit VOB.
  const std::vector<uint8_t>& Picture(int32_t sector) {
    auto it = pictures_.find(sector);
    if (it != pictures_.end()) return it->second;
    Session other;
    ui::HeadlessHost quiet;
    ui::Bitmap bitmap;
    EXPECT_EQ(DecodePictureAt(other, quiet, whole_, "", sector, bitmap), DecodeResult::kFinished);
    return pictures_[sector] = bitmap.pixels;
  }

  // A dialog on input with the cut-out range start-end, set up as when it opens.
  std::unique_ptr<D> Open(const std::string& input, int32_t start, int32_t end, bool following = true) {
    SettingsRecord& st = session_.settings();
    EXPECT_TRUE(SetFieldText(st.ST_VroInput, input));
    st.ST_Following = following ? 1 : 0;
    st.ST_CutStart = start;
    st.ST_CutEnd = end;
    auto dialog = std::make_unique<D>(session_, host_);
    dialog->onInit();
    return dialog;
  }

  // Splits the VOB at sector `at` into X.VRO01 and X.VRO02; returns the first.
  std::string Split(int32_t at) {
    const size_t cut = size_t(at) * kSectorSize;
    dir_.Write("X.VRO02", vob_.substr(cut));
    return dir_.Write("X.VRO01", vob_.substr(0, cut));
  }

  TempDir dir_{"trim_dialog"};
  std::string vob_, whole_;
  std::map<int32_t, std::vector<uint8_t>> pictures_;
  Session session_;
  ui::HeadlessHost host_;
};

TEST_F(TrimDialogTest, OpensOnTheVobusAtOrAfterTheRangeEndsLowerFirstAndLimitedToTheSet) {
  struct Case {
    int32_t cutStart, cutEnd, startPane, endPane;
  };
  for (const Case& c : {Case{400, 100, 108, 419}, Case{0, 99999, 0, kLastVobu}, Case{-7, 30, 0, 54}}) {
    SCOPED_TRACE(std::to_string(c.cutStart) + "-" + std::to_string(c.cutEnd));
    auto dialog = Open(whole_, c.cutStart, c.cutEnd);
    EXPECT_EQ(dialog->startSector(), c.startPane);
    EXPECT_EQ(dialog->endSector(), c.endPane);
    EXPECT_EQ(dialog->paneBitmap(0).pixels, Picture(c.startPane));
    EXPECT_EQ(dialog->paneBitmap(1).pixels, Picture(c.endPane));
    EXPECT_EQ(dialog->Get(D::kIdStartLabel).text, "開始ｾｸﾀ：" + std::to_string(c.startPane));
    EXPECT_EQ(dialog->Get(D::kIdEndLabel).text, "終了ｾｸﾀ：" + std::to_string(c.endPane));
    EXPECT_EQ(dialog->Get(D::kIdStartMarker).text, "◆");
    EXPECT_EQ(dialog->Get(D::kIdEndMarker).text, "");
    EXPECT_EQ(dialog->Get(D::kIdScroll).scrollPos, Thumb(c.startPane, kSectors));
    EXPECT_TRUE(dialog->Get(D::kIdForward1).enabled);
  }
  EXPECT_TRUE(host_.messages.empty());

  // The labels are built with the number, so their name is translated there.
  ui::ScopedLanguage english(Language::English);
  EXPECT_EQ(Open(whole_, 400, 100)->Get(D::kIdStartLabel).text, "Start:108");
}

TEST_F(TrimDialogTest, SetStoresTheChosenVobusLowerFirstAndCancelStoresNothing) {
  SettingsRecord& st = session_.settings();
  SetFieldText(st.ST_VroInput, whole_);
  for (const bool confirm : {false, true}) {
    st.ST_CutStart = 400;
    st.ST_CutEnd = 100;
    host_.modalScript = [confirm](ui::Dialog& d) {
      d.Dispatch(D::kIdSelectStart, ui::Notify::Clicked);
      d.Dispatch(D::kIdForward20, ui::Notify::Clicked);  // 108 on to the last VOBU
      d.Dispatch(confirm ? ui::kIdOk : ui::kIdCancel, ui::Notify::Clicked);
      return 0;
    };
    EXPECT_EQ(PickCutRange(session_, host_), confirm);
    EXPECT_EQ(st.ST_CutStart, confirm ? 419 : 400);
    EXPECT_EQ(st.ST_CutEnd, confirm ? kLastVobu : 100);
  }
}

TEST_F(TrimDialogTest, StepsStopOnTheFirstAndTheLastVobu) {
  struct Case {
    int32_t from;
    int button;
    int32_t to;
  };
  const Case cases[] = {
      {0, D::kIdBack1, 0},          // nothing in front: the first VOBU again
      {81, D::kIdBack20, 0},        // three steps back, then the first VOBU
      {81, D::kIdBack1, 54},        //
      {0, D::kIdForward1, 26},      //
      {300, D::kIdForward5, 419},   // 326, 351, 375, 398, 419
      {460, D::kIdForward20, 497},  // two steps on, then it stays on the last VOBU
      {kLastVobu, D::kIdForward1, kLastVobu},
  };
  ASSERT_NE(Picture(0), Picture(26));  // every VOBU shows a picture of its own
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " button " + std::to_string(c.button));
    auto dialog = Open(whole_, c.from, kLastVobu);
    ASSERT_EQ(dialog->startSector(), c.from);
    dialog->Dispatch(c.button, ui::Notify::Clicked);
    EXPECT_EQ(dialog->startSector(), c.to);
    EXPECT_EQ(dialog->endSector(), kLastVobu);
    EXPECT_EQ(dialog->paneBitmap(0).pixels, Picture(c.to));
    EXPECT_EQ(dialog->Get(D::kIdStartLabel).text, "開始ｾｸﾀ：" + std::to_string(c.to));
    EXPECT_EQ(dialog->Get(D::kIdScroll).scrollPos, Thumb(c.to, kSectors));
  }
  // The end pane moves once it is selected; the start pane keeps its VOBU.
  auto dialog = Open(whole_, 26, 26);
  dialog->Dispatch(D::kIdSelectEnd, ui::Notify::Clicked);
  EXPECT_EQ(dialog->Get(D::kIdStartMarker).text, "");
  EXPECT_EQ(dialog->Get(D::kIdEndMarker).text, "◆");
  dialog->Dispatch(D::kIdBack5, ui::Notify::Clicked);
  EXPECT_EQ(dialog->startSector(), 26);
  EXPECT_EQ(dialog->endSector(), 0);
  EXPECT_EQ(dialog->paneBitmap(0).pixels, Picture(26));
  EXPECT_EQ(dialog->paneBitmap(1).pixels, Picture(0));
  EXPECT_TRUE(host_.messages.empty());
}

TEST_F(TrimDialogTest, PositionsAndPicturesAcrossAFileBoundaryInsideAVobu) {
  // VOBU 11 (sectors 300-325) runs from X.VRO01 into X.VRO02, which begins at global sector 310.
  const std::string first = Split(310);
  auto dialog = Open(first, 305, 305);
  EXPECT_EQ(dialog->startSector(), 326);  // the window read on into the second file
  EXPECT_EQ(dialog->paneBitmap(0).pixels, Picture(326));
  dialog->Dispatch(D::kIdBack1, ui::Notify::Clicked);
  EXPECT_EQ(dialog->startSector(), 300);  // its packs run on into the second file
  EXPECT_EQ(dialog->paneBitmap(0).pixels, Picture(300));
  dialog->Dispatch(D::kIdForward1, ui::Notify::Clicked);
  EXPECT_EQ(dialog->startSector(), 326);
  EXPECT_EQ(dialog->paneBitmap(0).pixels, Picture(326));
  dialog->Dispatch(D::kIdWholeRange, ui::Notify::Clicked);
  EXPECT_EQ(dialog->startSector(), 0);
  EXPECT_EQ(dialog->endSector(), kLastVobu);
  EXPECT_EQ(dialog->paneBitmap(1).pixels, Picture(kLastVobu));
  EXPECT_EQ(dialog->selectedPane(), 0);
  EXPECT_TRUE(host_.messages.empty());

  // Without the following files the set ends with the first file, inside VOBU 11.
  dialog = Open(first, 0, 99999, false);
  EXPECT_EQ(dialog->endSector(), 300);
  dialog->Dispatch(D::kIdSelectEnd, ui::Notify::Clicked);
  dialog->Dispatch(D::kIdForward1, ui::Notify::Clicked);
  EXPECT_EQ(dialog->endSector(), 300);
}

// A file of the set that can no longer be opened fails the step; the pane keeps its VOBU and
// its picture.
TEST_F(TrimDialogTest, AStepThatCannotReadLeavesThePaneAsItWas) {
  const std::string first = Split(310);
  auto dialog = Open(first, 300, 300);
  ASSERT_EQ(dialog->startSector(), 300);
  std::filesystem::remove(dir_.File("X.VRO02"));
  for (const int button : {D::kIdForward1, D::kIdForward20}) {  // both read on into X.VRO02
    dialog->Dispatch(button, ui::Notify::Clicked);
    EXPECT_EQ(dialog->startSector(), 300) << button;
    EXPECT_EQ(dialog->paneBitmap(0).pixels, Picture(300)) << button;
  }
  ui::Control& bar = dialog->Get(D::kIdScroll);
  bar.scrollRequest = ui::ScrollRequest::Track;
  bar.scrollPos = 500;  // sector 354: its window reaches the second file
  dialog->Dispatch(D::kIdScroll, ui::Notify::Scroll);
  EXPECT_EQ(dialog->startSector(), 300);
  EXPECT_EQ(dialog->paneBitmap(0).pixels, Picture(300));
  EXPECT_TRUE(host_.messages.empty());
  // What lies in the first file alone is still reached.
  dialog->Dispatch(D::kIdBack1, ui::Notify::Clicked);
  EXPECT_EQ(dialog->startSector(), 272);
}

TEST_F(TrimDialogTest, AFileWithoutNavPacksShowsTheWindowStart) {
  // Twice the VOB without its NAV packs: 978 sectors of video and audio packs.
  std::string packs;
  for (size_t at = 0; at < vob_.size(); at += kSectorSize)
    if (!IsNavPack(reinterpret_cast<const uint8_t*>(vob_.data() + at))) packs += vob_.substr(at, kSectorSize);
  const std::string path = dir_.Write("PLAIN.VRO", packs + packs);
  auto dialog = Open(path, 900, 900);
  EXPECT_EQ(dialog->startSector(), 900 - 512);
  EXPECT_EQ(dialog->endSector(), 900 - 512);

  DecoderContext& ctx = PreviewDecoder(session_);
  PanePosition at;
  ASSERT_EQ(PositionAtOrAfter(ctx, 900, at), PositionResult::kOk);
  EXPECT_EQ(at.handoverBytes, size_t{978 - 388} * kSectorSize);  // everything read, to the end
  EXPECT_EQ(at.nextFile, 0);
  EXPECT_EQ(at.nextSector, 978);
  EXPECT_EQ(PositionPrevious(ctx, 900, at), PositionResult::kNoNavPack);
  EXPECT_EQ(PositionNext(ctx, 900, at), PositionResult::kNoNavPack);
  EXPECT_EQ(PositionNext(ctx, 977, at), PositionResult::kCannotRead);  // nothing behind the last sector

  dialog->Dispatch(D::kIdBack1, ui::Notify::Clicked);  // nothing in front: at-or-after(0)
  EXPECT_EQ(dialog->startSector(), 0);
}

TEST_F(TrimDialogTest, TheScrollBarPositionsTheSelectedPaneByItsThumb) {
  auto dialog = Open(whole_, 0, kLastVobu);
  ui::Control& bar = dialog->Get(D::kIdScroll);
  auto scroll = [&](ui::ScrollRequest request, int dragged = 0) {
    bar.scrollRequest = request;
    bar.scrollPos = dragged;  // what a renderer moved to; only a drag keeps it
    dialog->Dispatch(D::kIdScroll, ui::Notify::Scroll);
  };
  using R = ui::ScrollRequest;
  struct Case {
    R request;
    int dragged, thumb;
    int32_t sector;
  };
  const Case cases[] = {
      {R::Track, 5, 5, 26},         // sector 5 * 510 / 719 = 3: the VOBU at 26
      {R::PageLeft, 0, 5, 26},      // 5 - 10 is not above 0: the thumb stays, the picture is decoded again
      {R::LineLeft, 0, 4, 26},      //
      {R::ToStart, 0, 3, 26},       // like a line
      {R::PageRight, 0, 13, 26},    // sector 9
      {R::Track, 360, 360, 272},    // sector 255
      {R::LineRight, 0, 361, 272},  //
      {R::Track, 719, 719, 497},    // sector 510, limited to 509
      {R::PageRight, 0, 719, 497},  // 729 is not below 719
      {R::ToEnd, 0, 719, 497},     {R::Track, 712, 712, 497},
      {R::PageRight, 0, 712, 497},  // 722 is not below 719 either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.request)) + " to " + std::to_string(c.thumb));
    ui::Bitmap& shown = const_cast<ui::Bitmap&>(dialog->paneBitmap(0));
    std::fill(shown.pixels.begin(), shown.pixels.end(), uint8_t{0});
    scroll(c.request, c.dragged);
    EXPECT_EQ(bar.scrollPos, c.thumb);
    EXPECT_EQ(dialog->startSector(), c.sector);
    EXPECT_EQ(shown.pixels, Picture(c.sector));
  }
  EXPECT_EQ(dialog->endSector(), kLastVobu);
  // A step moves the thumb to the VOBU's own position.
  dialog->Dispatch(D::kIdBack1, ui::Notify::Clicked);
  EXPECT_EQ(dialog->startSector(), 479);
  EXPECT_EQ(bar.scrollPos, Thumb(479, kSectors));
}

TEST_F(TrimDialogTest, WithoutInputOnlyCancelIsEnabled) {
  for (const std::string& input : {dir_.File("NONE.VRO"), dir_.Write("TINY.VRO", "short")}) {
    auto dialog = Open(input, 10, 20);
    for (const ui::Control& c : dialog->controls) {
      if (c.kind == ui::ControlKind::PushButton || c.kind == ui::ControlKind::DefPushButton ||
          c.kind == ui::ControlKind::ScrollBar) {
        EXPECT_EQ(c.enabled, c.id == ui::kIdCancel) << input << " " << c.id;
      }
    }
    EXPECT_EQ(dialog->startSector(), 0);
    EXPECT_EQ(dialog->endSector(), 0);
  }
  EXPECT_TRUE(host_.messages.empty());
}

}  // namespace
}  // namespace nemra
