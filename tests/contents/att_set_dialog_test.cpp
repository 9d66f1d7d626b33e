// The attribute dialog: its controls and layout, the states loaded from a title, the enabling
// rule, confirming by hand and from a VTSI, the "全ﾀｲﾄﾙ共通" copies and cancelling.
#include "contents/att_set_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/choosers_layout_check.h"
#include "contents/att_fixture.h"
#include "contents/pgc_inf_dialog.h"
#include "contents/vtsi_attributes.h"
#include "platform/text_file.h"

namespace nemra {
namespace {

using D = AttSetDialog;
using test::AttFixture;
using ui::ControlKind;
using ui::Notify;

// A file that can't be read gives an empty vector rather than a failure, so a test that indexes
// the bytes has to check the size first, as ConfirmFromTheFixtureVtsi does.
std::vector<uint8_t> FileBytes(const std::string& path) {
  const auto text = ReadWholeFile(path, 1 << 20);
  return text ? std::vector<uint8_t>(text->begin(), text->end()) : std::vector<uint8_t>();
}

// ASSERT_TRUE needs a function returning void and leaves just this helper when it fails; the
// calling test goes on with its next line. The id is printed so that the refused control can be
// told from the log.
void Click(ui::Dialog& d, int id) { ASSERT_TRUE(d.Dispatch(id, Notify::Clicked)) << id; }
// The new state is stored before the click is sent, because the dialog reacts to the state it
// finds then: ticking kIdVtsiEnable this way switches the enabling. Tests that need no reaction
// write `checked` directly instead.
void SetCheck(ui::Dialog& d, int id, bool on) {
  d.Get(id).checked = on ? 1 : 0;
  Click(d, id);
}
// The id must belong to a control of the dialog, since the result of Find is dereferenced without
// a null check.
bool Checked(const ui::Dialog& d, int id) { return d.Find(id)->checked != 0; }

// The comparison runs both ways. The table is looked up in the dialog by id, then whatever the
// table did not name must be static text matching a fixed list, so a control added to the dialog
// without a row here fails too.
TEST(AttSetDialog, EveryControlWithItsTextKindAndVisibility) {
  AttFixture f;
  D d(f.session, f.host, f.chooser);
  EXPECT_EQ(D::kResourceId, 8);
  EXPECT_EQ(d.caption, "属性設定");
  EXPECT_TRUE(d.greyBackground);
  struct Expected {
    int id;
    ControlKind kind;
    const char* text;
    bool visible;
  };
  const ControlKind R = ControlKind::RadioButton, C = ControlKind::CheckBox, B = ControlKind::PushButton;
  // Rows with `false` are controls that exist but are hidden. They still carry state between the
  // stored title and the dialog, so they have to stay findable by id.
  std::vector<Expected> expected = {
      {D::kIdAspect43, R, "4:3", true},
      {D::kIdAspect169, R, "16:9", true},
      {D::kIdResD1, R, "D1", true},
      {D::kIdResHalfD1, R, "Half D1", true},
      {D::kIdResAuto, R, "自動検出", true},
      {D::kIdVtsiEnable, C, "VTSI情報(VTS_##_0.IFO)に合わせる（ｱｽﾍﾟｸﾄ比＋音声＋字幕）", true},
      {D::kIdVtsiPath, ControlKind::Edit, "", true},
      {D::kIdVtsiBrowse, B, "参照(&R)...", true},
      {D::kIdChainNo, ControlKind::Edit, "1", true},
      {D::kIdPgcInfo, B, "PGC情報(&P)...", true},
      {D::kIdFirstAudioOnly, C, "音声情報を１個に限定", false},
      {D::kIdFirstSubpOnly, C, "字幕情報を１個に限定", false},
      {D::kIdAudioPriority, ControlKind::ComboBox, "", false},
      {D::kIdSubpPriority, ControlKind::ComboBox, "", false},
      {D::kIdSelectStreams, B, "間引き...", false},
      {D::kIdFreeOp, C, "禁止操作を解除", true},
      {D::kIdSkipIlv, C, "ｲﾝﾀｰﾘｰﾌﾞを排除", false},
      {D::kIdVobCellRenumber, C, "VOB/ｾﾙIDを更新", true},
      {D::kIdVobFirst, R, "VOB優先", true},
      {D::kIdCellFirst, R, "ｾﾙ優先", true},
      {D::kIdVobCellAuto, R, "自動", true},
      {D::kIdVobuPointer, C, "VOBUﾎﾟｲﾝﾀ更新", true},
      {D::kIdSeamless, C, "ｼｰﾑﾚｽで強行(危険)", true},
      {D::kIdFirstPlay, C, "ﾃﾞｨｽｸを自動的に再生", true},
      {D::kIdBrokenLink, C, "画像の乱れを軽減", true},
      {D::kIdRegionAll, C, "ﾘｰｼﾞｮﾝNo. ALL", true},
      {D::kIdAllSet, C, "全ﾀｲﾄﾙ共通", true},
      {D::kIdSeriesNext, R, "次のﾀｲﾄﾙを連続再生", true},
      {D::kIdSeriesEndless, R, "ｴﾝﾄﾞﾚｽ再生", true},
      {D::kIdSeriesStop, R, "ﾀｲﾄﾙ毎に再生終了", true},
      {D::kIdSeriesRepeat, R, "ﾀｲﾄﾙ内ﾘﾋﾟｰﾄ", true},
      {ui::kIdOk, ControlKind::DefPushButton, "設定(&S)", true},
      {ui::kIdCancel, B, "ｷｬﾝｾﾙ(&C)", true},
  };
  // These constants are arrays of three ids, one per audio stream, and the same index in each
  // belongs to the same stream.
  const auto& enable = D::kIdAudioEnable;
  const auto& pcm = D::kIdAudioPcm;
  const auto& dolby = D::kIdAudioDolby2;
  const auto& mpeg = D::kIdAudioMpeg1;
  const auto& d51 = D::kIdAudioDolby51;
  const auto& dts = D::kIdAudioDts51;
  const auto& jp = D::kIdAudioJapanese;
  const auto& en = D::kIdAudioEnglish;
  const char* enableText[3] = {"音声１有効", "音声２有効", "音声３有効"};
  // Adds eight rows per stream. The two 5.1 codings are hidden yet present, because a stored
  // coding 2 or 3 still needs a radio button to be shown by and read back from.
  for (int i = 0; i < 3; ++i) {
    expected.push_back({enable[i], C, enableText[i], true});
    expected.push_back({pcm[i], R, "ﾘﾆｱPCM", true});
    expected.push_back({dolby[i], R, "Dolby 2Ch", true});
    expected.push_back({mpeg[i], R, "MPEG1", true});
    expected.push_back({d51[i], R, "Dolby 5.1Ch", false});
    expected.push_back({dts[i], R, "DTS 5.1Ch", false});
    expected.push_back({jp[i], R, "日本語", true});
    expected.push_back({en[i], R, "英語", true});
  }
  std::set<int> ids;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    const ui::Control* c = d.Find(e.id);
    // ASSERT rather than EXPECT, as the pointer is dereferenced in the lines that follow.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, e.kind);
    EXPECT_EQ(c->text, e.text);
    EXPECT_EQ(c->visible, e.visible);
    ids.insert(e.id);
  }
  // The rest are the group captions and the text beside the chain number.
  std::vector<std::string> statics;
  // Controls already matched by id are skipped; the texts of the others are collected in the order
  // in which the dialog holds them.
  for (const ui::Control& c : d.controls) {
    if (ids.count(c.id)) continue;
    EXPECT_EQ(c.kind, ControlKind::Static) << c.id;
    statics.push_back(c.text);
  }
  // Comparing whole vectors fixes the number, the wording and the order of the captions, including
  // the trailing space in the first one.
  EXPECT_EQ(statics,
            (std::vector<std::string>{"< ﾏﾆｭｱﾙ設定 > ", "<ｱｽﾍﾟｸﾄ比>", "<解像度>", "<音声>", "< IFO流用(通常) >",
                                      "番目のﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝに合わせる（通常１）", "<全ﾀｲﾄﾙに影響>"}));

