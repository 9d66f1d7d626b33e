// The attribute dialog of a title never set starts from what its source says, and so do the
// disc's attributes when the title is written unconfirmed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../cli/cli_run.h"
#include "contents/att_fixture.h"
#include "contents/att_set_dialog.h"
#include "persist/project_file.h"
#include "workspace/path_field.h"

namespace nemra {
namespace {

using D = AttSetDialog;

bool Checked(const ui::Dialog& d, int id) { return d.Find(id)->checked != 0; }

// The title composed by the command line, read back into the fixture's session.
void ComposeInto(test::AttFixture& f, const std::vector<std::string>& title) {
  const std::string prj = f.dir.File("p.prj");
  std::vector<std::string> args = {"project", "new", prj, "--title"};
  args.insert(args.end(), title.begin(), title.end());
  const cli::test::CliRun run = cli::test::RunWith(args);
  ASSERT_EQ(run.status, cli::kExitOk) << run.err;
  ASSERT_EQ(ReadProjectFile(prj, f.session.project(), f.session.lines), WorkspaceFileResult::kOk);
  f.session.contents().DC_CurTitle = 0;
}

TEST(AttSetDialogSource, ATitleNeverSetStartsFromTheStreamsOfItsFirstVobus) {
  struct Case {
    const char* vob;
    std::vector<int> checked, unchecked;
  };
  const Case cases[] = {
      // AC-3, LPCM, MPEG audio: Dolby 2Ch, ﾘﾆｱPCM, MPEG1.
      {"mixed/VIDEO_TS/VTS_01_1.VOB",
       {D::kIdAspect43, 103, 109, 104, 132, 105, 155},
       {D::kIdAspect169, D::kIdVtsiEnable}},
      {"mpa169/VIDEO_TS/VTS_01_1.VOB", {D::kIdAspect169, 103, 153}, {D::kIdAspect43, 104, 105, D::kIdVtsiEnable}},
      {"dvd169/VIDEO_TS/VTS_01_1.VOB", {D::kIdAspect169, 103, 109, 104, 114}, {105, D::kIdVtsiEnable}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vob);
    test::AttFixture f;
    ComposeInto(f, {TestData(c.vob)});
    ASSERT_EQ(f.session.contents().DC_AttCheck[0], 0);
    D d(f.session, f.host, f.chooser);
    for (int id : c.checked) EXPECT_TRUE(Checked(d, id)) << id;
    for (int id : c.unchecked) EXPECT_FALSE(Checked(d, id)) << id;
    EXPECT_TRUE(d.Get(D::kIdAspect43).enabled) << "the manual settings are the ones in use";
  }
}

TEST(AttSetDialogSource, ATitleLoadedByAVtsiStartsFromThatVtsiAndConfirmsItsAttributes) {
  test::AttFixture f;
  const std::string ifo = TestData("subs2/VIDEO_TS/VTS_01_0.IFO");
  ComposeInto(f, {"--vtsi", ifo});
  ContentsTables& dc = f.session.contents();
  EXPECT_EQ(FieldText(dc.DC_VtsiFName[0]), ifo) << "kept by the append";
  EXPECT_EQ(dc.DC_VtsiEnable[0], 0);
  D d(f.session, f.host, f.chooser);
  EXPECT_TRUE(Checked(d, D::kIdVtsiEnable));
  EXPECT_EQ(d.Get(D::kIdVtsiPath).text, ifo);
  EXPECT_FALSE(d.Get(D::kIdAspect43).enabled);
  d.Dispatch(ui::kIdOk, ui::Notify::Clicked);
  ASSERT_TRUE(d.Ended());
  EXPECT_EQ(dc.DC_VtsiEnable[0], 1);
  EXPECT_EQ(dc.DC_AtrImage[0][0x155], 2) << "both sub-picture streams of the VTSI";

  // Once set by hand, the fields are what the dialog shows.
  dc.DC_VtsiEnable[0] = 0;
  D again(f.session, f.host, f.chooser);
  EXPECT_FALSE(Checked(again, D::kIdVtsiEnable));
}

// A path left in the slot that names another title set is not the title's source.
TEST(AttSetDialogSource, AVtsiPathOfAnotherTitleSetIsNotTheSource) {
  test::AttFixture f;
  ComposeInto(f, {TestData("mpa169/VIDEO_TS/VTS_01_1.VOB")});
  ContentsTables& dc = f.session.contents();
  EXPECT_EQ(FieldText(dc.DC_VtsiFName[0]), "") << "a plain load keeps no VTSI";
  for (const std::string& path : {TestData("subs2/VIDEO_TS/VTS_01_0.IFO"), TestData("mpa169/VIDEO_TS/VTS_02_0.IFO")}) {
    SetFieldText(dc.DC_VtsiFName[0], path);
    D d(f.session, f.host, f.chooser);
    EXPECT_FALSE(Checked(d, D::kIdVtsiEnable)) << path;
    EXPECT_TRUE(Checked(d, D::kIdAspect169)) << path;
  }
}

}  // namespace
}  // namespace nemra
