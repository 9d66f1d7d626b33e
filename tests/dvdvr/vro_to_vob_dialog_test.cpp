// The conversion dialog: its enabling rule, the choosers and the range picker it opens, and the
// runs it refuses or starts, on a copy of the rdi/ recording (tests/data/README.md).
#include "dvdvr/vro_to_vob_dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dvdvr/trim_dialog.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using D = VroToVobDialog;

// Compared whole by Asked, so it has to match the dialog's wording to the byte. One test needs
// both its absence, in a cut-out run, and its presence, in a whole run.
constexpr char kChapterQuestion[] = "チャプター継承機能なしで処理を継続しますか？";

// Records what each chooser was opened with and answers from its script.
class RecordingChooser : public ui::PathChooser {
 public:
  // Folder calls leave mask empty; initial is the path the chooser was told to open on.
  struct Call {
    std::string caption, initial, mask;
  };
  std::vector<Call> calls;
  // Used from the front, one per chooser call. A nullopt entry plays a cancelled chooser, and so
  // does an empty queue.
  std::deque<std::optional<std::string>> answers;

  // The call is logged before the answer is taken, so calls also counts choosers that were
  // cancelled or whose path was refused.
  std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& initialFolder) override {
    calls.push_back({caption, initialFolder, ""});
    return Next();
  }
  std::optional<std::string> ChooseFile(const std::string& caption, const std::string& initialFile,
                                        const std::string& mask) override {
    calls.push_back({caption, initialFile, mask});
    return Next();
  }

 private:
  std::optional<std::string> Next() {
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class VroToVobDialogTest : public ::testing::Test {
 protected:
  // The range 100 to 400 is what the two sector fields show on opening. Tests that need other
  // settings must store them before Open, because the dialog takes its fields from the settings
  // when it is built.
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    SettingsRecord& st = session_.settings();
    st.ST_Following = 1;
    st.ST_InheritChapters = 1;
    st.ST_CutStart = 100;
    st.ST_CutEnd = 400;
  }

  // The callback counts how often the dialog asks for the time list to be shown. The dialog works
  // on the fixture's own session, so its changes can be read back from session_.
  std::unique_ptr<D> Open() {
    return std::make_unique<D>(session_, host_, chooser_, [this] { ++timeListsShown_; });
  }
  void Click(D& dialog, int id) { dialog.Dispatch(id, ui::Notify::Clicked); }
  // The box has to change before the click is dispatched: the handler stores what it finds in the
  // model, and in the other order it would store the old state.
  void Tick(D& dialog, int id, bool on) {
    dialog.Get(id).checked = on ? 1 : 0;  // as the renderer copies the ticked box into the model
    Click(dialog, id);
  }
  // Gives one answer for the two sector fields and the range button. If they disagree, the
  // expectations here fail the test; the returned value is that of the start field alone.
  bool RangeControlsEnabled(D& dialog) {
    const bool start = dialog.Get(D::kIdCutStart).enabled;
    EXPECT_EQ(dialog.Get(D::kIdCutEnd).enabled, start);
    EXPECT_EQ(dialog.Get(D::kIdCutRange).enabled, start);
    return start;
  }
  // A copy of the rdi/ recording with a manager that does not parse beside it; returns the VRO.
  std::string BrokenManagerRecording() {
    // The manager exists but holds 2048 times the letter x, so any run that reads it fails there
    // and asks kChapterQuestion.
    dir_.Write("VR_MANGR.IFO", std::string(2048, 'x'));
    return dir_.Write("VR_MOVIE.VRO", ReadWholeFile(TestData("dvdvr/rdi/VR_MOVIE.VRO"), size_t{1} << 24).value_or(""));
  }
  // Looks through all messages since the list was last cleared, so a test clears host_.messages
  // before a run it wants to judge alone.
  bool Asked(const std::string& text) const {
    for (const ui::RecordedMessage& m : host_.messages)
      if (m.text == text) return true;
    return false;
  }

  TempDir dir_{"vro_dialog"};
  Session session_;
  ui::HeadlessHost host_;
  RecordingChooser chooser_;
  int timeListsShown_ = 0;
};