  const std::vector<std::string>& audio = d.Get(D::kIdAudioPriority).items;
  // The size is asserted before the entries are indexed. Eight and thirty-two entries match the
  // eight audio and thirty-two sub-picture controls that a program chain holds.
  ASSERT_EQ(audio.size(), 8u);
  EXPECT_EQ(audio.front(), "第１音声優先(通常)");
  EXPECT_EQ(audio[1], "第２音声優先");
  EXPECT_EQ(audio.back(), "第８音声優先");
  const std::vector<std::string>& subp = d.Get(D::kIdSubpPriority).items;
  ASSERT_EQ(subp.size(), 32u);
  EXPECT_EQ(subp.front(), "第１字幕優先(通常)");
  // Entries 8 and 9 lie on either side of a change in the numbering: up to nine the digit is
  // full-width, from ten on the digits are half-width.
  EXPECT_EQ(subp[8], "第９字幕優先");
  EXPECT_EQ(subp[9], "第10字幕優先");
  EXPECT_EQ(subp.back(), "第32字幕優先");
}

// What the user sees fits and nothing overlaps; the hidden controls lie outside the dialog.
TEST(AttSetDialog, LayoutOfTheVisibleControlsAndHiddenOnesOutside) {
  AttFixture f;
  D d(f.session, f.host, f.chooser);
  // The hidden controls are erased from a copy, because the loop below still needs the complete
  // list in `d`.
  ui::Dialog visible(d);
  std::erase_if(visible.controls, [](const ui::Control& c) { return !c.visible; });
  app::testing::ExpectCleanLayout(visible);
  for (const ui::Control& c : d.controls) {
    if (c.kind == ControlKind::RadioButton) {
      // A radio button must be at least 12 units wider than its text, so a text of 40 units needs
      // a width of 52. The loop covers hidden radio buttons as well.
      EXPECT_LE(app::testing::TextWidthDu(c.text) + 12, c.rect.w) << c.text;
    }
    if (!c.visible) {
      // Lying past one edge, right or bottom, is enough to keep a hidden control out of the
      // visible area.
      EXPECT_TRUE(c.rect.x >= d.width || c.rect.y >= d.height) << c.id;
    }
  }
}

// Each radio group holds exactly its buttons, the hidden codings with the visible ones of
// their stream; the groups run as the renderer forms them (from a groupStart button).
TEST(AttSetDialog, RadioGroups) {
  // Ten groups: aspect, resolution, coding and language for each of three streams, cell numbering,
  // and title series. The count is compared with the group starts at the end of the test.
  const std::vector<std::vector<int>> groups = {
      {D::kIdAspect43, D::kIdAspect169},
      {D::kIdResD1, D::kIdResHalfD1, D::kIdResAuto},
      {D::kIdAudioPcm[0], D::kIdAudioDolby2[0], D::kIdAudioMpeg1[0], D::kIdAudioDolby51[0], D::kIdAudioDts51[0]},
      {D::kIdAudioJapanese[0], D::kIdAudioEnglish[0]},
      {D::kIdAudioPcm[1], D::kIdAudioDolby2[1], D::kIdAudioMpeg1[1], D::kIdAudioDolby51[1], D::kIdAudioDts51[1]},
      {D::kIdAudioJapanese[1], D::kIdAudioEnglish[1]},
      {D::kIdAudioPcm[2], D::kIdAudioDolby2[2], D::kIdAudioMpeg1[2], D::kIdAudioDolby51[2], D::kIdAudioDts51[2]},
      {D::kIdAudioJapanese[2], D::kIdAudioEnglish[2]},
      {D::kIdVobFirst, D::kIdCellFirst, D::kIdVobCellAuto},
      {D::kIdSeriesNext, D::kIdSeriesEndless, D::kIdSeriesStop, D::kIdSeriesRepeat},
  };
  AttFixture f;
  D d(f.session, f.host, f.chooser);
  for (const auto& group : groups)
    for (int id : group) {
      SCOPED_TRACE(id);
      // The states are recorded anew before each click, since earlier clicks have already moved
      // the selections. Controls outside the group are compared with this snapshot, not with the
      // states at opening.
      std::vector<int> before;
      for (const ui::Control& c : d.controls) before.push_back(c.checked);
      Click(d, id);
      for (size_t k = 0; k < d.controls.size(); ++k) {
        const ui::Control& c = d.controls[k];
        // A click must leave exactly the clicked button checked within its group and must not
        // touch a control elsewhere, check boxes included.
        const bool member = std::find(group.begin(), group.end(), c.id) != group.end();
        if (member)
          EXPECT_EQ(c.checked, c.id == id ? 1 : 0) << c.id;
        else
          EXPECT_EQ(c.checked, before[k]) << c.id;
      }
    }
  // Clicks alone would not show a surplus start mark on a radio button. Counting the marks does:
  // ten groups must give ten starts.
  int starts = 0;
  for (const ui::Control& c : d.controls) starts += c.kind == ControlKind::RadioButton && c.groupStart;
  EXPECT_EQ(starts, static_cast<int>(groups.size()));
}

// One way of filling the current title and what the dialog must then show. An empty `set` leaves
// the default values in place, and the trailing members may be omitted when path, chain number and
// priorities are to show their defaults. A priority of -1 means that no entry of the list is
// selected.
struct LoadCase {
  const char* what;
  std::function<void(ContentsTables&, int)> set;
  std::vector<int> checked;    // radios and checks expected checked
  std::vector<int> unchecked;  // and unchecked
  std::string path = "", chain = "1";
  int audioPriority = 0, subpPriority = 0;
};

TEST(AttSetDialog, OpensWithTheStatesOfTheCurrentTitle) {
  const LoadCase cases[] = {
      {"start-up values",
       nullptr,
       {D::kIdAspect43, D::kIdResAuto, D::kIdAudioEnable[0], D::kIdAudioDolby2[0], D::kIdAudioJapanese[0],
        D::kIdAudioDolby2[1], D::kIdAudioJapanese[1], D::kIdAudioDolby2[2], D::kIdAudioJapanese[2], D::kIdFreeOp,
        D::kIdVobCellRenumber, D::kIdVobFirst, D::kIdVobuPointer, D::kIdFirstPlay, D::kIdSeriesNext},
       {D::kIdAspect169,   D::kIdResD1,          D::kIdResHalfD1,       D::kIdAudioEnable[1], D::kIdAudioEnable[2],
        D::kIdAudioPcm[0], D::kIdAudioMpeg1[0],  D::kIdAudioDolby51[0], D::kIdAudioDts51[0],  D::kIdAudioEnglish[0],
        D::kIdVtsiEnable,  D::kIdFirstAudioOnly, D::kIdFirstSubpOnly,   D::kIdSkipIlv,        D::kIdCellFirst,
        D::kIdVobCellAuto, D::kIdSeamless,       D::kIdBrokenLink,      D::kIdRegionAll,      D::kIdAllSet}},
      {"every other value",
       [](ContentsTables& dc, int t) {
         // An audio byte holds the enable flag in bit 7, the coding in bits 4 to 6 and the
         // language in the low four bits. 0xA1 is therefore 0x80 + (2 << 4) + 1. In the language
         // part 0 shows as Japanese, while both 1 and 15 show as English.
         dc.DC_Aspect[t] = 1;
         dc.DC_Resolution[t] = 1;
         dc.DC_AudioData[t][0] = 0xA1;  // enabled, Dolby 5.1, English
         dc.DC_AudioData[t][1] = 0x3F;  // disabled, DTS, language 15 = English
         dc.DC_AudioData[t][2] = 0xF0;  // enabled, coding 7 = MPEG1, Japanese
         dc.DC_VtsiEnable[t] = 1;
         SetFieldText(dc.DC_VtsiFName[t], "/media/dvd/VIDEO_TS/VTS_02_0.IFO");
         dc.DC_PrgChainNo[t] = 12;
         dc.DC_First_A[t] = 1;
         dc.DC_First_C[t] = 1;
         // 7 and 31 are the last valid indexes of the lists with 8 and 32 entries.
         dc.DC_A_Priority[t] = 7;
         dc.DC_C_Priority[t] = 31;
         dc.DC_FreeOp[t] = 0;
         dc.DC_SkipIlv[t] = 1;
         dc.DC_VobCellId[t] = 3;  // no renumbering, mode 3 = "自動"
         dc.DC_VobuPointer[t] = 0;
         dc.DC_Seamless[t] = 1;
         dc.DC_FirstPlayPgc = 0;
         dc.DC_BrokenLink = 1;
         dc.DC_Region = 1;
         dc.DC_AllSet = 1;
         // 1 and 2 are covered by the later cases as endless and stop; a value beyond them, here
         // 9, shows as the repeat button.
         dc.DC_TitleSeries = 9;
       },
       {D::kIdAspect169,     D::kIdResHalfD1,       D::kIdAudioEnable[0], D::kIdAudioDolby51[0], D::kIdAudioEnglish[0],
        D::kIdAudioDts51[1], D::kIdAudioEnglish[1], D::kIdAudioEnable[2], D::kIdAudioMpeg1[2],   D::kIdAudioJapanese[2],
        D::kIdVtsiEnable,    D::kIdFirstAudioOnly,  D::kIdFirstSubpOnly,  D::kIdSkipIlv,         D::kIdVobCellAuto,
        D::kIdSeamless,      D::kIdBrokenLink,      D::kIdRegionAll,      D::kIdAllSet,          D::kIdSeriesRepeat},
       {D::kIdAspect43, D::kIdResD1, D::kIdResAuto, D::kIdAudioPcm[0], D::kIdAudioDolby2[0], D::kIdAudioEnable[1],
        D::kIdVobCellRenumber, D::kIdFreeOp, D::kIdVobuPointer, D::kIdFirstPlay, D::kIdVobFirst, D::kIdCellFirst,
        D::kIdSeriesNext},
       "/media/dvd/VIDEO_TS/VTS_02_0.IFO",
       "12",
       7,
       31},
      {"resolution out of range, coding 4, cell mode, endless",
       [](ContentsTables& dc, int t) {
         // A stored resolution of 7 has no button of its own and falls back to automatic
         // detection.
         dc.DC_Resolution[t] = 7;
         // Bit 7 is clear and the coding is 4, so the stream shows as disabled with MPEG1 chosen.
         // Coding 7 in the case above ends at the same button.
         dc.DC_AudioData[t][0] = 0x40;
         // 5 is 4 + 1: the renumbering flag plus cell mode. The 3 used above lacks the 4, so there
         // the renumbering box stays clear.
         dc.DC_VobCellId[t] = 5;
         dc.DC_TitleSeries = 1;
         // One past the last index 7, hence the expected selection of -1.
         dc.DC_A_Priority[t] = 8;  // no such entry
       },
       {D::kIdResAuto, D::kIdAudioMpeg1[0], D::kIdVobCellRenumber, D::kIdCellFirst, D::kIdSeriesEndless},
       {D::kIdAudioEnable[0], D::kIdAudioPcm[0], D::kIdAudioDolby2[0], D::kIdAudioDolby51[0], D::kIdAudioDts51[0],
        D::kIdVobFirst, D::kIdVobCellAuto, D::kIdSeriesNext},
       "",
       "1",
       -1},
      {"stop after each title",
       [](ContentsTables& dc, int) { dc.DC_TitleSeries = 2; },
       {D::kIdSeriesStop},
       {D::kIdSeriesNext, D::kIdSeriesEndless, D::kIdSeriesRepeat}},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    AttFixture f;
    ContentsTables& dc = f.session.contents();
    // Title 4 of 6 is current, so a dialog that loaded slot 0 would show the default values and
    // fail the cases that change a field of the title.
    dc.DC_TitleNum = 6;
    dc.DC_CurTitle = 4;
    // The tables must be filled before the dialog is constructed, because it takes its states from
    // them at that point. The start-up case has no function, and calling an empty std::function
    // would throw.
    if (c.set) c.set(dc, 4);
    D d(f.session, f.host, f.chooser);
    for (int id : c.checked) EXPECT_TRUE(Checked(d, id)) << id;
    for (int id : c.unchecked) EXPECT_FALSE(Checked(d, id)) << id;
    EXPECT_EQ(d.Get(D::kIdVtsiPath).text, c.path);
    EXPECT_EQ(d.Get(D::kIdChainNo).text, c.chain);
    EXPECT_EQ(d.Get(D::kIdAudioPriority).selection, c.audioPriority);
    EXPECT_EQ(d.Get(D::kIdSubpPriority).selection, c.subpPriority);
  }
}

TEST(AttSetDialog, EnablingRuleFollowsTheVtsiCheck) {
  // Controls for setting the attributes by hand; they are enabled exactly while the VTSI box is
  // clear.
  const std::vector<int> manual = {
      D::kIdAspect43,         D::kIdAspect169,        D::kIdResD1,           D::kIdResHalfD1,
      D::kIdResAuto,          D::kIdAudioEnable[0],   D::kIdAudioEnable[1],  D::kIdAudioEnable[2],
      D::kIdAudioPcm[0],      D::kIdAudioPcm[1],      D::kIdAudioPcm[2],     D::kIdAudioDolby2[0],
      D::kIdAudioDolby2[1],   D::kIdAudioDolby2[2],   D::kIdAudioDolby51[0], D::kIdAudioDolby51[1],
      D::kIdAudioDolby51[2],  D::kIdAudioDts51[0],    D::kIdAudioDts51[1],   D::kIdAudioDts51[2],
      D::kIdAudioMpeg1[0],    D::kIdAudioMpeg1[1],    D::kIdAudioMpeg1[2],   D::kIdAudioJapanese[0],
      D::kIdAudioJapanese[1], D::kIdAudioJapanese[2], D::kIdAudioEnglish[0], D::kIdAudioEnglish[1],
      D::kIdAudioEnglish[2]};
  // The opposite set, enabled exactly while the box is ticked. It includes three hidden controls,
  // which follow the rule as well.
  const std::vector<int> vtsi = {D::kIdVtsiPath,       D::kIdVtsiBrowse,    D::kIdChainNo,      D::kIdPgcInfo,
                                 D::kIdFirstAudioOnly, D::kIdFirstSubpOnly, D::kIdSelectStreams};
  // A selection of controls that must stay enabled in both states.
  const std::vector<int> others = {D::kIdVtsiEnable, D::kIdAudioPriority,   D::kIdSubpPriority, D::kIdFreeOp,
                                   D::kIdSkipIlv,    D::kIdVobCellRenumber, D::kIdVobFirst,     D::kIdVobuPointer,
                                   D::kIdSeamless,   D::kIdFirstPlay,       D::kIdAllSet,       D::kIdSeriesNext,
                                   ui::kIdOk,        ui::kIdCancel};
  // Checks the three lists against one state of the box, so a control left behind by a switch in
  // either direction is reported by its id.
  auto expect = [&](const ui::Dialog& d, bool vtsiOn) {
    for (int id : manual) EXPECT_EQ(d.Find(id)->enabled, !vtsiOn) << id;
    for (int id : vtsi) EXPECT_EQ(d.Find(id)->enabled, vtsiOn) << id;
    for (int id : others) EXPECT_TRUE(d.Find(id)->enabled) << id;
  };
  AttFixture f;
  {
    // Here the rule is driven by clicks, there and back. The dialog is cancelled by neither button
    // and simply goes out of scope, so the session keeps its default flag.
    D d(f.session, f.host, f.chooser);
    expect(d, false);
    SetCheck(d, D::kIdVtsiEnable, true);
    expect(d, true);
    SetCheck(d, D::kIdVtsiEnable, false);
    expect(d, false);
  }
  // The second dialog opens with the flag already stored, which shows that the rule is applied on
  // opening and does not wait for a click.
  f.session.contents().DC_VtsiEnable[0] = 1;
  D d(f.session, f.host, f.chooser);
  expect(d, true);
}

TEST(AttSetDialog, AudioDataFromTheRadios) {
  // One coding as its button in each of the three streams, with the number stored for it in bits 4
  // to 6 of the audio byte.
  struct Coding {
    int ids[3];
    int value;
  } codings[] = {{{D::kIdAudioPcm[0], D::kIdAudioPcm[1], D::kIdAudioPcm[2]}, 0},
                 {{D::kIdAudioDolby2[0], D::kIdAudioDolby2[1], D::kIdAudioDolby2[2]}, 1},
                 {{D::kIdAudioDolby51[0], D::kIdAudioDolby51[1], D::kIdAudioDolby51[2]}, 2},
                 {{D::kIdAudioDts51[0], D::kIdAudioDts51[1], D::kIdAudioDts51[2]}, 3},
                 {{D::kIdAudioMpeg1[0], D::kIdAudioMpeg1[1], D::kIdAudioMpeg1[2]}, 4}};
  const auto& enable = D::kIdAudioEnable;
  const auto& jp = D::kIdAudioJapanese;
  const auto& en = D::kIdAudioEnglish;
  // Five codings, two languages and two enable states make twenty rounds, each with a new session
  // so that nothing is carried over. All three streams get the same choice in a round.
  for (const Coding& coding : codings)
    for (bool english : {false, true})
      for (bool on : {false, true}) {
        AttFixture f;
        D d(f.session, f.host, f.chooser);
        for (int i = 0; i < 3; ++i) {
          d.Get(enable[i]).checked = on ? 1 : 0;
          Click(d, coding.ids[i]);
          Click(d, english ? en[i] : jp[i]);
        }
        Click(d, ui::kIdOk);
        ASSERT_TRUE(d.Ended());
        // The shift binds tighter than the bitwise or. Dolby 5.1, English and enabled gives 0x80 |
        // 2 << 4 | 1 = 0xA1; linear PCM, Japanese and disabled gives 0.
        const int expected = (on ? 0x80 : 0) | coding.value << 4 | (english ? 1 : 0);
        for (int i = 0; i < 3; ++i)
          EXPECT_EQ(f.session.contents().DC_AudioData[0][i], expected) << coding.value << english << on << i;
        // Opened again, the dialog shows what was stored.
        D again(f.session, f.host, f.chooser);
        // The round trip proves that storing and loading agree on the byte, including for the
        // hidden 5.1 codings.
        for (int i = 0; i < 3; ++i) {
          EXPECT_EQ(Checked(again, enable[i]), on);
          EXPECT_TRUE(Checked(again, coding.ids[i]));
          EXPECT_TRUE(Checked(again, english ? en[i] : jp[i]));
        }
      }
}

// Confirming by hand stores every field from its control, hidden ones included, and leaves
// the VTSI fields but DC_VtsiEnable as they were.
TEST(AttSetDialog, ConfirmByHandStoresEveryControl) {
  AttFixture f;
  ContentsTables& dc = f.session.contents();
  dc.DC_TitleNum = 2;
  // The second slot is current, so the checks on slot 0 at the end can show a store that went to
  // the wrong title.
  dc.DC_CurTitle = 1;
  const int t = 1;
  // The title starts out as taken from a VTSI, so clearing the box below is a real change. The
  // path, chain number and image set here are the values that have to survive.
  dc.DC_VtsiEnable[t] = 1;
  SetFieldText(dc.DC_VtsiFName[t], "/old/VTS_03_0.IFO");
  dc.DC_PrgChainNo[t] = 2;
  std::memset(dc.DC_AtrImage[t], 0x5A, kAtrImageSize);
  // These three belong to hidden controls that the test leaves alone. They must pass from the
  // tables into the controls and back unchanged.
  dc.DC_First_C[t] = 1;
  dc.DC_C_Priority[t] = 17;
  dc.DC_SkipIlv[t] = 1;

  D d(f.session, f.host, f.chooser);
  SetCheck(d, D::kIdVtsiEnable, false);
  // A new path and chain number are typed although the box is clear; the checks below expect the
  // old ones, so this input must be ignored without a message.
  d.Get(D::kIdVtsiPath).text = "/new/VTS_01_0.IFO";
  d.Get(D::kIdChainNo).text = "5";
  Click(d, D::kIdAspect169);
  Click(d, D::kIdResD1);
  d.Get(D::kIdFirstAudioOnly).checked = 1;
  d.Get(D::kIdAudioPriority).selection = 3;
  d.Get(D::kIdFreeOp).checked = 0;
  d.Get(D::kIdVobCellRenumber).checked = 0;
  Click(d, D::kIdCellFirst);
  d.Get(D::kIdVobuPointer).checked = 0;
  d.Get(D::kIdSeamless).checked = 1;
  d.Get(D::kIdFirstPlay).checked = 0;
  d.Get(D::kIdBrokenLink).checked = 1;
  d.Get(D::kIdRegionAll).checked = 1;
  Click(d, D::kIdSeriesStop);
  Click(d, ui::kIdOk);
  ASSERT_TRUE(d.Ended());
  EXPECT_EQ(d.Result(), ui::kIdOk);
  EXPECT_TRUE(f.host.messages.empty());

  EXPECT_EQ(dc.DC_VtsiEnable[t], 0);
  EXPECT_EQ(FieldText(dc.DC_VtsiFName[t]), "/old/VTS_03_0.IFO");
  EXPECT_EQ(dc.DC_PrgChainNo[t], 2);
  EXPECT_EQ(dc.DC_AtrImage[t][0], 0x5A);
  // Confirming marks the title as having its attributes set; slot 0, which was not confirmed,
  // keeps 0.
  EXPECT_EQ(dc.DC_AttCheck[t], 1);
  EXPECT_EQ(dc.DC_Aspect[t], 1);
  EXPECT_EQ(dc.DC_Resolution[t], 0);
  EXPECT_EQ(dc.DC_First_A[t], 1);
  EXPECT_EQ(dc.DC_First_C[t], 1);
  EXPECT_EQ(dc.DC_A_Priority[t], 3);
  EXPECT_EQ(dc.DC_C_Priority[t], 17);
  EXPECT_EQ(dc.DC_FreeOp[t], 0);
  EXPECT_EQ(dc.DC_SkipIlv[t], 1);
  // Renumbering is off and cell mode is chosen, so the value is 0 + 1.
  EXPECT_EQ(dc.DC_VobCellId[t], 1);
  EXPECT_EQ(dc.DC_VobuPointer[t], 0);
  EXPECT_EQ(dc.DC_Seamless[t], 1);
  EXPECT_EQ(dc.DC_FirstPlayPgc, 0);
  EXPECT_EQ(dc.DC_BrokenLink, 1);
  EXPECT_EQ(dc.DC_Region, 1);
  EXPECT_EQ(dc.DC_AllSet, 0);
  EXPECT_EQ(dc.DC_TitleSeries, 2);
  // Title 0 is untouched without "全ﾀｲﾄﾙ共通".
  EXPECT_EQ(dc.DC_AttCheck[0], 0);
  EXPECT_EQ(dc.DC_Aspect[0], 0);
}

// The stored value is the mode, 0 for VOB first, 1 for cell first and 2 for automatic, plus 4 when
// the renumbering box is ticked. Automatic with renumbering thus gives 2 + 4 = 6.
TEST(AttSetDialog, VobCellIdCombinesTheCheckAndTheMode) {
  struct Case {
    bool renumber;
    int radio;
    int value;
  } cases[] = {{true, D::kIdVobFirst, 4},  {true, D::kIdCellFirst, 5},  {true, D::kIdVobCellAuto, 6},
               {false, D::kIdVobFirst, 0}, {false, D::kIdCellFirst, 1}, {false, D::kIdVobCellAuto, 2}};
  for (const Case& c : cases) {
    AttFixture f;
    D d(f.session, f.host, f.chooser);
    d.Get(D::kIdVobCellRenumber).checked = c.renumber ? 1 : 0;
    Click(d, c.radio);
    Click(d, ui::kIdOk);
    EXPECT_EQ(f.session.contents().DC_VobCellId[0], c.value) << c.renumber << c.radio;
  }
}

TEST(AttSetDialog, ConfirmFromTheFixtureVtsi) {
  AttFixture f;
  const std::string ifo = test::Dvd169Ifo();
  D d(f.session, f.host, f.chooser);
  SetCheck(d, D::kIdVtsiEnable, true);
  // The blanks around the path must be dropped before the file is opened and before the name is
  // stored, as the stored field is compared with the bare path.
  d.Get(D::kIdVtsiPath).text = "  " + ifo + "  ";
  d.Get(D::kIdChainNo).text = "1";
  Click(d, ui::kIdOk);
  ASSERT_TRUE(d.Ended());
  EXPECT_TRUE(f.host.messages.empty());
  const ContentsTables& dc = f.session.contents();
  EXPECT_EQ(dc.DC_VtsiEnable[0], 1);
  EXPECT_EQ(dc.DC_AttCheck[0], 1);
  EXPECT_EQ(FieldText(dc.DC_VtsiFName[0]), ifo);
  EXPECT_EQ(dc.DC_PrgChainNo[0], 1);
  const std::vector<uint8_t> file = FileBytes(ifo);
  // The size check covers the attribute block, which ends at 0x100 + 512 = 0x300, and the chain
  // offset read at 0x100C.
  ASSERT_GE(file.size(), 0x1200u);
  // The first 512 bytes of the image are the attribute block of the VTSI, copied unchanged from
  // offset 0x100.
  EXPECT_EQ(std::memcmp(dc.DC_AtrImage[0], file.data() + 0x100, 512), 0);
  // Sector 2 starts at 2 * 2048 = 0x1000. The table has an 8-byte header, then an entry per chain
  // whose second four bytes hold the chain's big-endian offset from the start of the table, hence
  // + 12.
  const size_t chain = 0x1000 + GetBE32(file.data() + 0x1000 + 12);  // VTS_PGCIT at sector 2
  // The 216 bytes follow directly after the 512. They run from the chain's audio controls at 0x0C
  // to the end of its colour table at 0xE4.
  EXPECT_EQ(std::memcmp(dc.DC_AtrImage[0] + 512, file.data() + chain + 0x0C, 216), 0);
  // The manual controls are stored all the same (disabled, with their states).
  EXPECT_EQ(dc.DC_AudioData[0][0], 0x90);
  // 2 stands for automatic detection, the default choice, and 0x90 above is 0x80 + (1 << 4):
  // enabled, Dolby 2Ch, Japanese.
  EXPECT_EQ(dc.DC_Resolution[0], 2);
}

TEST(AttSetDialog, ConfirmTakesTheChosenChainOfACraftedVtsi) {
  AttFixture f;
  // The crafted chains carry their own number in their bytes, so the stored image tells which
  // chain was copied; the fixture discs have one chain and could not show this.
  const std::string path = f.Write(test::CraftedVtsi({.chains = 3}));
  D d(f.session, f.host, f.chooser);
  SetCheck(d, D::kIdVtsiEnable, true);
  d.Get(D::kIdVtsiPath).text = path;
  // A leading blank in the number must be accepted.
  d.Get(D::kIdChainNo).text = " 3";
  Click(d, ui::kIdOk);
  ASSERT_TRUE(d.Ended());
  const ContentsTables& dc = f.session.contents();
  EXPECT_EQ(dc.DC_PrgChainNo[0], 3);
  EXPECT_EQ(dc.DC_AtrImage[0][512], 0x80);  // audio control 1 of chain 3: 80 03
  EXPECT_EQ(dc.DC_AtrImage[0][513], 3);
}

// Every reading error keeps the dialog open with its message and stores nothing.
TEST(AttSetDialog, RefusedVtsiKeepsTheDialogOpenAndStoresNothing) {
  // Each case breaks one condition. Blanks alone count as no path, and the long path has 301 bytes
  // where the message allows 259. For a number out of range the message names the file's real
  // chain count, 3 for the crafted file and 1 for the fixture.
  struct Case {
    const char* what;
    std::string path;  // "crafted" = a file of three chains
    const char* chain;
    std::string message;
  } cases[] = {
      {"chain above the count", "crafted", "4", "有効なﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝ番号ではありません（有効値：1～3）."},
      {"chain 0", "crafted", "0", "有効なﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝ番号ではありません（有効値：1～3）."},
      {"chain not a number", "crafted", "abc", "有効なﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝ番号ではありません（有効値：1～3）."},
      {"fixture, chain 2", test::Dvd43Ifo(), "2", "有効なﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝ番号ではありません（有効値：1～1）."},
      {"no path", "   ", "1", "VTSIファイルが指定されていません."},
      {"missing file", "/nonexistent/VTS_01_0.IFO", "1", "VTSIファイルが開けません."},
      {"not a VTSI", TestData("dvd43/VIDEO_TS/VIDEO_TS.IFO"), "1", "VTSIファイルの形式が異常です."},
      {"path too long for its field", "/" + std::string(300, 'a'), "1", "パス名が長過ぎます（259バイトまで）."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttFixture f;
    const std::string path = c.path == "crafted" ? f.Write(test::CraftedVtsi({.chains = 3})) : c.path;
    // The snapshot is taken before the dialog exists, so a change made while opening it would be
    // caught as well as one made by the refused confirmation.
    const std::vector<uint8_t> before = f.ContentsBytes();
    D d(f.session, f.host, f.chooser);
    SetCheck(d, D::kIdVtsiEnable, true);
    // Leaves a manual change pending too, so the final comparison also fails if the hand-set
    // fields are stored before the VTSI has been read.
    Click(d, D::kIdAspect169);
    d.Get(D::kIdVtsiPath).text = path;
    d.Get(D::kIdChainNo).text = c.chain;
    Click(d, ui::kIdOk);
    EXPECT_FALSE(d.Ended());
    // Exactly one message is required, and the assertion also guards the indexing below.
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, c.message);
    EXPECT_EQ(f.host.messages[0].caption, "エラー");
    // Comparing the raw bytes of the tables covers the other titles and the disc-wide fields, not
    // just the current title.
    EXPECT_EQ(f.ContentsBytes(), before);
  }
}

// The same invalid number that confirming refuses is changed to 1 by "PGC情報".
TEST(AttSetDialog, InvalidChainRefusedOnConfirmButSwitchedToOneByChainInfo) {
  AttFixture f;
  const std::string ifo = test::Dvd43Ifo();
  D d(f.session, f.host, f.chooser);
  SetCheck(d, D::kIdVtsiEnable, true);
  d.Get(D::kIdVtsiPath).text = ifo;
  d.Get(D::kIdChainNo).text = "2";
  Click(d, ui::kIdOk);
  EXPECT_FALSE(d.Ended());
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "有効なﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝ番号ではありません（有効値：1～1）.");

