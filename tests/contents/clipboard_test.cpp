// Cut, copy, paste and title delete through Nemra.CLP.
#include <gtest/gtest.h>

#include <cstring>

#include "contents/clipboard_file.h"
#include "contents/clipboard_ops.h"
#include "contents/contents_fixture.h"
#include "contents/title_building.h"
#include "platform/text_file.h"

namespace nemra {
namespace {

using test::ContentsFixture;

// Runs the cut, copy, paste and title delete commands on a small title and checks the DVD Contents
// tables, the list view and the clipboard file. Cut, copy and title delete write entries, chapters
// and a VOBU count to a file in the session's program folder, and the pastes read it back, so even
// a second session with the same folder can paste them. Entries of all titles lie in one flat run,
// so edits shift those of later titles; chapters are VOBU offsets from the title's start. Refused
// commands are checked by comparing the tables byte for byte.
int32_t I32At(const std::string& bytes, size_t at) {
  int32_t v = 0;
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

// Title 1 of three groups over files of 4, 5 and 6 VOBUs with chapter flags at 4 and 12:
//   entry 0     G1 = VOBUs 0-3        chapters 0
//   entries 1-3 G2 = VOBUs 2-10       chapters 4, 6
//   entry 4     G3 = VOBUs 12-14      chapters 13
class GroupsTest : public ::testing::Test {
 protected:
  // The start of a range opens a chapter and a flag inside it adds another. G2 begins at title
  // offset 4 and the flag on VOBU 4 lies 2 behind its start, hence chapter 6. The flag on VOBU 12
  // falls on the start of G3, so 13 appears once. VOBUs 2 and 3 are in both G1 and G2 and count
  // twice: 4 + 9 + 3 = 16.
  void SetUp() override {
    f.LoadFiles({4, 5, 6});
    f.SetChapterFlag(4);
    f.SetChapterFlag(12);
    ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 0, 3), EditResult::kDone);
    ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 2, 10), EditResult::kDone);
    ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 12, 14), EditResult::kDone);
    // The tests below compute their expected numbers from this state; a fatal failure in SetUp
    // keeps the test body from running on a wrong one.
    ASSERT_EQ(f.Chapters(0), (std::vector<int32_t>{0, 4, 6, 13}));
    ASSERT_EQ(contents().DC_VobuNum[0], 16);
  }
  ContentsTables& contents() { return f.session.contents(); }
  // Indexes the flat entry list, not one title's part of it. A -1 in the result is an entry that
  // continues its group from the file before.
  std::vector<int32_t> StartMarks(int from, int count) {
    return std::vector<int32_t>(contents().DC_StartMarkNo + from, contents().DC_StartMarkNo + from + count);
  }
  // Reads the file anew on each call, so a test that needs an earlier state must keep the string.
  // A file that can't be read gives an empty string.
  std::string Clipboard() { return ReadWholeFile(ClipboardPath(f.session), 1 << 20).value_or(""); }

  ContentsFixture f;
};

