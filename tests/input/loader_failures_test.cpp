// Every way a load fails ends with one message (or none for a cancel) and an empty time list.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "format/byte_order.h"
#include "input/loader_support.h"
#include "platform/file.h"

namespace nemra {
namespace {

// What a failed or cancelled load has to leave behind. Besides the empty list, each progress
// window opened is closed again, and the wait cursor and Busy are off.
void ExpectEmptyTimeList(const LoadFixture& f) {
  const TimeListBlock& tl = f.session.timeList();
  EXPECT_EQ(tl.TL_FileNum, 0);
  EXPECT_EQ(tl.TL_VobuNum, 0);
  EXPECT_TRUE(std::all_of(std::begin(tl.TL_VobuFlg), std::end(tl.TL_VobuFlg), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(f.session.lines.Count(), 0u);
  EXPECT_EQ(f.host.progressOpened, f.host.progressClosed);
  EXPECT_FALSE(f.host.waitCursor);
  EXPECT_EQ(f.session.Busy, 0);
}

// The pattern must contain %s: without it find gives npos and replace throws out_of_range. Only
// the first %s is replaced.
std::string WithPath(const char* pattern, const std::string& path) {
  std::string text = pattern;
  text.replace(text.find("%s"), 2, path);
  return text;
}

// One way for a load to fail. make builds its file in a fresh directory, and the path it returns
// is the one the message has to name.
struct FailureCase {
  const char* name;
  bool fast;
  // Writes the second of two files (the first is a good one) and returns its path.
  std::function<std::string(TempDir&)> make;
  const char* message;  // "%s" = the failing file
  bool scanned;         // false: the pre-check refused before any scanning
};

std::string Write(TempDir& dir, const StreamBuilder& b) {
  const std::string path = dir.File("bad.vob");
  EXPECT_TRUE(b.WriteTo(path));
  return path;
}

const FailureCase kFailures[] = {
    {"size not whole sectors", true,
     [](TempDir& dir) {
       StreamBuilder b;
       b.AppendVobus(2, {});
       std::string path = Write(dir, b);
       // One byte more than whole 2048-byte sectors.
       File f = File::Open(path, FileMode::Append);
       f.Write("x", 1);
       return path;
     },
     "%s が2KBの整数倍になっていません.\n通常のDVDビデオのファイルではありません.", false},
    {"2 GiB", false,
     [](TempDir& dir) {
       const std::string path = dir.File("big.vob");
       File f = File::Open(path, FileMode::Write);
       // Exactly 2147483648 bytes, the smallest size the message covers. It is a multiple of 2048,
       // so the whole-sector rule does not apply to it.
       f.Truncate(int64_t{1} << 31);  // sparse
       return path;
     },
     "%s のサイズが2GB以上です.\n通常のDVDビデオのファイルではありません.", false},
    {"missing file", true, [](TempDir& dir) { return dir.File("missing.vob"); }, "%s が開けません.", true},
    {"missing file, sequential", false, [](TempDir& dir) { return dir.File("missing.vob"); }, "%s が開けません.", true},
    {"fast: no pack header at the start", true,
     [](TempDir& dir) {
       StreamBuilder b;
       b.AppendDamagedSector(0x00);
       b.AppendVobus(2, {});
       return Write(dir, b);
     },
     "%s の内容が異常です（PACKヘッダ検出不能）.", true},
    {"fast: damaged pack in the tail", true,
     [](TempDir& dir) {
       StreamBuilder b;
       b.AppendVobus(2, {});
       // This sector lies in the last 2048, which fast mode reads whole, so the damage is seen
       // although no hop between NAV packs leads to it.
       b.AppendDamagedSector(0xFF);
       return Write(dir, b);
     },
     "%s の内容が異常です（PACKヘッダ検出不能）.", true},
    {"fast: packs but no NAV pack in the first block", true,
     [](TempDir& dir) {
       StreamBuilder b;
       for (int i = 0; i < 2100; ++i) b.AppendVideoPack(0);
       return Write(dir, b);
     },
     "%s の内容が異常です（VOBUヘッダ検出不能）.", true},
    {"fast: a hop lands on a pack that is not a NAV pack", true,
     [](TempDir& dir) {
       StreamBuilder b;
       b.AppendVobus(1500, {.packsPerVobu = 2, .adjust = [](int i, NavFields& nav) {
                              // VOBU 3 starts at sector 9, and a hop goes to start + end address +
                              // 1. The true end address 2 gives 12, the next VOBU; 1 gives 11, the
                              // second video pack of VOBU 3.
                              if (i == 3) nav.vobuEa = 1;  // lands on a video pack
                            }});
       return Write(dir, b);
     },
     "%s の内容が異常です（VOBUヘッダ検出不能）.", true},
    // 1500 VOBUs of 3 sectors: the last 2048 sectors, read whole, start at sector 2452. A hop
    // from VOBU 817 (sector 2451) lands in them; read on from there, VOBUs would vanish.
    {"fast: a hop lands inside the last 2048 sectors, not on a NAV pack", true,
     [](TempDir& dir) {
       StreamBuilder b;
       b.AppendVobus(1500, {.packsPerVobu = 2, .adjust = [](int i, NavFields& nav) {
                              // 2451 + 6 + 1 = 2458, one past the NAV pack of VOBU 819 at sector
                              // 2457. The true end address 2 would give 2454, the start of VOBU
                              // 818.
                              if (i == 817) nav.vobuEa = 6;  // into the middle of VOBU 819
                            }});
       return Write(dir, b);
     },
     "%s の内容が異常です（VOBUヘッダ検出不能）.", true},
    {"fast: VOBU end address beyond the file", true,
     [](TempDir& dir) {
       StreamBuilder b;
       b.AppendVobus(1500, {.packsPerVobu = 2, .adjust = [](int i, NavFields& nav) {
                              // In 32-bit arithmetic this end address + 1 wraps to 0, and the hop
                              // would seem to stay on VOBU 5. The load has to end with the seek
                              // error instead.
                              if (i == 5) nav.vobuEa = 0xFFFFFFFF;
                            }});
       return Write(dir, b);
     },
     "%s の内容が異常です（シークエラー）.", true},
};

TEST(LoaderFailures, EachGivesItsMessageAndAnEmptyTimeList) {
  for (const FailureCase& c : kFailures) {
    SCOPED_TRACE(c.name);
    TempDir dir("fail");
    StreamBuilder good;
    // Where scanning starts, this file comes first, so the VOBUs found in it have to leave the
    // list again when the second file fails.
    good.AppendVobus(3, {});
    ASSERT_TRUE(good.WriteTo(dir.File("good.vob")));
    const std::string bad = c.make(dir);

    LoadFixture f;
    f.session.labels.startMark = "S:00007 ～";
    EXPECT_EQ(f.Run({dir.File("good.vob"), bad}, c.fast), LoadResult::kFailed);
    ExpectEmptyTimeList(f);
    EXPECT_EQ(f.session.labels.startMark, "S:00007 ～");  // labels keep their old text
    // A refusal by the pre-check comes before the progress window is drawn, so the draw count
    // tells the two stages apart.
    EXPECT_EQ(f.host.progressDraws > 0, c.scanned);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, WithPath(c.message, bad));
    EXPECT_EQ(f.host.messages[0].caption, ui::kCaptionError);
    EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Exclamation);
  }
}

// Packs without a single NAV pack would otherwise be reported as a load of nothing.
TEST(LoaderFailures, FilesWithoutAnyVobuFailWithTheVobuHeaderMessage) {
  for (bool fast : {true, false}) {
    TempDir dir("nonav");
    StreamBuilder b;
    // Both packs are well formed, so the missing NAV pack is the one thing wrong with the file.
    b.AppendVideoPack(0);
    b.AppendAudioPack(0);
    ASSERT_TRUE(b.WriteTo(dir.File("a.vob")));
    LoadFixture f;
    EXPECT_EQ(f.Run({dir.File("a.vob")}, fast), LoadResult::kFailed);
    ExpectEmptyTimeList(f);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, WithPath("%s の内容が異常です（VOBUヘッダ検出不能）.", dir.File("a.vob")));
  }
}

TEST(LoaderFailures, NoFilesAtAllIsNoInput) {
  LoadFixture f;
  EXPECT_EQ(f.Run({}, true), LoadResult::kNoInput);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, "入力データがありません.");
}

