#include "dvdvr/vro_converter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dvdvr/output_vob_clear.h"
#include "dvdvr/vro_conversion_run.h"
#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/nav_marks.h"
#include "support/stream_builder.h"
#include "support/test_paths.h"
#include "support/vr_manager_builder.h"
#include "ui/headless_host.h"
#include "ui/long_work_scope.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

// A VOBU of a recording: the start pack (pack, system header, private stream 2) at `clock`,
// then `packs` video packs `packStep` ticks apart; `pictures` of them (from the first) begin a
// picture. The default steps keep VOBUs 45000 ticks apart free of jumps.
struct VobuShape {
  uint32_t clock;
  int packs = 3;
  int pictures = 0;
  uint32_t packStep = 11250;
};

std::string Recording(const std::vector<VobuShape>& vobus) {
  StreamBuilder b;
  for (const VobuShape& v : vobus) {
    NavFields nav;
    nav.scr = v.clock;
    b.AppendNavPack(nav);
    for (int k = 0; k < v.packs; ++k) {
      const size_t s = b.AppendVideoPack(v.clock + v.packStep * static_cast<uint32_t>(k + 1));
      if (k < v.pictures) b.sector(s)[21] |= 0x80;
    }
  }
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

class VroConverterTest : public ::testing::Test {
 protected:
  VroConverterTest() {
    SettingsRecord& st = session.settings();
    SetFieldText(st.ST_VroOutput, dir.path() + "/out");
    MakeAllDirectories(dir.path() + "/out");
    MakeAllDirectories(dir.path() + "/in");
    st.ST_MakeTimeList = 1;
  }
  VroConvertResult Convert(const std::string& recording, const ChapterMarkTable* marks = nullptr) {
    SettingsRecord& st = session.settings();
    SetFieldText(st.ST_VroInput, dir.Write("in/REC.VRO", recording));
    st.ST_InheritChapters = marks ? 1 : 0;
    session.BadPackNum = 0;
    session.AskBadPack = 1;
    ui::LongWorkScope work(host, session.Busy, session.AbortReq);
    work.MarkBusy();
    work.OpenProgress("VRO→VOB変換中");
    static const ChapterMarkTable none;
    return ConvertVroToVob(session, host, work, marks ? *marks : none,
                           static_cast<int64_t>(recording.size() / kSectorSize));
  }
  std::string Output(int n = 1) {
    return ReadWholeFile(VroOutputPath(dir.path() + "/out/", n), size_t{1} << 24).value_or("");
  }
  const uint8_t* Sector(const std::string& vob, size_t s) {
    return reinterpret_cast<const uint8_t*>(vob.data()) + s * kSectorSize;
  }

  TempDir dir{"vro-conv"};
  Session session;
  ui::HeadlessHost host;
};

// Cells start where the pack clock jumps by more than 150 ms, either way, and at the first
// VOBU unless its clock lies just above the 0x7FFFFFFF the previous clock starts at.
TEST_F(VroConverterTest, CellsStartAtClockJumps) {
  struct Case {
    const char* name;
    std::vector<VobuShape> vobus;  // the last pack of a VOBU lies 33750 ticks after its start
    const char* marks;
  } cases[] = {
      {"steady", {{1000}, {46000}, {91000}}, "C.."},
      {"151 ms forward", {{1000}, {34750 + 13590}, {48340 + 45000}}, "CC."},
      {"150.99 ms forward", {{1000}, {34750 + 13589}, {48339 + 45000}}, "C.."},
      {"backward", {{900000}, {1000}, {46000}}, "CC."},
      {"a first clock just above 0x7FFFFFFF", {{0x7FFFFFFFu + 13589u}, {0x7FFFFFFFu + 58589u}}, ".."},
      {"a first clock 151 ms above it", {{0x7FFFFFFFu + 13590u}, {0x7FFFFFFFu + 58590u}}, "C."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Convert(Recording(c.vobus)), VroConvertResult::kConverted);
    EXPECT_EQ(NavMarks(Output()), c.marks);
    const TimeListBlock& tl = session.timeList();
    ASSERT_EQ(tl.TL_VobuNum, static_cast<int32_t>(std::strlen(c.marks)));
    for (int v = 0; v < tl.TL_VobuNum; ++v)
      EXPECT_EQ(tl.TL_VobuFlg[v], c.marks[v] == 'C' ? (kVobuCellStart | kVobuChapterStart) : 0);
  }
}

// Every field of the NAV packs, completed by the VOBU after them.
TEST_F(VroConverterTest, NavPackFields) {
  const std::string rec = Recording({{90000, 9, 9, 4500}, {135000, 2, 0}, {900000, 1, 0}});
  ASSERT_EQ(Convert(rec), VroConvertResult::kConverted);
  const std::string vob = Output();
  ASSERT_EQ(vob.size(), rec.size());
  const uint8_t* a = Sector(vob, 0);
  const uint8_t* b = Sector(vob, 10);
  const uint8_t* c = Sector(vob, 13);
  ASSERT_TRUE(IsNavPack(a) && IsNavPack(b) && IsNavPack(c));
  EXPECT_EQ(std::memcmp(a, rec.data(), 0x12), 0) << "the pack header and the start of the system header stay";
  const uint8_t head[] = {0x00, 0x12, 0x80, 0xC4, 0xE1, 0x00, 0xE1, 0x7F, 0xB9, 0xE0, 0xE8, 0xB8, 0xC0, 0x20,
                          0xBD, 0xE0, 0x3A, 0xBF, 0xE0, 0x02, 0x00, 0x00, 0x01, 0xBF, 0x03, 0xD4, 0x00};
  EXPECT_EQ(std::memcmp(a + 0x12, head, sizeof head), 0);
  EXPECT_EQ(GetBE32(b + kPciNvPckLbn), 10u);
  EXPECT_EQ(GetBE32(b + kDsiNvPckLbn), 10u);
  EXPECT_EQ(GetBE32(a + kPciVobuSPtm), 90000u + 22500);
  EXPECT_EQ(GetBE32(a + kPciVobuEPtm), 135000u + 22500) << "the next VOBU's start";
  EXPECT_EQ(GetBE32(a + kDsiVobVEPtm), 135000u + 22500);
  EXPECT_EQ(GetBE32(b + kPciVobuEPtm), 135000u + 67500) << "before a new cell: the provisional end";
  EXPECT_EQ(GetBE32(c + kPciVobuEPtm), 900000u + 67500) << "the last VOBU";
  EXPECT_EQ(GetBE32(a + kDsiVobuEa), 9u);
  EXPECT_EQ(GetBE32(b + kDsiVobuEa), 2u);
  EXPECT_EQ(GetBE32(c + kDsiVobuEa), 1u);
  // The 2nd, 5th and 8th picture begin in the VOBU's packs 2, 5 and 8.
  EXPECT_EQ(GetBE32(a + kDsiVobu1stRefEa), 2u);
  EXPECT_EQ(GetBE32(a + kDsiVobu2ndRefEa), 5u);
  EXPECT_EQ(GetBE32(a + kDsiVobu3rdRefEa), 8u);
  EXPECT_EQ(GetBE32(b + kDsiVobu1stRefEa), 2u) << "a VOBU of fewer pictures keeps the last values";
  EXPECT_EQ(GetBE32(b + kDsiNvPckScr), 135000u);
  // C_ELTM counts 30 frames a second from the cell's first VOBU: 45000 ticks = 15 frames.
  const uint8_t elapsed[] = {0x00, 0x00, 0x00, 0xC0 | 0x15};
  EXPECT_EQ(std::memcmp(b + kPciCEltm, elapsed, 4), 0);
  EXPECT_EQ(std::memcmp(b + kDsiCEltm, elapsed, 4), 0);
  EXPECT_EQ(GetBE32(b + kDsiVobVSPtm), 90000u + 22500) << "the cell's start time";
  EXPECT_EQ(GetBE32(c + kDsiVobVSPtm), 900000u + 22500);
  EXPECT_EQ(GetBE16(b + kDsiVobuVobIdn), 1u);
  EXPECT_EQ(b[0x422], 1);
  EXPECT_EQ(b[0x17], 0x00) << "nothing was split";
  EXPECT_EQ(GetBE16(b + kNavWriterMarker), kMarkerWrittenHere);
  // The time list: the VOBUs, their sectors, the sentinel and the labels.
  const TimeListBlock& tl = session.timeList();
  EXPECT_EQ(tl.TL_VobuSector[1], 10);
  EXPECT_EQ(tl.TL_VobuSector[3], 15) << "the sentinel: the file's sectors";
  EXPECT_EQ(tl.TL_VobuFileNo[3], 1);
  EXPECT_EQ(tl.TL_EndMark, 2);
  EXPECT_EQ(session.lines.Item(1), "   00002 (00:00:01.500)");
  EXPECT_EQ(session.lines.Item(2), " >*00003 (00:00:10.000)");
  EXPECT_EQ(session.labels.endMark, "E:00003");
}

// The recorder's marks: taken by the first VOBU that reaches them or lies less than a quarter
// second before them, one per VOBU, never by a cell's first VOBU.
TEST_F(VroConverterTest, ChapterMarksFallOnVobus) {
  auto table = std::make_unique<ChapterMarkTable>();
  table->CellCount = 2;
  // Cell 1 starts at recorder time 5000 (clock 90000), cell 2 at 1000 (clock 900000).
  table->TimeCount[0] = 4;
  const uint32_t t0[] = {5000, 5000 + 45000 + 22501, 5000 + 135000 - 22499, 5000 + 135000 + 1};
  std::copy(std::begin(t0), std::end(t0), table->Times[0]);
  table->TimeCount[1] = 3;
  const uint32_t t1[] = {1000, 1000 + 10, 1000 + 20};
  std::copy(std::begin(t1), std::end(t1), table->Times[1]);
  // VOBUs every 45000 ticks: cell 1 at +0, +1, +2, +3, +4 VOBUs; cell 2 at +0, +1, +2.
  std::vector<VobuShape> vobus;
  for (uint32_t k = 0; k < 5; ++k) vobus.push_back({90000 + 45000 * k});
  for (uint32_t k = 0; k < 3; ++k) vobus.push_back({900000 + 45000 * k});
  ASSERT_EQ(Convert(Recording(vobus), table.get()), VroConvertResult::kConverted);
  // Cell 1: the 2nd mark is more than a quarter second after VOBU 2 and falls on VOBU 3; the
  // 3rd lies just under a quarter second after VOBU 3, which has its mark, so VOBU 4 takes it,
  // and the 4th VOBU 5. Cell 2: marks right after its start go to its 2nd and 3rd VOBUs.
  EXPECT_EQ(NavMarks(Output()), "C.MMMCMM");
  EXPECT_EQ(session.lines.Item(2), " > 00003 (00:00:02.000)");
}

// The cut-out widens to whole VOBUs and converts only them.
TEST_F(VroConverterTest, CutOutWidensToWholeVobus) {
  // VOBUs at sectors 0, 4, 8, 12, 16.
  const std::string rec = Recording({{1000}, {46000}, {91000}, {136000}, {181000}});
  SettingsRecord& st = session.settings();
  st.ST_CutOn = 1;
  struct Case {
    int32_t start, end;
    VroConvertResult result;
    size_t first, sectors;
  } cases[] = {
      {5, 9, VroConvertResult::kConverted, 8, 4},          // inside VOBUs 2 and 3: VOBU 3 whole
      {9, 5, VroConvertResult::kConverted, 8, 4},          // either order
      {5, 13, VroConvertResult::kConverted, 8, 8},         // VOBUs 3 and 4
      {4, 7, VroConvertResult::kConverted, 4, 4},          // exactly one VOBU
      {17, 99, VroConvertResult::kCannotOpenInput, 0, 0},  // no VOBU starts after the start
      {20, 30, VroConvertResult::kCannotOpenInput, 0, 0},  // beyond the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "-" << c.end);
    st.ST_CutStart = c.start;
    st.ST_CutEnd = c.end;
    ASSERT_EQ(Convert(rec), c.result);
    if (c.result != VroConvertResult::kConverted) continue;
    const std::string vob = Output();
    ASSERT_EQ(vob.size(), c.sectors * kSectorSize);
    // The packs are the input's from the widened start; the NAV packs count from 0.
    EXPECT_EQ(std::memcmp(vob.data() + kSectorSize, rec.data() + (c.first + 1) * kSectorSize, kSectorSize), 0);
    EXPECT_EQ(GetBE32(Sector(vob, 0) + kPciNvPckLbn), 0u);
    EXPECT_EQ(NavMarks(vob).front(), 'C');
  }
}

// A cancel, a No at a damaged pack and a recording without any VOBU leave no VOB behind, not
// even a half-written one under its temporary name.
TEST_F(VroConverterTest, StoppedRunsLeaveNothingHalfWritten) {
  std::string damaged = Recording({{1000}, {46000}});
  std::memset(damaged.data() + 2 * kSectorSize, 0x55, kSectorSize);
  std::string noVobu = Recording({{1000}});
  noVobu = noVobu.substr(kSectorSize);
  struct Case {
    const char* name;
    std::string rec;
    bool cancel;
    VroConvertResult result;
  } cases[] = {
      {"cancelled", Recording({{1000}, {46000}}), true, VroConvertResult::kCancelled},
      {"No at a damaged pack", damaged, false, VroConvertResult::kStoppedAtBadPack},
      {"no VOBU at all", noVobu, false, VroConvertResult::kNoVobuStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.onPump = c.cancel ? std::function<void()>([this] { host.CancelProgress(); }) : nullptr;
    host.answers = {ui::MsgAnswer::No};
    EXPECT_EQ(Convert(c.rec), c.result);
    EXPECT_TRUE(ListDirectory(dir.path() + "/out", "*").empty());
  }
  EXPECT_EQ(host.messages.size(), 1u) << "the one question at the damaged pack";
  EXPECT_EQ(host.messages[0].text,
            "PACKヘッダが異常です（データが部分的に壊れています：PACK No.=00000002h）.\n"
            "処理を続行しますか（軽微な損傷の場合は、正常に再生される可能性があります）？");
}

TEST_F(VroConverterTest, ResultMessages) {
  EXPECT_EQ(VroConvertMessage(VroConvertResult::kConverted, "/r/A.VRO", 0), "正常終了しました.");
  EXPECT_EQ(VroConvertMessage(VroConvertResult::kConverted, "/r/A.VRO", 3), "正常終了しました（NG PACK数=3）.");
  EXPECT_EQ(VroConvertMessage(VroConvertResult::kCannotOpenInput, "/r/A.VRO", 0), "/r/A.VRO が開けません.");
  EXPECT_EQ(VroConvertMessage(VroConvertResult::kStoppedAtBadPack, "/r/A.VRO", 0),
            "変換処理を中止しました（/r/A.VRO の内容が異常です）.");
  EXPECT_EQ(VroConvertMessage(VroConvertResult::kTimeListFull, "/r/A.VRO", 0),
            "入力データサイズが大き過ぎます.\n通常のVROファイルではありません.");
  EXPECT_EQ(VroOutputPath("/o/", 2), "/o/VTS_01_2.VOB");
}

// Emptying the output folder of old VOBs.
TEST_F(VroConverterTest, ClearingTheOutputFolder) {
  const std::string out = dir.path() + "/old/";
  const std::string input = dir.Write("in/REC.VRO", Recording({{1000}}));
  struct Case {
    const char* name;
    std::vector<std::string> files;  // "name/" is a folder
    ui::MsgAnswer answer;
    OutputClearResult result;
    size_t left;
  } cases[] = {
      {"no VOB: no question", {"notes.txt"}, ui::MsgAnswer::No, OutputClearResult::kClear, 1},
      {"kept on No", {"A.VOB", "b.vob"}, ui::MsgAnswer::No, OutputClearResult::kDeclined, 2},
      {"deleted on Yes, any case", {"A.VOB", "b.vob", "c.txt"}, ui::MsgAnswer::Yes, OutputClearResult::kClear, 1},
      {"a folder named .VOB", {"D.VOB/"}, ui::MsgAnswer::Yes, OutputClearResult::kIsFolder, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeAllDirectories(out);
    for (const std::string& f : c.files) {
      if (f.back() == '/')
        MakeAllDirectories(out + f);
      else
        dir.Write("old/" + f, "x");
    }
    if (!c.files.empty() && c.files[0] == "A.VOB") SetReadOnly(out + "A.VOB", true);
    host.answers = {c.answer};
    EXPECT_EQ(ClearOutputVobs(host, out, std::vector<std::string>{input}), c.result);
    EXPECT_EQ(ListDirectory(out, "*").size(), c.left);
    std::system(("rm -rf '" + out + "'").c_str());
  }
  // A VOB that is the input under another name is never deleted, and nothing is asked.
  MakeAllDirectories(out);
  ASSERT_EQ(::link(input.c_str(), (out + "VTS_01_1.VOB").c_str()), 0);
  host.messages.clear();
  EXPECT_EQ(ClearOutputVobs(host, out, std::vector<std::string>{input}), OutputClearResult::kIsInput);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, out + "VTS_01_1.VOB は入力ファイルです。削除できません.");
  EXPECT_TRUE(FileExists(out + "VTS_01_1.VOB"));
}

// The run's refusals, and its questions about the manager.
TEST_F(VroConverterTest, RunChecksBeforeConverting) {
  SettingsRecord& st = session.settings();
  const std::string rec = Recording({{1000}, {46000}});
  SetFieldText(st.ST_VroInput, dir.path() + "/in/NONE.VRO");
  EXPECT_EQ(RunVroConversion(session, host).result, VroRunResult::kInputMissing);
  SetFieldText(st.ST_VroInput, dir.Write("in/REC.VRO", rec));

  SetFieldText(st.ST_VroOutput, "relative/out");
  EXPECT_EQ(RunVroConversion(session, host).result, VroRunResult::kOutputNotFullPath);
  dir.Write("afile", "x");
  SetFieldText(st.ST_VroOutput, dir.path() + "/afile/sub");
  EXPECT_EQ(RunVroConversion(session, host).result, VroRunResult::kOutputNotCreated);

  // No manager beside the recording: No stops before anything is written.
  SetFieldText(st.ST_VroOutput, dir.path() + "/new/out");
  st.ST_InheritChapters = 1;
  st.ST_CutOn = 0;
  host.answers = {ui::MsgAnswer::No};
  host.messages.clear();
  EXPECT_EQ(RunVroConversion(session, host).result, VroRunResult::kChaptersDeclined);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, "VR_MANGR.IFOが見つかりません.");
  EXPECT_EQ(host.messages[1].text, "チャプター継承機能なしで処理を継続しますか？");
  EXPECT_FALSE(DirectoryExists(dir.path() + "/new"));

  // With the cut-out the manager is not read at all.
  st.ST_CutOn = 1;
  st.ST_CutStart = 0;
  st.ST_CutEnd = 99;
  host.messages.clear();
  const VroRunOutcome cut = RunVroConversion(session, host);
  EXPECT_EQ(cut.result, VroRunResult::kRan);
  EXPECT_EQ(cut.converted, VroConvertResult::kConverted);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "正常終了しました.");
  EXPECT_EQ(host.messages[0].icon, ui::MsgIcon::Information);
  EXPECT_EQ(session.Busy, 0);
  EXPECT_EQ(host.progressCaption, "VRO→VOB変換中");
  EXPECT_TRUE(FileExists(dir.path() + "/new/out/VTS_01_1.VOB"));
}

TEST_F(VroConverterTest, FollowingFilesCount) {
  dir.Write("X.VRO01", std::string(3 * kSectorSize, 'a'));
  dir.Write("X.VRO02", std::string(2 * kSectorSize, 'a'));
  dir.Write("X.VRO03", std::string(kSectorSize + 1500, 'a'));
  dir.Write("X.VRO05", std::string(kSectorSize, 'a'));
  dir.Write("Y.VRO", std::string(kSectorSize, 'a'));
  dir.Write("Y.VRO1", std::string(kSectorSize, 'a'));
  EXPECT_EQ(VroInputTotalSectors(dir.File("X.VRO01"), true), 3 + 2 + 2) << "to the first gap, sizes rounded";
  EXPECT_EQ(VroInputTotalSectors(dir.File("X.VRO01"), false), 3);
  EXPECT_EQ(VroInputTotalSectors(dir.File("Y.VRO"), true), 1) << "a .VRO has no followers";
}

}  // namespace
}  // namespace nemra