// Reads the file through fixed offsets instead of pasting it. A layout change made in writer and
// reader alike would survive a copy and paste round trip but fails here.
TEST_F(GroupsTest, ClipboardFileLayout) {
  f.contents.selection = 2;  // inside G2
  ASSERT_EQ(CopyGroup(f.session, f.host, f.contents), EditResult::kDone);
  const std::string bytes = Clipboard();
  // The header has 12 bytes, each of G2's three entries 288 and each of its two chapters 4: 884
  // bytes in all.
  ASSERT_EQ(bytes.size(), 12u + 3 * 288 + 2 * 4);
  EXPECT_EQ(I32At(bytes, 0), 3);  // entries
  EXPECT_EQ(I32At(bytes, 4), 2);  // chapters
  EXPECT_EQ(I32At(bytes, 8), 9);  // VOBUs
  for (int k = 0; k < 3; ++k) {
    const size_t at = 12 + 288 * static_cast<size_t>(k);
    // The string is built from a char pointer and so ends at the first NUL; the rest of the
    // 260-byte path field is not compared.
    EXPECT_EQ(std::string(bytes.data() + at), test::InputPath(k));
    // G2 starts at entry 1 of the tables, so entry k of the file pairs with index 1 + k. Marks are
    // stored unchanged as time list indexes, unlike the chapters further down.
    EXPECT_EQ(I32At(bytes, at + 260), contents().DC_StartMarkNo[1 + k]);
    EXPECT_EQ(I32At(bytes, at + 264), contents().DC_EndMarkNo[1 + k]);
    EXPECT_EQ(I32At(bytes, at + 268), contents().DC_StartVobu[1 + k]);
    EXPECT_EQ(I32At(bytes, at + 272), contents().DC_EndVobu[1 + k]);
    // These four zero bytes put the double at offset 280, a multiple of 8 within the entry.
    EXPECT_EQ(I32At(bytes, at + 276), 0);
    double size = 0;
    // Copied out, because the 12-byte header leaves the double at file offset 292 for the first
    // entry, which is not a multiple of 8.
    std::memcpy(&size, bytes.data() + at + 280, sizeof size);
    EXPECT_EQ(size, contents().DC_TotalSize[1 + k]);
  }
  // In the title these chapters are 4 and 6. Less G2's start at 4 they become 0 and 2, so a paste
  // can add whatever offset it inserts at.
  EXPECT_EQ(I32At(bytes, 12 + 3 * 288), 0);  // relative to the group's first VOBU
  EXPECT_EQ(I32At(bytes, 12 + 3 * 288 + 4), 2);
}

TEST_F(GroupsTest, CopyThenPasteBeforeDuplicatesTheGroupWithItsChapters) {
  f.contents.selection = 3;  // the group's last entry selects the whole group
  ASSERT_EQ(CopyGroup(f.session, f.host, f.contents), EditResult::kDone);
  ASSERT_EQ(PasteBefore(f.session, f.host, f.contents), EditResult::kDone);
  EXPECT_EQ(contents().DC_ListNum[0], 8);
  EXPECT_EQ(contents().DC_VobuNum[0], 25);
  // The copy takes G2's place at offset 4 with chapters 4 and 6. What lies behind it moves by the
  // 9 pasted VOBUs: 4 and 6 become 13 and 15, and G3's 13 becomes 22.
  EXPECT_EQ(f.Chapters(0), (std::vector<int32_t>{0, 4, 6, 13, 15, 22}));
  EXPECT_EQ(StartMarks(0, 8), (std::vector<int32_t>{0, 2, -1, -1, 2, -1, -1, 12}));
  // The view shows marks as one-based VOBU numbers and -1 as *****: start mark 2 reads 00003 and
  // end mark 10 reads 00011.
  EXPECT_EQ(f.contents.items[1], "002:VTS_01_1.VOB 00003～*****");
  EXPECT_EQ(f.contents.items[6], "007:VTS_01_3.VOB *****～00011");
  EXPECT_EQ(f.contents.items[7], "008:VTS_01_3.VOB 00013～00015");
  EXPECT_EQ(contents().DC_TitleNum, 1);
}