TEST(LoaderFailures, CancelEndsSilentlyWithAnEmptyList) {
  for (bool fast : {true, false}) {
    TempDir dir("cancel");
    StreamBuilder b;
    // NAV packs alone, one sector each: 3000 sectors, 952 more than the tail that fast mode reads
    // whole.
    b.AppendVobus(3000, {.packsPerVobu = 0});
    ASSERT_TRUE(b.WriteTo(dir.File("a.vob")));
    LoadFixture f;
    // Cancels from inside the load, when it lets the host pump events, as a click during the load
    // would.
    f.host.onPump = [&] { f.host.CancelProgress(); };
    EXPECT_EQ(f.Run({dir.File("a.vob")}, fast), LoadResult::kCancelled);
    ExpectEmptyTimeList(f);
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(f.session.AbortReq, 1);
  }
}

// The sequential scan skips damaged packs after one question per load; No stops the load.
TEST(LoaderDamagedPacks, AskedOncePerLoadWithTheRunningPackNumber) {
  TempDir dir("damaged");
  StreamBuilder a, b;
  a.AppendVobus(2, {.packsPerVobu = 1});  // 4 sectors
  b.AppendVobus(1, {.packsPerVobu = 1});  // sectors 4, 5 of the load
  b.AppendDamagedSector(0x00);            // running pack 6
  b.AppendVobus(1, {.packsPerVobu = 1});
  b.AppendDamagedSector(0x47);  // running pack 9
  ASSERT_TRUE(a.WriteTo(dir.File("1.vob")));
  ASSERT_TRUE(b.WriteTo(dir.File("2.vob")));
  const std::string question =
      "PACKヘッダが異常です（データが部分的に壊れています：PACK No.=00000006h）.\n"
      "処理を続行しますか（軽微な損傷の場合は、正常に再生される可能性があります）？";

  LoadFixture yes;
  // One answer for two damaged packs: pack 9 has to be skipped without a question.
  yes.host.answers = {ui::MsgAnswer::Yes};
  ASSERT_TRUE(yes.Load({dir.File("1.vob"), dir.File("2.vob")}, false));
  EXPECT_EQ(yes.session.timeList().TL_VobuNum, 4);
  EXPECT_EQ(yes.session.BadPackNum, 2);
  ASSERT_EQ(yes.host.messages.size(), 2u);
  EXPECT_EQ(yes.host.messages[0].text, question);
  EXPECT_EQ(yes.host.messages[0].caption, ui::kCaptionConfirm);
  EXPECT_EQ(yes.host.messages[0].buttons, ui::MsgButtons::YesNo);
  EXPECT_EQ(yes.host.messages[1].text, "読み込みを終了しました（NG PACK数=2）.");
  EXPECT_EQ(yes.host.messages[1].caption, ui::kCaptionInfo);
  // Damaged packs still count towards the file's size: 2 + 1 + 2 + 1 sectors.
  EXPECT_EQ(double{yes.session.timeList().TL_FSize[1]}, 6.0 * 2048);

  LoadFixture no;
  no.host.answers = {ui::MsgAnswer::No};
  // The answer No also discards the VOBUs already read from 1.vob.
  EXPECT_FALSE(no.Load({dir.File("1.vob"), dir.File("2.vob")}, false));
  ExpectEmptyTimeList(no);
  ASSERT_EQ(no.host.messages.size(), 2u);
  EXPECT_EQ(no.host.messages[0].text, question);
  EXPECT_EQ(no.host.messages[1].text, WithPath("処理を中止しました（%s の内容が異常です）.", dir.File("2.vob")));

  // A second load asks again.
  yes.host.answers = {ui::MsgAnswer::Yes};
  ASSERT_TRUE(yes.Load({dir.File("1.vob"), dir.File("2.vob")}, false));
  // The fixture keeps the messages of the first load, so the question and the closing report are
  // now there twice.
  EXPECT_EQ(yes.host.messages.size(), 4u);
}