// Opening the dialog already applies the enabling rule: with the cut-out on, inheritance is
// cleared in the stored setting as well as in the box, before any click.
TEST_F(VroToVobDialogTest, OpensOnTheSettingsAndACutOutSwitchesInheritanceOff) {
  SettingsRecord& st = session_.settings();
  SetFieldText(st.ST_VroInput, "/rec/VR_MOVIE.VRO");
  SetFieldText(st.ST_VroOutput, "/out/");
  st.ST_DiscImage = 1;
  for (const bool cutOn : {false, true}) {
    SCOPED_TRACE(cutOn);
    st.ST_CutOn = cutOn ? 1 : 0;
    // Set again in each pass, so the 0 expected with the cut-out on can only come from opening the
    // dialog.
    st.ST_InheritChapters = 1;
    auto dialog = Open();
    EXPECT_EQ(dialog->caption, "VRO→VOB変換");
    EXPECT_EQ(dialog->Get(D::kIdInput).text, "/rec/VR_MOVIE.VRO");
    EXPECT_EQ(dialog->Get(D::kIdOutput).text, "/out/");
    EXPECT_EQ(dialog->Get(D::kIdCutStart).text, "100");
    EXPECT_EQ(dialog->Get(D::kIdCutEnd).text, "400");
    EXPECT_EQ(dialog->Get(D::kIdCutOn).checked, cutOn ? 1 : 0);
    EXPECT_EQ(dialog->Get(D::kIdFollowing).checked, 1);
    EXPECT_EQ(dialog->Get(D::kIdDiscImage).checked, 1);
    EXPECT_EQ(dialog->Get(D::kIdMakeTimeList).checked, 0);
    EXPECT_EQ(RangeControlsEnabled(*dialog), cutOn);
    EXPECT_EQ(dialog->Get(D::kIdInheritChapters).enabled, !cutOn);
    EXPECT_EQ(dialog->Get(D::kIdInheritChapters).checked, cutOn ? 0 : 1);
    EXPECT_EQ(st.ST_InheritChapters, cutOn ? 0 : 1);
  }
}

TEST_F(VroToVobDialogTest, EachCheckBoxStoresItsSettingAndTheCutOutTogglesInheritance) {
  SettingsRecord& st = session_.settings();
  auto dialog = Open();
  struct Case {
    int id;
    // Points into the session's settings, so the loop reads what the handler has just stored.
    int32_t* setting;
  };
  for (const Case& c :
       {Case{D::kIdFollowing, &st.ST_Following}, Case{D::kIdDiscImage, &st.ST_DiscImage},
        Case{D::kIdMakeTimeList, &st.ST_MakeTimeList}, Case{D::kIdInheritChapters, &st.ST_InheritChapters}}) {
    // Off, on, off takes the setting through both changes whatever value it started with.
    for (const bool on : {false, true, false}) {
      Tick(*dialog, c.id, on);
      EXPECT_EQ(*c.setting, on ? 1 : 0) << c.id;
    }
  }
  // The loop left inheritance at 0. It is ticked again first, otherwise the 0 expected after the
  // cut-out would prove nothing.
  Tick(*dialog, D::kIdInheritChapters, true);
  Tick(*dialog, D::kIdCutOn, true);
  EXPECT_EQ(st.ST_CutOn, 1);
  EXPECT_TRUE(RangeControlsEnabled(*dialog));
  EXPECT_FALSE(dialog->Get(D::kIdInheritChapters).enabled);
  EXPECT_EQ(dialog->Get(D::kIdInheritChapters).checked, 0);
  EXPECT_EQ(st.ST_InheritChapters, 0);
  Tick(*dialog, D::kIdCutOn, false);
  EXPECT_EQ(st.ST_CutOn, 0);
  EXPECT_FALSE(RangeControlsEnabled(*dialog));
  EXPECT_TRUE(dialog->Get(D::kIdInheritChapters).enabled);
  EXPECT_EQ(dialog->Get(D::kIdInheritChapters).checked, 0);  // back on only by a tick of its own
}

