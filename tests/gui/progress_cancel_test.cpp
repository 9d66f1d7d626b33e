// The progress window's "中止" button, pressed while real work runs under the real host: the
// load stops with nothing loaded, the disc write stops and takes its files back.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "authoring/create_dvd_image.h"
#include "gui/qt_host.h"
#include "input/loader.h"
#include "platform/fs.h"
#include "support/test_paths.h"
#include "workspace/defaults.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::gui {
namespace {

constexpr char kSource[] = "dvd43/VIDEO_TS/VTS_01_1.VOB";

// Presses the progress window's cancel button with the mouse at the first turn of the event
// loop the work gives while the window is shown, and answers message boxes with their
// default button, noting their texts.
class CancellingHost : public QtHost {
 public:
  void Pump() override {
    ProgressWindow* progress = Progress();
    if (!pressed && progress && progress->isVisible()) {
      pressed = true;
      QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
    }
    QtHost::Pump();
  }
  ui::MsgAnswer MessageBox(const std::string& text, const std::string& caption, ui::MsgIcon icon,
                           ui::MsgButtons buttons) override {
    messages.push_back(text);
    QTimer::singleShot(0, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->defaultButton()->click();
    });
    return QtHost::MessageBox(text, caption, icon, buttons);
  }

  bool pressed = false;
  std::vector<std::string> messages;
};

TEST(ProgressCancel, TheButtonStopsALoad) {
  Session s;
  SetWorkspaceDefaults(s);
  TimeListBlock& tl = s.timeList();
  tl.TL_FileNum = 1;
  ASSERT_TRUE(SetFieldText(tl.TL_FName[0], TestData(kSource)));
  CancellingHost host;
  EXPECT_EQ(LoadInput(s, host), LoadResult::kCancelled);
  EXPECT_TRUE(host.pressed);
  EXPECT_EQ(s.lines.Count(), 0u);
  EXPECT_EQ(s.Busy, 0);
  EXPECT_EQ(host.Progress(), nullptr);  // closed by the load once it stopped
}

TEST(ProgressCancel, TheButtonStopsADiscWriteAndItsFilesGo) {
  TempDir dir("guicancel");
  const std::string out = dir.path() + "/VIDEO_TS/";
  Session s;
  SetWorkspaceDefaults(s);
  ContentsTables& dc = s.contents();
  ASSERT_TRUE(SetFieldText(dc.DC_SrcFName[0], TestData(kSource)));
  dc.DC_StartVobu[0] = dc.DC_EndVobu[0] = dc.DC_StartMarkNo[0] = dc.DC_EndMarkNo[0] = -1;
  dc.DC_TotalSize[0] = 510 * 2048.0;
  dc.DC_ListNum[0] = 1;
  dc.DC_ChapterNum[0] = 1;
  dc.DC_AttCheck[0] = 1;
  dc.DC_TitleNum = 1;
  CancellingHost host;
  EXPECT_EQ(CreateDvdImage(s, host, out), CreateImageResult::kFailed);
  EXPECT_TRUE(host.pressed);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].rfind("DVD-Video Volumeの作成を中止しました.", 0), 0u) << host.messages[0];
  EXPECT_TRUE(ListDirectory(out, "*").empty());
  EXPECT_EQ(s.Busy, 0);
}

}  // namespace
}  // namespace nemra::gui