// 262,143 VOBUs fill the list; the 262,144th ends the load with the size message.
TEST(LoaderLimits, TheLastSlotIsKeptForTheSentinel) {
  TempDir dir("limit");
  const std::string full = dir.File("full.vob");
  {
    StreamBuilder one;
    one.AppendNavPack({});
    std::vector<uint8_t> chunk;
    // Each copy is a VOBU of one sector, so sector and VOBU counts are equal in this file. 4096
    // copies make 8 MiB.
    for (int i = 0; i < 4096; ++i) chunk.insert(chunk.end(), one.bytes().begin(), one.bytes().end());
    File f = File::Open(full, FileMode::Write);
    int written = 0;
    // kVobuSlots - 1 is 262143. 63 chunks make 258048 sectors and a 64th would make 262144, so the
    // loop stops there and the write after it adds the remaining 4095.
    for (; written + 4096 <= kVobuSlots - 1; written += 4096) ASSERT_TRUE(f.Write(chunk.data(), chunk.size()));
    ASSERT_TRUE(f.Write(chunk.data(), static_cast<size_t>(kVobuSlots - 1 - written) * kSectorSize));
  }
  StreamBuilder extra;
  extra.AppendNavPack({});
  ASSERT_TRUE(extra.WriteTo(dir.File("extra.vob")));

  LoadFixture ok;
  ASSERT_TRUE(ok.Load({full}, true));
  EXPECT_EQ(ok.session.timeList().TL_VobuNum, kVobuSlots - 1);
  // The sentinel in the last slot holds the sector just past the last VOBU, 262143 here because
  // each VOBU takes one sector.
  EXPECT_EQ(ok.session.timeList().TL_VobuSector[kVobuSlots - 1], kVobuSlots - 1);
  // Items count from 0 and the displayed number from 1, so item 262142 shows 262143.
  EXPECT_EQ(ok.session.lines.Item(kVobuSlots - 2), " >*262143 (00:00:00.000)");

  LoadFixture over;
  // The single VOBU of extra.vob would need the sentinel's slot.
  EXPECT_FALSE(over.Load({full, dir.File("extra.vob")}, true));
  ExpectEmptyTimeList(over);
  ASSERT_EQ(over.host.messages.size(), 1u);
  EXPECT_EQ(over.host.messages[0].text, "入力データサイズが大き過ぎます.\n通常のDVDビデオではありません.");
}

}  // namespace
}  // namespace nemra