TEST_F(GroupsTest, PasteAfterAndIntoTheEmptySlot) {
  f.contents.selection = 0;
  ASSERT_EQ(CopyGroup(f.session, f.host, f.contents), EditResult::kDone);  // G1
  f.contents.selection = 1;
  // The selection is the first of G2's three entries, yet the paste lands behind the third. Inside
  // the group it would part the -1 marks from the start and end they belong to.
  ASSERT_EQ(PasteAfter(f.session, f.host, f.contents), EditResult::kDone);  // behind G2
  EXPECT_EQ(StartMarks(0, 6), (std::vector<int32_t>{0, 2, -1, -1, 0, 12}));
  // G1 lands at 4 + 9 = 13 with its single chapter, and its 4 VOBUs move G3 from 13 to 17.
  EXPECT_EQ(f.Chapters(0), (std::vector<int32_t>{0, 4, 6, 13, 17}));
  EXPECT_EQ(contents().DC_VobuNum[0], 20);

  NextTitle(f.session, f.contents);
  // With one title in the tables the next slot is the empty one, and pasting there makes it title
  // 2. Its entry goes to flat index 6, behind the six of title 1.
  ASSERT_EQ(PasteAfter(f.session, f.host, f.contents), EditResult::kDone);
  EXPECT_EQ(contents().DC_TitleNum, 2);
  EXPECT_EQ(contents().DC_ListNum[1], 1);
  EXPECT_EQ(f.Chapters(1), std::vector<int32_t>{0});
  EXPECT_EQ(contents().DC_VobuNum[1], 4);
  EXPECT_EQ(contents().DC_StartMarkNo[6], 0);
  EXPECT_EQ(f.session.labels.titleLabel, "ﾀｲﾄﾙ: 02 / 02");
}

TEST_F(GroupsTest, CutTakesTheGroupAndRenumbersTheChaptersAfterIt) {
  f.contents.selection = 1;
  ASSERT_EQ(CutGroup(f.session, f.host, f.contents), EditResult::kDone);
  EXPECT_EQ(contents().DC_ListNum[0], 2);
  EXPECT_EQ(contents().DC_VobuNum[0], 7);
  // The 9 VOBUs of G2 are gone, so the total falls from 16 to 7 and G3's chapter from 13 to 4.
  EXPECT_EQ(f.Chapters(0), (std::vector<int32_t>{0, 4}));
  EXPECT_EQ(StartMarks(0, 2), (std::vector<int32_t>{0, 12}));
  EXPECT_EQ(I32At(Clipboard(), 0), 3);

  f.contents.selection = 1;  // the last line: the caret stays on the new last line
  ASSERT_EQ(CutGroup(f.session, f.host, f.contents), EditResult::kDone);
  EXPECT_EQ(f.contents.items, std::vector<std::string>{"001:VTS_01_1.VOB 00001～00004"});
  EXPECT_EQ(f.contents.selection, 0);
  // What was cut comes back where it is pasted.
  ASSERT_EQ(PasteBefore(f.session, f.host, f.contents), EditResult::kDone);
  // The second cut replaced G2 in the clipboard with G3, which now goes in front of G1. G3 has 3
  // VOBUs, so G1's chapter moves from 0 to 3.
  EXPECT_EQ(StartMarks(0, 2), (std::vector<int32_t>{12, 0}));
  EXPECT_EQ(f.Chapters(0), (std::vector<int32_t>{0, 3}));
}

TEST_F(GroupsTest, CutOfTheOnlyGroupDeletesTheTitle) {
  NextTitle(f.session, f.contents);
  ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 9, 9), EditResult::kDone);  // title 2
  NextTitle(f.session, f.contents);
  ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 5, 6), EditResult::kDone);  // title 3
  // Marks title 3 with values that differ from start-up, to show which of them follow the title
  // into slot 1 and which stay in slot 2.
  contents().DC_Aspect[2] = 1;
  contents().DC_AtrImage[2][0] = 0x55;
  SetFieldText(contents().DC_VtsiFName[2], "/dvd/VIDEO_TS/VTS_02_0.IFO");
  PrevTitle(f.session, f.contents);

  ASSERT_EQ(CutGroup(f.session, f.host, f.contents), EditResult::kDone);
  EXPECT_EQ(contents().DC_TitleNum, 2);
  // The index stays at 1, but that slot now holds the former title 3, so the view shows VOBUs 5
  // and 6 as 00006 and 00007.
  EXPECT_EQ(contents().DC_CurTitle, 1);
  EXPECT_EQ(contents().DC_ListNum[1], 1);
  EXPECT_EQ(contents().DC_StartMarkNo[5], 5);  // title 3's entry moved down
  EXPECT_EQ(contents().DC_VobuNum[1], 2);
  EXPECT_EQ(contents().DC_Aspect[1], 1);
  EXPECT_EQ(f.contents.items, std::vector<std::string>{"001:VTS_01_2.VOB 00006～00007"});
  // The freed slot: empty, attributes as at start-up but for the image and the VTSI path.
  EXPECT_EQ(contents().DC_ListNum[2], 0);
  EXPECT_EQ(contents().DC_ChapterNum[2], 0);
  EXPECT_EQ(contents().DC_VobuNum[2], 0);
  EXPECT_EQ(contents().DC_ChapterIdxTbl[2][0], 0);
  EXPECT_EQ(contents().DC_Aspect[2], 0);
  EXPECT_EQ(contents().DC_AtrImage[2][0], 0x55);
  EXPECT_EQ(FieldText(contents().DC_VtsiFName[2]), "/dvd/VIDEO_TS/VTS_02_0.IFO");
  // The clipboard holds the one VOBU of title 2: a cut that removes the title still saves its
  // group.
  EXPECT_EQ(I32At(Clipboard(), 8), 1);
}