  int shown = 0;
  // Runs in place of the user while the chain dialog is shown: it notes the chain on display and
  // confirms. EXPECT with an explicit return is used because ASSERT can't stand in a lambda that
  // returns a value.
  f.host.modalScript = [&](ui::Dialog& dialog) {
    auto* info = dynamic_cast<PgcInfDialog*>(&dialog);
    EXPECT_NE(info, nullptr);
    if (!info) return ui::kIdCancel;
    shown = info->shownChain();
    EXPECT_TRUE(info->Dispatch(ui::kIdOk, Notify::Clicked));
    return 0;
  };
  Click(d, D::kIdPgcInfo);
  // The host keeps the message from the refused confirmation, so the one from this button is the
  // second.
  ASSERT_EQ(f.host.messages.size(), 2u);
  EXPECT_EQ(f.host.messages[1].text, "有効なﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝ番号ではありません（有効値：1～1）.\n１に変更します.");
  EXPECT_EQ(f.host.messages[1].caption, "エラー");
  EXPECT_EQ(shown, 1);
  // The replaced number must reach the edit field itself; that is why the confirmation below
  // succeeds with no further typing.
  EXPECT_EQ(d.Get(D::kIdChainNo).text, "1");
  Click(d, ui::kIdOk);
  EXPECT_TRUE(d.Ended());
  EXPECT_EQ(f.session.contents().DC_PrgChainNo[0], 1);
  EXPECT_EQ(f.session.contents().DC_VtsiEnable[0], 1);
}