TEST_F(VroToVobDialogTest, TheChoosersOpenOnTheSettingsAndFillTheFields) {
  SettingsRecord& st = session_.settings();
  SetFieldText(st.ST_VroInput, "/rec/VR_MOVIE.VRO");
  auto dialog = Open();
  // The input chooser looks for VRO files, or for image parts with the disc image switch.
  chooser_.answers = {"/rec/OTHER.VRO", std::nullopt, "/img/DISC.I01", std::string(300, 'a')};
  // The four input clicks use the answers in order: a new path, a cancel, an image part and a path
  // of 300 bytes, which is over the limit of 259.
  Click(*dialog, D::kIdInputBrowse);
  EXPECT_EQ(dialog->Get(D::kIdInput).text, "/rec/OTHER.VRO");
  EXPECT_EQ(FieldText(st.ST_VroInput), "/rec/OTHER.VRO");
  Tick(*dialog, D::kIdDiscImage, true);
  Click(*dialog, D::kIdInputBrowse);  // cancelled
  EXPECT_EQ(FieldText(st.ST_VroInput), "/rec/OTHER.VRO");
  Click(*dialog, D::kIdInputBrowse);
  EXPECT_EQ(dialog->Get(D::kIdInput).text, "/img/DISC.I01");
  Click(*dialog, D::kIdInputBrowse);  // too long for the field: refused
  EXPECT_EQ(FieldText(st.ST_VroInput), "/img/DISC.I01");
  // Only the refused path gives a message; the cancelled chooser passes silently and leaves the
  // field as it was.
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text, "パス名が長過ぎます（259バイトまで）.");
  ASSERT_EQ(chooser_.calls.size(), 4u);
  EXPECT_EQ(chooser_.calls[0].caption, "VROファイル（*.VRO）選択");
  EXPECT_EQ(chooser_.calls[0].initial, "/rec/VR_MOVIE.VRO");
  EXPECT_EQ(chooser_.calls[0].mask, "*.VRO");
  // The disc image box was ticked between the first and second call, so caption and mask follow
  // the switch at the time of the click.
  EXPECT_EQ(chooser_.calls[1].caption, "イメージファイル（*.I01～*.I09）選択");
  EXPECT_EQ(chooser_.calls[1].mask, "*.I0?");
  EXPECT_EQ(chooser_.calls[3].initial, "/img/DISC.I01");

  // The output chooser starts at the folder typed into the field.
  chooser_.calls.clear();
  chooser_.answers = {"/media/out/"};
  // Only the control's text changes here and ST_VroOutput is never set in this test, so "/typed/"
  // can reach the chooser only from the field.
  dialog->Get(D::kIdOutput).text = "/typed/";
  Click(*dialog, D::kIdOutputBrowse);
  ASSERT_EQ(chooser_.calls.size(), 1u);
  EXPECT_EQ(chooser_.calls[0].caption, "出力先フォルダ選択");
  EXPECT_EQ(chooser_.calls[0].initial, "/typed/");
  EXPECT_EQ(dialog->Get(D::kIdOutput).text, "/media/out/");
  EXPECT_EQ(FieldText(st.ST_VroOutput), "/media/out/");
}

TEST_F(VroToVobDialogTest, TheRangeButtonNeedsTheInputAndGivesBackThePickedVobus) {
  SettingsRecord& st = session_.settings();
  st.ST_CutOn = 1;
  auto dialog = Open();
  int picked = 0;
  // Plays the user while the range picker is open. It accepts with kIdOk and returns kIdCancel
  // afterwards; the picked range is still expected in the fields below.
  host_.modalScript = [&](ui::Dialog& d) {
    ++picked;
    // The cast to a reference throws if any other dialog is opened, which fails the test.
    auto& picker = dynamic_cast<TrimDialog&>(d);
    EXPECT_EQ(picker.startSector(), 0);  // "abc" is 0
    EXPECT_EQ(picker.endSector(), 419);  // the VOBU at or after 400
    d.Dispatch(ui::kIdOk, ui::Notify::Clicked);
    return ui::kIdCancel;
  };
  // With a missing input the error comes instead of the picker, so picked stays 0.
  dialog->Get(D::kIdInput).text = dir_.File("NONE.VRO");
  Click(*dialog, D::kIdCutRange);
  EXPECT_EQ(picked, 0);
  ASSERT_EQ(host_.messages.size(), 1u);
  EXPECT_EQ(host_.messages[0].text, "入力ファイルが見つかりません.");
  EXPECT_EQ(host_.messages[0].caption, "エラー");

  dialog->Get(D::kIdInput).text =
      dir_.Write("TITLE.VOB", ReadWholeFile(TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), size_t{1} << 24).value_or(""));
  dialog->Get(D::kIdCutStart).text = "abc";
  dialog->Get(D::kIdCutEnd).text = "400";
  Click(*dialog, D::kIdCutRange);
  EXPECT_EQ(picked, 1);
  // The fields take the picker's sectors and not the typed text: "abc" becomes 0, and 400 moves up
  // to 419, the next VOBU boundary.
  EXPECT_EQ(dialog->Get(D::kIdCutStart).text, "0");
  EXPECT_EQ(dialog->Get(D::kIdCutEnd).text, "419");
  EXPECT_EQ(st.ST_CutStart, 0);
  EXPECT_EQ(st.ST_CutEnd, 419);
  EXPECT_EQ(FieldText(st.ST_VroInput), dir_.File("TITLE.VOB"));
}

