// The preview window of the main window: when it opens, what it decodes and when, and the
// picture export of the three save commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "cli/cli_run.h"
#include "input/src_path_select_dialog.h"
#include "main_window_fixture.h"
#include "platform/text_file.h"
#include "preview/decode_picture_at.h"
#include "preview/picture_decode.h"
#include "preview/preview_image.h"

namespace nemra::app::test {
namespace {

namespace fs = std::filesystem;

class PreviewTest : public MainWindowTest {
 protected:
  PreviewTest() : input_("previewin") {
    fs::copy_file(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), input_.File("VTS_01_1.VOB"));
  }

  // The load command on the copy of the fixture, as the input dialog chooses it.
  void Load() {
    LoadThroughDialog(input_.path() + "/", "VTS_01_1.VOB");
    ASSERT_EQ(session.timeList().TL_VobuNum, 21);
  }

  // A click on a line of the time list.
  void Select(int line) {
    ui::Control& list = Client().Get(kIdTimeList);
    list.selection = line;
    list.selected = {line};
    Client().Dispatch(kIdTimeList, ui::Notify::SelChange);
  }

  ui::PictureWindow* Window() { return host.PictureWindows().empty() ? nullptr : host.PictureWindows().front(); }

  // The picture at the VOBU of a line, decoded on its own.
  ui::Bitmap Expected(int line) {
    Session own;
    ui::HeadlessHost quiet;
    ui::Bitmap bitmap;
    EXPECT_EQ(DecodePictureAt(own, quiet, VobPath(), "", session.timeList().TL_VobuSector[line], bitmap),
              DecodeResult::kFinished);
    return bitmap;
  }

  std::string VobPath() const { return input_.File("VTS_01_1.VOB"); }
  std::string ImagePath(const std::string& name) const { return session.programDir + "IMAGE/" + name; }

  void SaveAndExpect(int command, const std::string& text, const std::string& caption) {
    const size_t before = host.messages.size();
    Client().Dispatch(command, ui::Notify::Clicked);
    ASSERT_EQ(host.messages.size(), before + 1) << command;
    EXPECT_EQ(host.messages.back().text, text) << command;
    EXPECT_EQ(host.messages.back().caption, caption) << command;
    EXPECT_EQ(host.messages.back().icon,
              caption == ui::kCaptionInfo ? ui::MsgIcon::Information : ui::MsgIcon::Exclamation);
  }

  TempDir input_;
};

TEST_F(PreviewTest, OpensOnTheFirstRequestAndDecodesOnlyWhenItPaints) {
  host.metrics = {.frameWidth = 3, .frameHeight = 4, .captionHeight = 20, .screenWidth = 1280, .screenHeight = 1024};
  Load();
  ASSERT_EQ(host.PictureWindows().size(), 1u);
  ui::PictureWindow& w = *Window();
  EXPECT_EQ(w.caption, "プレビュー");
  EXPECT_EQ(w.className, "_NEMRA120:PREVIEW");
  EXPECT_EQ(w.x, 0);
  EXPECT_EQ(w.y, (1024 - (240 + 2 * 4 + 20)) / 3);
  EXPECT_EQ(w.bitmap.width, 360);
  EXPECT_EQ(w.bitmap.height, 240);
  EXPECT_EQ(Client().focusRequest, kIdTimeList);  // the list keeps the keyboard
  EXPECT_EQ(session.previewDecoder, nullptr);     // nothing decoded before the first paint

  EXPECT_EQ(host.PaintPictureWindows(), 1);
  EXPECT_EQ(w.bitmap.pixels, Expected(0).pixels);

  // Another line reuses the window; its picture arrives with the next paint.
  Select(11);
  EXPECT_EQ(host.pictureWindowsOpened, 1);
  const std::vector<uint8_t> line11 = Expected(11).pixels;
  ASSERT_NE(line11, Expected(0).pixels);
  EXPECT_EQ(w.bitmap.pixels, Expected(0).pixels);
  EXPECT_EQ(host.PaintPictureWindows(), 1);
  EXPECT_EQ(w.bitmap.pixels, line11);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(PreviewTest, OpensBesideTheMainWindowWhereTheScreenHasRoomElseAsBefore) {
  // The frame is 360 + 2 * 4 by 240 + 2 * 4 + 20; the main window is centred as it opens.
  struct Case {
    int screenWidth, screenHeight;
    ui::ScreenRect main;
    int x, y;
  };
  const Case cases[] = {
      {1920, 1080, {586, 266, 748, 547}, 586 + 748, 266},         // to the right
      {1920, 1080, {1200, 266, 748 - 30, 547}, 1200 - 368, 266},  // moved right: to the left
      {1280, 1024, {266, 238, 748, 547}, 0, (1024 - 268) / 3},    // neither side: x 0, a third down
      {800, 600, {26, 26, 748, 547}, 0, (600 - 268) / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    host.metrics = {.frameWidth = 4,
                    .frameHeight = 4,
                    .captionHeight = 20,
                    .screenWidth = c.screenWidth,
                    .screenHeight = c.screenHeight,
                    .mainFrame = c.main};
    Select(3);
    if (session.timeList().TL_FileNum == 0) Load();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->x, c.x);
    EXPECT_EQ(Window()->y, c.y);
    host.ClosePictureWindow(*Window());
  }
}

TEST_F(PreviewTest, AWindowTheUserMovedReopensThereForTheRestOfTheRun) {
  host.metrics = {.screenWidth = 1920, .screenHeight = 1080, .mainFrame = {586, 266, 748, 547}};
  Load();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->x, 586 + 748);
  host.ClosePictureWindow(*Window());  // closed where it opened: still placed beside
  host.metrics.mainFrame = {100, 200, 748, 547};
  Select(2);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->x, 100 + 748);
  EXPECT_EQ(Window()->y, 200);