// "全ﾀｲﾄﾙ共通" hands the shared set to every other slot up to the next empty one; each
// title keeps its chain number, stream limits, sub-picture priority and stream marks.
TEST(AttSetDialog, AllTitlesShareTheAttributesUpToTheNextEmptySlot) {
  for (bool allSet : {true, false}) {
    SCOPED_TRACE(allSet);
    AttFixture f;
    ContentsTables& dc = f.session.contents();
    // Three titles are in use, but slot 3 is also given a list entry below. The copy is bounded by
    // the first empty slot, 4, and not by this count.
    dc.DC_TitleNum = 3;
    dc.DC_CurTitle = 1;
    for (int u = 0; u < kTitleSlots; ++u) {
      dc.DC_ListNum[u] = u == 4 ? 0 : 1;
      // Every slot gets its own values in the fields that are not shared, so a copy from title 1
      // would show. Slot 2, for example, holds chain 12 and limits 0 and 1, where title 1 holds
      // chain 11 and limits 1 and 0.
      dc.DC_PrgChainNo[u] = 10 + u;
      dc.DC_First_A[u] = u % 2;
      dc.DC_First_C[u] = 1 - u % 2;
      dc.DC_C_Priority[u] = u % 32;
      dc.DC_A_Use[u][5] = static_cast<uint8_t>(u);
      dc.DC_C_Use[u][30] = static_cast<uint8_t>(u);
    }
    const std::vector<uint8_t> file = FileBytes(test::Dvd169Ifo());
    D d(f.session, f.host, f.chooser);
    SetCheck(d, D::kIdVtsiEnable, true);
    d.Get(D::kIdVtsiPath).text = test::Dvd169Ifo();
    d.Get(D::kIdChainNo).text = "1";
    Click(d, D::kIdAspect169);
    Click(d, D::kIdResHalfD1);
    Click(d, D::kIdAudioMpeg1[1]);
    Click(d, D::kIdAudioEnglish[1]);
    d.Get(D::kIdAudioEnable[1]).checked = 1;
    d.Get(D::kIdAudioPriority).selection = 2;
    d.Get(D::kIdFreeOp).checked = 0;
    d.Get(D::kIdSkipIlv).checked = 1;
    // The renumbering box keeps its default tick, so automatic mode is stored as 4 + 2 = 6.
    Click(d, D::kIdVobCellAuto);
    d.Get(D::kIdVobuPointer).checked = 0;
    d.Get(D::kIdSeamless).checked = 1;
    d.Get(D::kIdAllSet).checked = allSet ? 1 : 0;
    Click(d, ui::kIdOk);
    ASSERT_TRUE(d.Ended());
    EXPECT_EQ(dc.DC_AllSet, allSet ? 1 : 0);

    // Title 1 is left out as the source of the copy. Slot 0 lies before it and slots 2 and 3 after
    // it, so copying in both directions is covered; slot 4 is the empty one that must stay as it
    // was.
    for (int u : {0, 2, 3, 4}) {
      SCOPED_TRACE(u);
      const bool shared = allSet && u <= 3;
      EXPECT_EQ(dc.DC_AttCheck[u], shared ? 1 : 0);
      EXPECT_EQ(dc.DC_Aspect[u], shared ? 1 : 0);
      EXPECT_EQ(dc.DC_Resolution[u], shared ? 1 : 2);
      EXPECT_EQ(dc.DC_AudioData[u][0], 0x90);
      // Enabled, MPEG1 and English give 0x80 + (4 << 4) + 1 = 0xC1. An untouched slot keeps 0x10,
      // which is disabled, Dolby 2Ch, Japanese.
      EXPECT_EQ(dc.DC_AudioData[u][1], shared ? 0xC1 : 0x10);
      EXPECT_EQ(dc.DC_AudioData[u][2], 0x10);
      EXPECT_EQ(dc.DC_VtsiEnable[u], shared ? 1 : 0);
      EXPECT_EQ(dc.DC_A_Priority[u], shared ? 2 : 0);
      EXPECT_EQ(dc.DC_FreeOp[u], shared ? 0 : 1);
      EXPECT_EQ(dc.DC_SkipIlv[u], shared ? 1 : 0);
      EXPECT_EQ(dc.DC_VobCellId[u], shared ? 6 : 4);
      EXPECT_EQ(dc.DC_VobuPointer[u], shared ? 0 : 1);
      EXPECT_EQ(dc.DC_Seamless[u], shared ? 1 : 0);
      EXPECT_EQ(FieldText(dc.DC_VtsiFName[u]), shared ? test::Dvd169Ifo() : "");
      // Title 1 takes its image from the VTSI in both rounds. Without sharing, the other slots
      // must therefore differ from it, not merely be left unchecked.
      EXPECT_EQ(std::memcmp(dc.DC_AtrImage[u], dc.DC_AtrImage[1], kAtrImageSize) == 0, shared);
      // Not part of the shared set.
      EXPECT_EQ(dc.DC_PrgChainNo[u], 10 + u);
      EXPECT_EQ(dc.DC_First_A[u], u % 2);
      EXPECT_EQ(dc.DC_First_C[u], 1 - u % 2);
      EXPECT_EQ(dc.DC_C_Priority[u], u % 32);
      EXPECT_EQ(dc.DC_A_Use[u][5], u);
      EXPECT_EQ(dc.DC_C_Use[u][30], u);
      EXPECT_EQ(dc.DC_ListNum[u], u == 4 ? 0 : 1);
    }
    // Guards the comparison in the loop: the shared image has to be the file's attribute block,
    // not just the same bytes in each slot.
    EXPECT_EQ(std::memcmp(dc.DC_AtrImage[1], file.data() + 0x100, 512), 0);
  }
}