TEST_F(VroToVobDialogTest, RefusedRunsKeepTheDialogOpenAndTheSettingsAsEntered) {
  const std::string input = BrokenManagerRecording();
  std::filesystem::create_directory(dir_.File("out"));
  dir_.Write("out/OLD.VOB", "old");
  struct Case {
    std::string name, input, output, message;
  };
  // Each case must give exactly one message. The first one also names the folder with the old VOB,
  // so it shows that the input is checked before the question about deleting is asked.
  const Case cases[] = {
      {"no input", dir_.File("NONE.VRO"), dir_.File("out"), "入力ファイルが存在しません."},
      {"relative output", input, "out", "出力先フォルダはフルパス（例：/home/user/VR_DATA）で指定してください."},
      {"old VOBs kept", input, dir_.File("out"),
       "出力先フォルダに『*.VOB』が既に存在します.\nこれらをすべて削除してよいですか？"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.messages.clear();
    host_.answers = {ui::MsgAnswer::No};
    auto dialog = Open();
    // The cut-out keeps the broken manager from being read. With inheritance on, its question
    // would come on top of the message each case expects.
    Tick(*dialog, D::kIdCutOn, true);
    dialog->Get(D::kIdInput).text = c.input;
    dialog->Get(D::kIdOutput).text = c.output;
    dialog->Get(D::kIdCutStart).text = "12";
    dialog->Get(D::kIdCutEnd).text = "34";
    Click(*dialog, ui::kIdOk);
    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0].text, c.message);
    EXPECT_FALSE(dialog->Ended());
    EXPECT_EQ(host_.progressOpened, 0);
    const SettingsRecord& st = session_.settings();
    EXPECT_EQ(FieldText(st.ST_VroInput), c.input);
    EXPECT_EQ(FieldText(st.ST_VroOutput), c.output);
    // 12 and 34 differ from the 100 and 400 of SetUp, so they show that the typed range is stored
    // even when the run is refused.
    EXPECT_EQ(st.ST_CutStart, 12);
    EXPECT_EQ(st.ST_CutEnd, 34);
  }
  EXPECT_EQ(dir_.Read("out/OLD.VOB"), "old");
  EXPECT_FALSE(dir_.Exists("out/VTS_01_1.VOB"));
  EXPECT_EQ(timeListsShown_, 0);
}

TEST_F(VroToVobDialogTest, ACutOutRunNeverReadsTheManagerAndAWholeRunAsksWhenItFails) {
  // The broken manager serves as a probe: a run that reads it asks the chapter question, a run
  // that leaves it alone ends normally.
  const std::string input = BrokenManagerRecording();
  SettingsRecord& st = session_.settings();
  st.ST_MakeTimeList = 1;
  auto dialog = Open();
  dialog->Get(D::kIdInput).text = input;
  dialog->Get(D::kIdOutput).text = dir_.File("out");
  Tick(*dialog, D::kIdCutOn, true);
  dialog->Get(D::kIdCutStart).text = "0";
  dialog->Get(D::kIdCutEnd).text = "99999";
  Click(*dialog, ui::kIdOk);
  EXPECT_FALSE(Asked(kChapterQuestion));
  ASSERT_FALSE(host_.messages.empty());
  EXPECT_EQ(host_.messages.back().text, "正常終了しました.");
  EXPECT_TRUE(dir_.Exists("out/VTS_01_1.VOB"));
  EXPECT_GT(session_.timeList().TL_VobuNum, 0);
  EXPECT_EQ(timeListsShown_, 1);
  EXPECT_FALSE(dialog->Ended());  // open for the next conversion

  // Without the cut-out the manager is read; its failure asks, and No stops before the output.
  host_.messages.clear();
  Tick(*dialog, D::kIdCutOn, false);
  // Taking the cut-out off does not bring inheritance back, so it needs its own tick before the
  // manager is read again.
  Tick(*dialog, D::kIdInheritChapters, true);
  host_.answers = {ui::MsgAnswer::No};
  Click(*dialog, ui::kIdOk);
  EXPECT_TRUE(Asked(kChapterQuestion));
  // The first run left VTS_01_1.VOB in the folder, so a run that got as far as the output would
  // have asked to delete it.
  EXPECT_FALSE(Asked("出力先フォルダに『*.VOB』が既に存在します.\nこれらをすべて削除してよいですか？"));
  EXPECT_EQ(host_.progressOpened, 1);  // the first run's only
  EXPECT_EQ(timeListsShown_, 1);

  // A run without the time list leaves the main window's list alone.
  host_.messages.clear();
  // With inheritance off the broken manager raises no question, and the single Yes goes to the
  // question about the old VOBs.
  Tick(*dialog, D::kIdInheritChapters, false);
  Tick(*dialog, D::kIdMakeTimeList, false);
  host_.answers = {ui::MsgAnswer::Yes};  // delete the first run's VOBs
  Click(*dialog, ui::kIdOk);
  EXPECT_EQ(host_.messages.back().text, "正常終了しました.");
  EXPECT_EQ(timeListsShown_, 1);
}

}  // namespace
}  // namespace nemra