TEST_F(GroupsTest, TitleDeleteAndPasteAsNewTitle) {
  contents().DC_Aspect[0] = 1;
  ASSERT_EQ(DeleteTitle(f.session, f.host, f.contents), EditResult::kDone);
  EXPECT_EQ(contents().DC_TitleNum, 0);
  EXPECT_EQ(contents().DC_ListNum[0], 0);
  EXPECT_EQ(contents().DC_ChapterNum[0], 0);
  EXPECT_EQ(contents().DC_Aspect[0], 1);  // no title remains: the slot keeps its attributes
  EXPECT_TRUE(f.contents.items.empty());
  EXPECT_EQ(DeleteTitle(f.session, f.host, f.contents), EditResult::kNothing);
  const std::string whole = Clipboard();
  // The second delete found no title and left the file alone. It still holds the whole title:
  // three groups in 5 entries, 4 chapters and 16 VOBUs.
  EXPECT_EQ(I32At(whole, 0), 5);
  EXPECT_EQ(I32At(whole, 4), 4);
  EXPECT_EQ(I32At(whole, 8), 16);

  ASSERT_EQ(PasteTitle(f.session, f.host, f.contents), EditResult::kDone);  // back as title 1
  // One more entry makes the existing title differ from the clipboard, so the order can be told
  // after the next paste: 5 entries and 16 VOBUs in front, 6 and 17 behind.
  ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 9, 9), EditResult::kDone);
  contents().DC_Aspect[0] = 0;
  contents().DC_Resolution[0] = 1;
  ASSERT_EQ(PasteTitle(f.session, f.host, f.contents), EditResult::kDone);  // in front of it
  EXPECT_EQ(contents().DC_TitleNum, 2);
  EXPECT_EQ(contents().DC_CurTitle, 0);
  EXPECT_EQ(contents().DC_ListNum[0], 5);
  EXPECT_EQ(contents().DC_ListNum[1], 6);
  EXPECT_EQ(contents().DC_VobuNum[0], 16);
  EXPECT_EQ(contents().DC_VobuNum[1], 17);
  EXPECT_EQ(f.Chapters(0), (std::vector<int32_t>{0, 4, 6, 13}));
  EXPECT_EQ(f.Chapters(1), (std::vector<int32_t>{0, 4, 6, 13, 16}));
  EXPECT_EQ(contents().DC_Resolution[0], 1);  // the new title starts like the one it pushed back
  EXPECT_EQ(contents().DC_Resolution[1], 1);
  // Flat indexes 0-4 belong to the pasted title and 5-10 to the older one, whose extra entry for
  // VOBU 9 comes last.
  EXPECT_EQ(StartMarks(0, 11), (std::vector<int32_t>{0, 2, -1, -1, 12, 0, 2, -1, -1, 12, 9}));
}