TEST(AttSetDialog, CancelChangesNothing) {
  AttFixture f;
  f.session.contents().DC_TitleNum = 1;
  // Taken after the title count is set, so that the test's own preparation is not mistaken for a
  // change by the dialog.
  const std::vector<uint8_t> before = f.ContentsBytes();
  D d(f.session, f.host, f.chooser);
  Click(d, D::kIdAspect169);
  Click(d, D::kIdAudioPcm[0]);
  // Sharing across titles and a readable VTSI are both pending when the dialog is cancelled, so a
  // store on any of these paths would alter the bytes.
  d.Get(D::kIdAllSet).checked = 1;
  SetCheck(d, D::kIdVtsiEnable, true);
  d.Get(D::kIdVtsiPath).text = test::Dvd43Ifo();
  Click(d, ui::kIdCancel);
  EXPECT_TRUE(d.Ended());
  EXPECT_EQ(d.Result(), ui::kIdCancel);
  EXPECT_EQ(f.ContentsBytes(), before);
}

TEST(AttSetDialog, OpenTitleAttributesRunsTheDialogForTheCurrentTitleUnlessBusy) {
  AttFixture f;
  ContentsTables& dc = f.session.contents();
  dc.DC_TitleNum = 3;
  dc.DC_CurTitle = 2;
  int runs = 0;
  int answer = ui::kIdOk;
  // `answer` is captured by reference, so the assignments between the calls decide which button
  // the next run presses. The aspect is changed in each run, which makes a stored result visible.
  f.host.modalScript = [&](ui::Dialog& dialog) {
    ++runs;
    EXPECT_NE(dynamic_cast<AttSetDialog*>(&dialog), nullptr);
    EXPECT_EQ(dialog.caption, "属性設定");
    dialog.CheckRadio(D::kIdAspect169);
    dialog.Dispatch(answer, Notify::Clicked);
    return 0;
  };
  // A busy session and a cancelled dialog both return false; the run counter tells them apart,
  // staying at 0 here and rising to 1 after the cancel.
  f.session.Busy = 1;
  EXPECT_FALSE(OpenTitleAttributes(f.session, f.host, f.chooser));
  EXPECT_EQ(runs, 0);
  f.session.Busy = 0;
  answer = ui::kIdCancel;
  EXPECT_FALSE(OpenTitleAttributes(f.session, f.host, f.chooser));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(dc.DC_Aspect[2], 0);
  answer = ui::kIdOk;
  EXPECT_TRUE(OpenTitleAttributes(f.session, f.host, f.chooser));
  EXPECT_EQ(runs, 2);
  // The confirmed aspect lands in slot 2, the current title, while slot 0 keeps its defaults.
  EXPECT_EQ(dc.DC_Aspect[2], 1);
  EXPECT_EQ(dc.DC_AttCheck[2], 1);
  EXPECT_EQ(dc.DC_AttCheck[0], 0);
  EXPECT_EQ(dc.DC_Aspect[0], 0);
}

}  // namespace
}  // namespace nemra