  Window()->x = 40;  // the user drags it away, then closes it
  Window()->y = 700;
  host.ClosePictureWindow(*Window());
  host.metrics.mainFrame = {586, 266, 748, 547};
  for (int line : {4, 5}) {
    Select(line);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->x, 40);
    EXPECT_EQ(Window()->y, 700);
    host.ClosePictureWindow(*Window());
  }
}

TEST_F(PreviewTest, ManySelectionsBeforeARepaintMakeOneDecode) {
  Load();
  host.PaintPictureWindows();
  ASSERT_TRUE(host.messages.empty());
  // Every decode of a vanished file says so: the messages count the decodes.
  fs::remove(VobPath());
  for (int line = 1; line <= 8; ++line) Select(line);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.PaintPictureWindows(), 1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, VobPath() + "が開けません（プレビュー）.");
  // A repaint without a new request (the window was uncovered) does not try again.
  Window()->invalidate();
  EXPECT_EQ(host.PaintPictureWindows(), 1);
  EXPECT_EQ(host.messages.size(), 1u);
  Select(9);
  host.PaintPictureWindows();
  EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(PreviewTest, ALoadShowsLineZeroWhereverTheCaretWasBefore) {
  Load();
  Select(15);
  host.PaintPictureWindows();
  Load();
  host.PaintPictureWindows();
  EXPECT_EQ(Window()->bitmap.pixels, Expected(0).pixels);
}

TEST_F(PreviewTest, SavesTheShownPictureUnderItsLineNumberInThreeWidths) {
  Load();
  Select(11);
  // Not painted yet: the picture of line 12 is not there to save.
  SaveAndExpect(kMenuSavePreview169, "プレビュー画像がありません.", ui::kCaptionInfo);
  host.PaintPictureWindows();
  const ui::Bitmap shown = Expected(11);

  const struct {
    int command;
    PreviewImageMode mode;
    uintmax_t bytes;
  } cases[] = {{kMenuSavePreview169, PreviewImageMode::Aspect169, 308214},
               {kMenuSavePreviewRaw, PreviewImageMode::Raw, 259254},
               {kMenuSavePreview43, PreviewImageMode::Aspect43, 230454}};
  // Each save replaces the file of the one before.
  for (const auto& c : cases) {
    SaveAndExpect(c.command, "保存しました.", ui::kCaptionInfo);
    const std::string path = ImagePath("IMG00012.bmp");
    ASSERT_EQ(fs::file_size(path), c.bytes);
    const std::optional<std::string> bytes = ReadWholeFile(path, 1 << 20);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->end()), PreviewImageFile(shown, c.mode));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(session.programDir + "IMAGE"), fs::directory_iterator()), 1);

  // Busy: nothing happens at all.
  session.Busy = 1;
  const size_t before = host.messages.size();
  fs::remove(ImagePath("IMG00012.bmp"));
  Client().Dispatch(kMenuSavePreviewRaw, ui::Notify::Clicked);
  EXPECT_EQ(host.messages.size(), before);
  EXPECT_FALSE(fs::exists(ImagePath("IMG00012.bmp")));
}

