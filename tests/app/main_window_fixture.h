// A session with its own program folder and a scripted host, for the main window tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/main_window_ids.h"
#include "input/src_path_select_dialog.h"
#include "persist/history.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::app::test {

// Counts what the plain headless host leaves out.
class CountingHost : public ui::HeadlessHost {
 public:
  int broughtToFront = 0;
  void BringToFront() override { ++broughtToFront; }
};

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() : home_("app") { session.programDir = home_.path() + "/"; }

  // A history file whose settings the window must show.
  void WriteHistory(const std::string& inputDir, const std::string& outputDir) {
    SettingsRecord rec{};
    ASSERT_TRUE(SetFieldText(rec.ST_InputDir, inputDir));
    ASSERT_TRUE(SetFieldText(rec.ST_OutputDir, outputDir));
    ASSERT_TRUE(SaveHistory(rec, HistoryFilePath(session.programDir)));
  }

  MyFrameWindow& Frame() {
    if (!frame_) frame_ = std::make_unique<MyFrameWindow>(session, host);
    return *frame_;
  }
  MyDialog& Client() { return Frame().client(); }
  std::string InProgramDir(const std::string& name) const { return session.programDir + name; }
  std::string InputDir() { return FieldText(session.settings().ST_InputDir); }

  // The load command, with the input dialog opened on `folder` choosing the file `name`.
  void LoadThroughDialog(const std::string& folder, const std::string& name) {
    MyDialog& client = Client();  // the window reads the history first
    ASSERT_TRUE(SetFieldText(session.settings().ST_InputDir, folder));
    host.modalScript = [name](ui::Dialog& d) {
      ui::Control& files = d.Get(kSrcFilesId);
      for (size_t i = 0; i < files.items.size(); ++i) {
        if (files.items[i] != name) continue;
        files.selected = {static_cast<int>(i)};
        files.selection = static_cast<int>(i);
      }
      d.Dispatch(ui::kIdOk, ui::Notify::Clicked);
      return ui::kIdCancel;
    };
    client.Dispatch(kIdLoad, ui::Notify::Clicked);
    host.modalScript = nullptr;
  }

  TempDir home_;
  Session session;
  CountingHost host;

 private:
  std::unique_ptr<MyFrameWindow> frame_;
};

}  // namespace nemra::app::test