TEST_F(GroupsTest, PasteLimitsRefuseBeforeAnythingChanges) {
  f.contents.selection = 1;
  ASSERT_EQ(CopyGroup(f.session, f.host, f.contents), EditResult::kDone);  // 3 entries, 2 chapters
  // Titles of one entry each with these chapter counts, then one with `lastEntries` entries.
  struct Case {
    const char* name;
    bool asTitle;
    std::vector<int> chapters;
    int lastEntries;
    int current;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {"126 chapters + 2", false, {126, 1}, 1, 0, "チャプタ数が多過ぎます（１タイトル当たり最大127個）."},
      {"125 chapters + 2", false, {125, 1}, 1, 0, nullptr},
      {"998 in all + 2",
       false,
       {124, 124, 124, 124, 124, 124, 124, 124, 6},
       1,
       8,
       "チャプタ数が多過ぎます（全タイトル合計で最大999個）."},
      {"997 in all + 2", false, {124, 124, 124, 124, 124, 124, 124, 124, 5}, 1, 8, nullptr},
      {"509 entries + 3", false, {1, 1}, 508, 0, "DVD Contens数が多過ぎます（全タイトル合計で最大511個）."},
      {"508 entries + 3", false, {1, 1}, 507, 0, nullptr},
      {"99 titles", true, std::vector<int>(99, 1), 1, 0, "タイトル数が多過ぎます（最大99個）."},
      {"new title, 998 in all + 2",
       true,
       {124, 124, 124, 124, 124, 124, 124, 124, 6},
       1,
       0,
       "チャプタ数が多過ぎます（全タイトル合計で最大999個）."},
      {"new title, 509 entries + 3", true, {1, 1}, 508, 1, "DVD Contens数が多過ぎます（全タイトル合計で最大511個）."},
      {"new title, 98 titles", true, std::vector<int>(98, 1), 1, 97, nullptr},
  };
  // The cases sit on both sides of each limit. 126 + 2 chapters pass 127 while 125 + 2 just fit.
  // Eight titles of 124 plus one of 6 give 998, and 2 more pass 999, though title 9 itself would
  // have only 8. Two titles with 1 and 508 entries give 509, and 3 more pass 511.
  for (const Case& c : cases) {
    ContentsFixture g;
    // Sharing the program folder lets each fresh session paste the group that f copied.
    g.session.programDir = f.session.programDir;
    ContentsTables& d = g.session.contents();
    const int titles = static_cast<int>(c.chapters.size());
    d.DC_TitleNum = titles;
    d.DC_CurTitle = c.current;
    for (int t = 0; t < titles; ++t) {
      // Counts alone are filled in; they are what the limits are measured against, so no real
      // entries are needed.
      d.DC_ListNum[t] = t == titles - 1 ? c.lastEntries : 1;
      d.DC_ChapterNum[t] = c.chapters[static_cast<size_t>(t)];
      d.DC_VobuNum[t] = 1;
    }
    const std::vector<unsigned char> before = g.ContentsBytes();
    const EditResult result =
        c.asTitle ? PasteTitle(g.session, g.host, g.contents) : PasteBefore(g.session, g.host, g.contents);
    if (c.message == nullptr) {
      EXPECT_EQ(result, EditResult::kDone) << c.name;
      continue;
    }
    EXPECT_EQ(result, EditResult::kRefused) << c.name;
    ASSERT_EQ(g.host.messages.size(), 1u) << c.name;
    EXPECT_EQ(g.host.messages[0].text, c.message) << c.name;
    EXPECT_EQ(g.host.messages[0].caption, "エラー");
    EXPECT_TRUE(g.ContentsBytes() == before) << c.name;
  }
}

