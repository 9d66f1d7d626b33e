// The time list and project save dialogs refuse a chosen file that is one of the session's
// inputs, by any name, before anything is written or the remembered path changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persist/project_file.h"
#include "persist/time_list_file.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/path_field.h"
#include "workspace/session.h"
#include "workspace/session_inputs.h"

namespace nemra {
namespace {

namespace fs = std::filesystem;
using WFR = WorkspaceFileResult;

// Covers three kinds of input: a file of the time list, the source of a contents entry and an
// enabled DC_VtsiFName. Each is tried with both save commands.
TEST(SaveOverInput, BothSaveDialogsRefuseEveryKindOfInput) {
  TempDir dir{"persist"};
  for (const char* name : {"loaded.vob", "source.vob", "VTS_01_0.IFO"})
    dir.Write(name, std::string("bytes of ") + name);
  fs::create_symlink(dir.File("loaded.vob"), dir.File("loaded.tim"));
  // A hard link has no target to resolve, so its path never leads back to source.vob; only the
  // identity of the file shows that both names mean the same data.
  fs::create_hard_link(dir.File("source.vob"), dir.File("source.prj"));

  Session s;
  SetWorkspaceDefaults(s);
  s.programDir = dir.Dir();
  s.timeList().TL_FileNum = 1;
  ASSERT_TRUE(SetFieldText(s.timeList().TL_FName[0], dir.File("loaded.vob")));
  ContentsTables& dc = s.contents();
  dc.DC_TitleNum = 1;
  dc.DC_ListNum[0] = 1;
  ASSERT_TRUE(SetFieldText(dc.DC_SrcFName[0], dir.File("source.vob")));
  // Marks the name below as in use, which makes that file an input of the session.
  dc.DC_VtsiEnable[0] = 1;
  ASSERT_TRUE(SetFieldText(dc.DC_VtsiFName[0], dir.File("VTS_01_0.IFO")));

  const std::vector<std::string> targets = {dir.File("loaded.tim"),  // a link to the loaded input
                                            dir.File("source.prj"),  // a hard link of an entry's source
                                            dir.File("VTS_01_0.IFO")};
  for (const std::string& target : targets) {
    for (const bool project : {false, true}) {
      SCOPED_TRACE(target + (project ? " (project)" : " (time list)"));
      // Set anew in each round, so that a path changed by the refused save would be noticed.
      ASSERT_TRUE(SetFieldText(s.project().TimFName, "/before.tim"));
      ASSERT_TRUE(SetFieldText(s.project().PrjFName, "/before.prj"));
      ui::HeadlessHost host;
      host.fileDialogAnswers.push_back(target);
      EXPECT_EQ(project ? SaveProject(s, host) : SaveTimeList(s, host), WFR::kTargetIsInput);
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, target + " は入力ファイルです。上書きできません.");
      EXPECT_EQ(host.messages[0].caption, ui::kCaptionError);
      EXPECT_EQ(FieldText(s.project().TimFName), "/before.tim");
      EXPECT_EQ(FieldText(s.project().PrjFName), "/before.prj");
      // Read by the original names, so a write through either link would show up here as well.
      for (const char* name : {"loaded.vob", "source.vob", "VTS_01_0.IFO"})
        EXPECT_EQ(dir.Read(name), std::string("bytes of ") + name) << name;
    }
  }
  // The inputs are listed under the names the session holds, one for each kind, and not under the
  // links.
  EXPECT_EQ(SessionInputFiles(s),
            (std::vector<std::string>{dir.File("loaded.vob"), dir.File("source.vob"), dir.File("VTS_01_0.IFO")}));

  // Any other file is saved as before.
  ui::HeadlessHost host;
  // new.tim does not exist yet, so this also shows that a target without a file passes the check.
  host.fileDialogAnswers.push_back(dir.File("new.tim"));
  EXPECT_EQ(SaveTimeList(s, host), WFR::kOk);
  EXPECT_EQ(FieldText(s.project().TimFName), dir.File("new.tim"));
}

}  // namespace
}  // namespace nemra