TEST_F(PreviewTest, WithThePreviewOffNothingIsDecodedAndNothingSaved) {
  Client();
  session.settings().ST_Preview = 0;
  Load();
  Select(5);
  EXPECT_EQ(host.PaintPictureWindows(), 0);
  EXPECT_EQ(host.pictureWindowsOpened, 0);
  for (int command : {kMenuSavePreview43, kMenuSavePreview169, kMenuSavePreviewRaw})
    SaveAndExpect(command, "プレビュー画像がありません.", ui::kCaptionInfo);
  EXPECT_EQ(session.previewDecoder, nullptr);
  EXPECT_FALSE(fs::exists(session.programDir + "IMAGE"));

  // The options dialog's change calls UpdatePreview: on opens the window at the caret line,
  // off closes it again and its picture is gone with it.
  session.settings().ST_Preview = 1;
  Client().UpdatePreview();
  ASSERT_EQ(host.PictureWindows().size(), 1u);
  host.PaintPictureWindows();
  EXPECT_EQ(Window()->bitmap.pixels, Expected(5).pixels);
  session.settings().ST_Preview = 0;
  Client().UpdatePreview();
  EXPECT_TRUE(host.PictureWindows().empty());
  SaveAndExpect(kMenuSavePreviewRaw, "プレビュー画像がありません.", ui::kCaptionInfo);
}

TEST_F(PreviewTest, AClosedWindowHasNoPictureUntilTheNextSelectionOpensANewOne) {
  Load();
  host.PaintPictureWindows();
  host.ClosePictureWindow(*Window());
  SaveAndExpect(kMenuSavePreview43, "プレビュー画像がありません.", ui::kCaptionInfo);
  Select(2);
  EXPECT_EQ(host.pictureWindowsOpened, 2);
  ui::PictureWindow& w = *Window();
  EXPECT_EQ(std::count(w.bitmap.pixels.begin(), w.bitmap.pixels.end(), 0),
            static_cast<ptrdiff_t>(w.bitmap.pixels.size()));  // a new, black bitmap
  host.PaintPictureWindows();
  SaveAndExpect(kMenuSavePreview43, "保存しました.", ui::kCaptionInfo);
  EXPECT_TRUE(fs::exists(ImagePath("IMG00003.bmp")));
}

TEST_F(PreviewTest, ExportFailuresNameTheFolderOrTheFile) {
  Load();
  Select(11);
  host.PaintPictureWindows();
  const std::string folder = session.programDir + "IMAGE";
  ASSERT_TRUE(WriteWholeFile(folder, "not a folder"));
  SaveAndExpect(kMenuSavePreview43, "画像保存用のフォルダが作成できません.\n（" + folder + "）", ui::kCaptionError);
  fs::remove(folder);

  const std::string file = ImagePath("IMG00012.bmp");
  fs::create_directories(file);  // a folder where the file should go
  SaveAndExpect(kMenuSavePreview43, "画像保存用のファイルが作成できません.\n（" + file + "）", ui::kCaptionError);
  fs::remove(file);

  if (fs::exists("/dev/full")) {
    fs::create_symlink("/dev/full", file);  // every write fails for want of space
    SaveAndExpect(kMenuSavePreview43, "画像保存用のファイルの書き込みでエラーが発生しました.\n（" + file + "）",
                  ui::kCaptionError);
  }
}

// A picture file that is (a link to) the loaded input is refused: the input stays whole.
TEST_F(PreviewTest, ExportRefusesAFileThatIsTheInput) {
  Load();
  Select(11);
  host.PaintPictureWindows();
  const std::string file = ImagePath("IMG00012.bmp");
  fs::create_directories(session.programDir + "IMAGE");
  fs::create_symlink(VobPath(), file);
  const std::optional<std::string> before = ReadWholeFile(VobPath(), 1 << 21);
  SaveAndExpect(kMenuSavePreview169, file + " は入力ファイルです。上書きできません.", ui::kCaptionError);
  EXPECT_EQ(ReadWholeFile(VobPath(), 1 << 21), before);
}

TEST_F(PreviewTest, NemraCliPreviewWritesTheFileTheWindowSaves) {
  Load();
  Select(11);
  host.PaintPictureWindows();
  SaveAndExpect(kMenuSavePreview169, "保存しました.", ui::kCaptionInfo);
  const std::string out = input_.File("cli.bmp");
  const cli::test::CliRun run = cli::test::RunWith({"preview", VobPath(), "--vobu", "12", "-o", out, "--mode", "16:9"});
  ASSERT_EQ(run.status, cli::kExitOk) << run.err;
  EXPECT_EQ(ReadWholeFile(out, 1 << 20), ReadWholeFile(ImagePath("IMG00012.bmp"), 1 << 20));
}

}  // namespace
}  // namespace nemra::app::test