TEST_F(GroupsTest, BadOrMissingClipboardChangesNothingSilently) {
  f.contents.selection = 1;
  ASSERT_EQ(CopyGroup(f.session, f.host, f.contents), EditResult::kDone);
  const std::string good = Clipboard();
  // Returns a damaged copy with one 32-bit field replaced; the good bytes stay as the base for the
  // other cases.
  auto with = [&](size_t at, int32_t v) {
    std::string b = good;
    std::memcpy(b.data() + at, &v, sizeof v);
    return b;
  };
  std::string unterminated = good;
  // Fills the whole path field of the first entry, which leaves no NUL within its 260 bytes.
  std::memset(unterminated.data() + 12, 'a', 260);
  // The group has 9 VOBUs, so chapter offsets run from 0 to 8 and 9 is the first one out of range.
  // Offset 12 + 288 + 264 is the second entry's end mark, where -1 is a legal value and -7 is not.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"short header", good.substr(0, 8)},
      {"no entries", with(0, 0)},
      {"negative chapters", with(4, -1)},
      {"cut in the entries", good.substr(0, 12 + 288 + 100)},
      {"cut in the chapters", good.substr(0, good.size() - 2)},
      {"VOBU count not the groups'", with(8, 10)},
      {"chapter beyond the VOBUs", with(12 + 3 * 288 + 4, 9)},
      {"chapters not increasing", with(12 + 3 * 288 + 4, 0)},
      {"first entry without a start", with(12 + 260, -1)},
      {"mark below -1", with(12 + 288 + 264, -7)},
      {"path without its end", unterminated},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteWholeFile(ClipboardPath(f.session), c.bytes));
    const std::vector<unsigned char> before = f.ContentsBytes();
    EXPECT_EQ(PasteBefore(f.session, f.host, f.contents), EditResult::kBadClipboard) << c.name;
    EXPECT_EQ(PasteTitle(f.session, f.host, f.contents), EditResult::kBadClipboard) << c.name;
    EXPECT_TRUE(f.ContentsBytes() == before) << c.name;
  }
  f.session.programDir = f.dir.path() + "/nowhere/";
  // A missing file means there is nothing to paste and is told apart from a bad one. The message
  // check below covers the damaged files too.
  EXPECT_EQ(PasteAfter(f.session, f.host, f.contents), EditResult::kNothing);
  EXPECT_TRUE(f.host.messages.empty());
}

TEST_F(GroupsTest, ClipboardThatCannotBeCreatedEndsTheCommand) {
  f.session.programDir = f.dir.path() + "/nowhere/";
  const std::vector<unsigned char> before = f.ContentsBytes();
  // The clipboard is written before the tables are edited. In the other order a failed write would
  // lose the group that was cut.
  EXPECT_EQ(CutGroup(f.session, f.host, f.contents), EditResult::kRefused);
  EXPECT_EQ(CopyGroup(f.session, f.host, f.contents), EditResult::kRefused);
  EXPECT_EQ(DeleteTitle(f.session, f.host, f.contents), EditResult::kRefused);
  EXPECT_TRUE(f.ContentsBytes() == before);
  ASSERT_EQ(f.host.messages.size(), 3u);
  EXPECT_EQ(f.host.messages[0].text, "作業用ファイルが作成できません.");
  EXPECT_EQ(f.host.messages[0].caption, "エラー");
}

TEST(Clipboard, EmptyTitleAndBusyDoNothing) {
  ContentsFixture f;
  EXPECT_EQ(CutGroup(f.session, f.host, f.contents), EditResult::kNothing);
  EXPECT_EQ(CopyGroup(f.session, f.host, f.contents), EditResult::kNothing);
  EXPECT_EQ(DeleteTitle(f.session, f.host, f.contents), EditResult::kNothing);
  // Commands with nothing to take must not create the file, or a later paste would find an empty
  // or bad clipboard.
  EXPECT_FALSE(ReadWholeFile(ClipboardPath(f.session), 1 << 20).has_value());
  f.session.Busy = 1;
  EXPECT_EQ(PasteTitle(f.session, f.host, f.contents), EditResult::kNothing);
  EXPECT_TRUE(f.host.messages.empty());
}

}  // namespace
}  // namespace nemra
