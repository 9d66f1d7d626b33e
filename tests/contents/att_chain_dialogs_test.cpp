// The dialogs the attribute dialog opens: the VTSI file chooser, the program chain information
// and the audio/sub-picture selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/choosers_layout_check.h"
#include "app/path_select_dialogs.h"
#include "contents/att_fixture.h"
#include "contents/att_set_dialog.h"
#include "contents/pgc_inf_dialog.h"
#include "contents/select_ac_dialog.h"
#include "contents/vtsi_attributes.h"

namespace nemra {
namespace {

using D = AttSetDialog;
using test::AttFixture;
using ui::Notify;

// Drives the dialogs without a screen: a test sets control values, dispatches clicks, then reads
// back controls, messages and the session's tables. A dialog opened from another is answered by
// the host's modalScript, which casts it to the expected type and presses its buttons. The scripts
// return 0 whichever button they press, so the outcome comes from the dialog itself. The assertion
// in Click leaves Click alone, not the calling test, and it passes for a disabled button as well,
// so tests check the effect separately.
void Click(ui::Dialog& d, int id) { ASSERT_TRUE(d.Dispatch(id, Notify::Clicked)) << id; }

// Opens the attribute dialog with the VTSI check on, `path` and chain `chain`.
std::unique_ptr<D> VtsiDialog(AttFixture& f, const std::string& path, const std::string& chain) {
  auto d = std::make_unique<D>(f.session, f.host, f.chooser);
  // Setting checked does not notify the dialog, so the click is dispatched by hand. Path and chain
  // are filled in afterwards, so nothing done in response to the click can overwrite them.
  d->Get(D::kIdVtsiEnable).checked = 1;
  d->Dispatch(D::kIdVtsiEnable, Notify::Clicked);
  d->Get(D::kIdVtsiPath).text = path;
  d->Get(D::kIdChainNo).text = chain;
  return d;
}

TEST(AttChooser, BrowseListsTitleSetFilesAndReplacesThePath) {
  AttFixture f;
  D d(f.session, f.host, f.chooser);
  // The chooser is expected to open in the folder of the path already in the field.
  d.Get(D::kIdVtsiPath).text = test::Dvd43Ifo();
  std::string folder;
  std::vector<std::string> files;
  bool pick = true;
  f.host.modalScript = [&](ui::Dialog& dialog) {
    auto* chooser = dynamic_cast<app::ViewerSelectDialog*>(&dialog);
    EXPECT_NE(chooser, nullptr);
    // EXPECT_NE does not stop the script, and ASSERT cannot be used in a lambda that returns a
    // value, so this return keeps the null pointer from being used.
    if (!chooser) return ui::kIdCancel;
    EXPECT_EQ(chooser->caption, "VTSIファイル（VTS_##_0.IFO）選択");
    folder = chooser->currentPath();
    // The folder and file list are copied out while the chooser is open and compared after the
    // click has returned.
    files = chooser->Get(app::kChooserFilesId).items;
    chooser->Get(app::kChooserFilesId).selection = 0;
    chooser->Dispatch(pick ? ui::kIdOk : ui::kIdCancel, Notify::Clicked);
    return 0;
  };
  d.Get(D::kIdVtsiEnable).checked = 1;
  // The check was set without a click notification, so the enabled states have to be brought in
  // line before Browse is pressed.
  d.ApplyEnabling();
  Click(d, D::kIdVtsiBrowse);
  EXPECT_EQ(folder, TestData("dvd43/VIDEO_TS/"));
  EXPECT_EQ(files, std::vector<std::string>{"VTS_01_0.IFO"});  // not VIDEO_TS.IFO or the VOB
  EXPECT_EQ(d.Get(D::kIdVtsiPath).text, folder + "VTS_01_0.IFO");

  // The script holds pick by reference, so it cancels from here on. A different path goes into the
  // field first; otherwise an unchanged field would look the same as the earlier choice.
  pick = false;
  d.Get(D::kIdVtsiPath).text = test::Dvd169Ifo();
  Click(d, D::kIdVtsiBrowse);
  EXPECT_EQ(d.Get(D::kIdVtsiPath).text, test::Dvd169Ifo());
  EXPECT_TRUE(f.host.messages.empty());
}

// Covers a file with a single chain, where neither step button is enabled, and a crafted one with
// three, where stepping must stop at both ends.
TEST(PgcInfDialog, ShowsTheFixtureAndStepsWithoutWrapping) {
  AttFixture f;
  VtsiImage image;
  ASSERT_EQ(ReadVtsiImage(f.session, test::Dvd169Ifo(), image), VtsiAttrRead::kOk);
  PgcInfDialog one(image, 1);
  EXPECT_EQ(PgcInfDialog::kResourceId, 10);
  EXPECT_EQ(one.caption, "PGC情報");
  EXPECT_TRUE(one.greyBackground);
  app::testing::ExpectCleanLayout(one);
  EXPECT_EQ(one.Get(PgcInfDialog::kIdTitleSetLines).items, TitleSetLines(image));
  EXPECT_EQ(one.Get(PgcInfDialog::kIdChainLines).items,
            (std::vector<std::string>{"PGC No.= 1 / 1", " 1: 80 00", " 2: 81 00"}));
  EXPECT_EQ(one.Get(PgcInfDialog::kIdPrevious).text, "前のPGC(&P)");
  EXPECT_EQ(one.Get(PgcInfDialog::kIdNext).text, "次のPGC(&N)");
  EXPECT_EQ(one.Get(ui::kIdOk).text, "PGC選択(&S)");
  // One chain: nothing to step through.
  EXPECT_FALSE(one.Get(PgcInfDialog::kIdPrevious).enabled);
  EXPECT_FALSE(one.Get(PgcInfDialog::kIdNext).enabled);

  // The second read replaces the image `one` was built on; `one` is not used again below.
  const std::string path = f.Write(test::CraftedVtsi({.chains = 3, .audio = 1, .subp = 1}));
  ASSERT_EQ(ReadVtsiImage(f.session, path, image), VtsiAttrRead::kOk);
  // Starts on the middle chain of three, so both directions are open.
  PgcInfDialog d(image, 2);
  EXPECT_TRUE(d.Get(PgcInfDialog::kIdPrevious).enabled);
  EXPECT_TRUE(d.Get(PgcInfDialog::kIdNext).enabled);
  // The first row gives the position and the number of chains. The audio row with two bytes and
  // the sub-picture row with four follow, each kind numbered from 1.
  EXPECT_EQ(d.Get(PgcInfDialog::kIdChainLines).items,
            (std::vector<std::string>{"PGC No.= 2 / 3", " 1: 80 02", " 1: 80 02 00 00"}));
  // From chain 2, Next gives 3 and a second Next stays there; three times Previous gives 2, 1 and
  // 1, and the last Next returns to 2.
  const int steps[] = {PgcInfDialog::kIdNext,     PgcInfDialog::kIdNext,     PgcInfDialog::kIdPrevious,
                       PgcInfDialog::kIdPrevious, PgcInfDialog::kIdPrevious, PgcInfDialog::kIdNext};
  const int shown[] = {3, 3, 2, 1, 1, 2};
  for (size_t i = 0; i < std::size(steps); ++i) {
    Click(d, steps[i]);
    EXPECT_EQ(d.shownChain(), shown[i]) << i;
    EXPECT_EQ(d.Get(PgcInfDialog::kIdChainLines).items.front(), "PGC No.= " + std::to_string(shown[i]) + " / 3");
  }
  Click(d, ui::kIdOk);
  EXPECT_TRUE(d.Ended());
  EXPECT_EQ(d.Result(), ui::kIdOk);
  // OK takes the chain shown at that moment, here the one the last step led to.
  EXPECT_EQ(d.chosenChain(), 2);
}

// A chain whose bytes lie outside the file shows only its number and cannot be chosen.
TEST(PgcInfDialog, AChainOutsideTheBytesReadCannotBeChosen) {
  AttFixture f;
  test::VtsiLayout layout;
  // The layout is filled in along with the bytes and tells where the chain table lies, so that one
  // field can be patched.
  std::vector<uint8_t> bytes = test::CraftedVtsi({.chains = 2}, &layout);
  // Points chain 2 at byte 16777215 of its table, far past the end of the crafted file. Chain 1
  // stays valid and the read below still succeeds, so it is left to the dialog to notice.
  PutBE32(bytes.data() + layout.pgcit + PgciSrpPosition(2) + kPgciSrpPgcStartByte, 0x00FFFFFF);
  VtsiImage image;
  ASSERT_EQ(ReadVtsiImage(f.session, f.Write(bytes), image), VtsiAttrRead::kOk);
  PgcInfDialog d(image, 1);
  Click(d, PgcInfDialog::kIdNext);
  EXPECT_EQ(d.Get(PgcInfDialog::kIdChainLines).items, std::vector<std::string>{"PGC No.= 2 / 2"});
  EXPECT_FALSE(d.Get(ui::kIdOk).enabled);
  // Dispatch accepts the click on the disabled button, but the dialog must stay open.
  Click(d, ui::kIdOk);
  EXPECT_FALSE(d.Ended());
  Click(d, PgcInfDialog::kIdPrevious);
  // The block applies to the chain shown, not to the dialog: going back to a readable chain
  // enables OK again.
  EXPECT_TRUE(d.Get(ui::kIdOk).enabled);
  Click(d, ui::kIdCancel);
  EXPECT_EQ(d.Result(), ui::kIdCancel);
  // Chains are numbered from 1, so 0 means that none was chosen.
  EXPECT_EQ(d.chosenChain(), 0);
}

TEST(PgcInfDialog, ChosenFromTheAttributeDialogIntoTheChainField) {
  AttFixture f;
  const std::string path = f.Write(test::CraftedVtsi({.chains = 3}));
  auto d = VtsiDialog(f, path, "2");
  // Counts the script's runs; without it, a dialog that never opened would leave the expectations
  // inside the script unchecked.
  int opened = 0;
  int answer = ui::kIdOk;
  f.host.modalScript = [&](ui::Dialog& dialog) {
    auto* info = dynamic_cast<PgcInfDialog*>(&dialog);
    EXPECT_NE(info, nullptr);
    if (!info) return ui::kIdCancel;
    ++opened;
    // Holds in both rounds: the dialog opens at the chain typed in the field, and cancelling the
    // first round leaves "2" there.
    EXPECT_EQ(info->shownChain(), 2);
    info->Dispatch(PgcInfDialog::kIdNext, Notify::Clicked);
    info->Dispatch(answer, Notify::Clicked);
    return 0;
  };
  answer = ui::kIdCancel;
  Click(*d, D::kIdPgcInfo);
  EXPECT_EQ(d->Get(D::kIdChainNo).text, "2");
  answer = ui::kIdOk;
  Click(*d, D::kIdPgcInfo);
  EXPECT_EQ(opened, 2);
  // The step from 2 to 3 reaches the field only when the dialog is closed with OK.
  EXPECT_EQ(d->Get(D::kIdChainNo).text, "3");
  EXPECT_TRUE(f.host.messages.empty());

  // Reading errors show their message and open nothing.
  d->Get(D::kIdVtsiPath).text = "";
  Click(*d, D::kIdPgcInfo);
  d->Get(D::kIdVtsiPath).text = f.dir.File("VTS_05_0.IFO");
  Click(*d, D::kIdPgcInfo);
  // The count is still 2, so neither the empty path nor the absent file opened the dialog.
  EXPECT_EQ(opened, 2);
  ASSERT_EQ(f.host.messages.size(), 2u);
  EXPECT_EQ(f.host.messages[0].text, "VTSIファイルが指定されていません.");
  EXPECT_EQ(f.host.messages[1].text, "VTSIファイルが開けません.");
  EXPECT_FALSE(d->Ended());
}

// Title 0 starts with audio entries 0, 2, 4 and 6 and sub-picture entries 1 and 31 in use. The
// VTSI lists just 3 audio and 4 sub-picture streams, so the marks at 4, 6 and 31 have no row and
// reveal whether storing touches entries past the lists.
struct SelectFixture : AttFixture {
  std::string path = Write(test::CraftedVtsi({.audio = 3, .subp = 4}));
  SelectFixture() {
    uint8_t* a = session.contents().DC_A_Use[0];
    uint8_t* c = session.contents().DC_C_Use[0];
    const uint8_t audio[8] = {1, 0, 1, 0, 1, 0, 1, 0};
    std::memcpy(a, audio, 8);
    std::memset(c, 0, 32);
    c[1] = 1;
    c[31] = 1;
  }
};

TEST(SelectAcDialog, ListsTheStreamsMarkedByTheTitle) {
  SelectFixture f;
  VtsiImage image;
  ASSERT_EQ(ReadVtsiImage(f.session, f.path, image), VtsiAttrRead::kOk);
  SelectAcDialog d(f.session.contents(), 0, image);
  EXPECT_EQ(SelectAcDialog::kResourceId, 18);
  EXPECT_EQ(d.caption, "音声／字幕間引き");
  app::testing::ExpectCleanLayout(d);
  EXPECT_TRUE(d.Get(SelectAcDialog::kIdAudioList).multiSelect);
  EXPECT_TRUE(d.Get(SelectAcDialog::kIdSubpList).multiSelect);
  // Entries 0 and 2 are in use, so rows 1 and 3 carry the star. The marks at entries 4 and 6 add
  // no rows.
  EXPECT_EQ(
      d.Get(SelectAcDialog::kIdAudioList).items,
      (std::vector<std::string>{"* 1: 04 01 61 61 00 00 00 00  aa  DD_2", "  2: 04 01 61 62 00 00 00 00  ab  DD_2",
                                "* 3: 04 01 61 63 00 00 00 00  ac  DD_2"}));
  EXPECT_EQ(d.Get(SelectAcDialog::kIdSubpList).items,
            (std::vector<std::string>{"  1: 00 00 73 61 00 00  sa", "* 2: 00 00 73 62 00 00  sb",
                                      "  3: 00 00 73 63 00 00  sc", "  4: 00 00 73 64 00 00  sd"}));
  std::vector<std::string> texts;
  // These buttons and the legend are looked up by text, so their order and ids do not matter here.
  for (const ui::Control& c : d.controls) texts.push_back(c.text);
  for (const char* t : {"ON", "OFF", "ALL ON", "ALL OFF", "* : 有効", "設定(&S)", "ｷｬﾝｾﾙ(&C)"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

// The marking buttons work on their own list; "設定" stores the marks of the listed streams
// and leaves the entries past them.
TEST(SelectAcDialog, MarksAndStore) {
  SelectFixture f;
  // The attribute dialog takes the title from the session; title 0 is the one the fixture has
  // marked.
  f.session.contents().DC_CurTitle = 0;
  auto d = VtsiDialog(f, f.path, "1");
  f.host.modalScript = [&](ui::Dialog& dialog) {
    auto* s = dynamic_cast<SelectAcDialog*>(&dialog);
    EXPECT_NE(s, nullptr);
    if (!s) return ui::kIdCancel;
    ui::Control& audio = s->Get(SelectAcDialog::kIdAudioList);
    ui::Control& subp = s->Get(SelectAcDialog::kIdSubpList);
    audio.selected = {1, 2, 9, -1};  // rows the list does not have are ignored
    // Row 1 was off and row 2 already on; both end up on, so the button sets marks and does not
    // toggle them.
    s->Dispatch(SelectAcDialog::kIdAudioOn, Notify::Clicked);
    audio.selected = {0};
    s->Dispatch(SelectAcDialog::kIdAudioOff, Notify::Clicked);
    EXPECT_EQ(audio.items[0][0], ' ');
    EXPECT_EQ(audio.items[1][0], '*');
    EXPECT_EQ(audio.items[2][0], '*');
    s->Dispatch(SelectAcDialog::kIdSubpAllOn, Notify::Clicked);
    subp.selected = {3};
    // All four rows were just switched on, so clearing row 3 leaves 1, 1, 1, 0.
    s->Dispatch(SelectAcDialog::kIdSubpOff, Notify::Clicked);
    EXPECT_EQ(audio.items[0][0], ' ');  // the sub-picture buttons leave the audio list
    s->Dispatch(ui::kIdOk, Notify::Clicked);
    return 0;
  };
  Click(*d, D::kIdSelectStreams);
  const ContentsTables& dc = f.session.contents();
  const std::vector<uint8_t> audio(dc.DC_A_Use[0], dc.DC_A_Use[0] + 8);
  // The three listed entries change from 1 0 1 to 0 1 1, while entries 3 to 7 keep the fixture's 0
  // 1 0 1 0.
  EXPECT_EQ(audio, (std::vector<uint8_t>{0, 1, 1, 0, 1, 0, 1, 0}));
  std::vector<uint8_t> subp(32, 0);
  subp[0] = subp[1] = subp[2] = 1;
  // Entry 31 lies past the four listed streams and keeps its mark.
  subp[31] = 1;
  EXPECT_EQ(std::vector<uint8_t>(dc.DC_C_Use[0], dc.DC_C_Use[0] + 32), subp);
  // The marks stay even when the attribute dialog is then cancelled.
  Click(*d, ui::kIdCancel);
  EXPECT_EQ(dc.DC_A_Use[0][0], 0);
  EXPECT_TRUE(f.host.messages.empty());
}

TEST(SelectAcDialog, AllOffThenCancelStoresNothingAndAnInvalidChainFallsBackToOne) {
  SelectFixture f;
  // Takes the whole contents, so a change anywhere in them is noticed, not just one in the marks.
  const std::vector<uint8_t> before = f.ContentsBytes();
  auto d = VtsiDialog(f, f.path, "7");
  int opened = 0;
  f.host.modalScript = [&](ui::Dialog& dialog) {
    ++opened;
    dialog.Dispatch(SelectAcDialog::kIdAudioAllOff, Notify::Clicked);
    dialog.Dispatch(SelectAcDialog::kIdSubpAllOff, Notify::Clicked);
    // This row was starred by the fixture, so the blank shows that All Off worked on the list
    // before it was cancelled.
    EXPECT_EQ(dialog.Get(SelectAcDialog::kIdAudioList).items[0][0], ' ');
    dialog.Dispatch(ui::kIdCancel, Notify::Clicked);
    return 0;
  };
  Click(*d, D::kIdSelectStreams);
  // The invalid chain number 7 leads to a message, yet the selection still opens, once, using
  // chain 1.
  EXPECT_EQ(opened, 1);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "有効なﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝ番号ではありません（有効値：1～1）.\n１に変更します.");
  // Neither the cleared marks nor the corrected chain number has reached the session.
  EXPECT_EQ(f.ContentsBytes(), before);
}

}  // namespace
}  // namespace nemra
