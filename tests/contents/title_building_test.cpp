// Appending time list ranges to titles, the limits, and moving between titles.
#include "contents/title_building.h"

#include <gtest/gtest.h>

#include "contents/contents_fixture.h"
#include "contents/contents_messages.h"
#include "contents/contents_view.h"
#include "input/loader.h"
#include "workspace/title_layout.h"

namespace nemra {
namespace {

using test::ContentsFixture;
using test::FileBytes;
using test::kFirstSector;
using test::kSectorsPerVobu;

// Files of 4, 5 and 6 VOBUs: indexes 0-3, 4-8 and 9-14.
class AppendTest : public ::testing::Test {
 protected:
  // The LoadFiles pattern puts VOBU j of a file at sector 3 + 10 j, so the files have 45, 55 and
  // 65 sectors. The cells start at indexes 0, 4 and 9, and both marks span the whole list, 0 to
  // 14, until a test moves them.
  void SetUp() override { f.LoadFiles({4, 5, 6}); }
  ContentsFixture f;
};

TEST_F(AppendTest, RangeOverThreeFilesGivesOneEntryPerFile) {
  f.SetChapterFlag(1);  // before the range: not taken
  f.SetChapterFlag(4);
  f.SetChapterFlag(12);
  // Marks are zero-based indexes and both ends belong to the range, while the list lines count
  // from 1. Marks 2 and 10 therefore show up as 00003 and 00011.
  f.session.timeList().TL_StartMark = 2;
  f.session.timeList().TL_EndMark = 10;
  ASSERT_EQ(AppendMarkedRange(f.session, f.host, f.contents), EditResult::kDone);

  const ContentsTables& dc = f.session.contents();
  EXPECT_EQ(f.contents.items,
            (std::vector<std::string>{"001:VTS_01_1.VOB 00003～*****", "002:VTS_01_2.VOB *****～*****",
                                      "003:VTS_01_3.VOB *****～00011"}));
  EXPECT_EQ(dc.DC_TitleNum, 1);
  EXPECT_EQ(dc.DC_ListNum[0], 3);
  EXPECT_EQ(dc.DC_VobuNum[0], 9);
  // Chapters are stored as VOBU offsets within the title. The start of the range gives 0 without
  // any flag, VOBU 4 gives 4 - 2 = 2, and the flag on VOBU 12 lies behind the range.
  EXPECT_EQ(f.Chapters(0), (std::vector<int32_t>{0, 2}));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(FieldText(dc.DC_SrcFName[k]), test::InputPath(k));
  // A -1 means the entry is open on that side and runs to the edge of its file; only the two outer
  // ends of the range carry a mark.
  EXPECT_EQ(std::vector<int32_t>(dc.DC_StartMarkNo, dc.DC_StartMarkNo + 3), (std::vector<int32_t>{2, -1, -1}));
  EXPECT_EQ(std::vector<int32_t>(dc.DC_EndMarkNo, dc.DC_EndMarkNo + 3), (std::vector<int32_t>{-1, -1, 10}));
  // These are sectors within the entry's own file: VOBU 2 lies at 3 + 10 * 2 = 23. The end value
  // is the sector where the last VOBU starts, not where it ends: VOBU 10 is the second of file 3,
  // so 3 + 10 = 13.
  EXPECT_EQ(std::vector<int32_t>(dc.DC_StartVobu, dc.DC_StartVobu + 3), (std::vector<int32_t>{23, -1, -1}));
  EXPECT_EQ(std::vector<int32_t>(dc.DC_EndVobu, dc.DC_EndVobu + 3), (std::vector<int32_t>{-1, -1, 13}));
  // From VOBU 2's NAV pack to the end of file 1, all of file 2, file 3 up to VOBU 11's NAV pack.
  EXPECT_EQ(dc.DC_TotalSize[0], FileBytes(4) - 23 * 2048.0);
  EXPECT_EQ(dc.DC_TotalSize[1], FileBytes(5));
  // An entry with an open start counts from sector 0 of its file, so the three sectors in front of
  // the first NAV pack are included: VOBU 11 starts at 3 + 10 * 2 = 23.
  EXPECT_EQ(dc.DC_TotalSize[2], 23 * 2048.0);
  EXPECT_EQ(f.session.labels.titleLabel, "ﾀｲﾄﾙ: 01 / 01");
  // The label adds up all entries: 22 + 55 + 23 = 100 sectors.
  EXPECT_EQ(f.session.labels.contentsSize, FormatGbSize(FileBytes(4) - 23 * 2048.0 + FileBytes(5) + 23 * 2048.0));
  EXPECT_EQ(f.contents.selection, 0);
  EXPECT_TRUE(f.host.messages.empty());
}

// An entry with a marked start counts from that VOBU's NAV pack, so the sectors before it are left
// out. Range 12-14 starts at sector 33 of a file of 65 sectors and takes 32; range 0-0 runs from
// sector 3 to 13 and takes 10.
TEST_F(AppendTest, SegmentSizeEndsAtTheNextNavPackOrTheFileEnd) {
  struct Case {
    int a, b;
    double bytes;
  } cases[] = {
      {5, 6, 2 * kSectorsPerVobu * 2048.0},                   // up to VOBU 7's NAV pack
      {4, 8, FileBytes(5) - kFirstSector * 2048.0},           // last of its file: to the end
      {12, 14, FileBytes(6) - (kFirstSector + 30) * 2048.0},  // last of the list: to the end
      {0, 0, kSectorsPerVobu * 2048.0},
  };
  for (const Case& c : cases) {
    // A new session for each case keeps the appended entry at index 0; in a shared one the second
    // append would land behind the first.
    ContentsFixture g;
    g.LoadFiles({4, 5, 6});
    ASSERT_EQ(AppendRange(g.session, g.host, g.contents, c.a, c.b), EditResult::kDone);
    EXPECT_EQ(g.session.contents().DC_ListNum[0], 1);
    EXPECT_EQ(g.session.contents().DC_TotalSize[0], c.bytes) << c.a << "-" << c.b;
    EXPECT_EQ(g.session.contents().DC_EndMarkNo[0], c.b);
  }
}

// The split fixture: VTS_01_1.VOB (100 sectors) holds VOBUs 0-2 at sectors 0, 28, 57 and the
// first 14 sectors of VOBU 3 (from sector 86, VOBU_EA 28); VTS_01_2.VOB (33 sectors) holds the
// other 15 sectors of VOBU 3 and then VOBU 4 at sector 15. A range ending with VOBU 3 takes its
// rest from the second file as one more entry of its group; without the second file the entry
// ends with the first.
TEST(AppendOverSplit, LastVobuThatRunsOnIntoTheNextFileIsTakenWhole) {
  const std::string first = TestData("split/VIDEO_TS/VTS_01_1.VOB");
  const std::string second = TestData("split/VIDEO_TS/VTS_01_2.VOB");
  struct Entry {
    std::string file;
    // The marks are list indexes, the VOBU values sectors in the entry's file. The two can differ
    // in being open: the tail entry of range 2-3 has end mark 3 but end sector -1, because VOBU 3
    // has no NAV pack in the second file.
    int32_t startMark, endMark, startVobu, endVobu;
    // Sizes follow from the file layout: 100 - 57 = 43 to the end of the first file, 86 - 28 = 58
    // up to the next NAV pack, 33 - 15 = 18 for VOBU 4. VOBU 3 alone is 14 + 15 = 29 sectors, its
    // VOBU_EA of 28 plus one.
    double sectors;
  };
  struct Case {
    std::vector<std::string> files;
    int a, b;
    std::vector<Entry> entries;
  } cases[] = {
      {{first, second}, 2, 3, {{first, 2, -1, 57, -1, 43}, {second, -1, 3, -1, -1, 15}}},
      {{first, second}, 3, 3, {{first, 3, -1, 86, -1, 14}, {second, -1, 3, -1, -1, 15}}},
      {{first, second}, 1, 2, {{first, 1, 2, 28, 57, 58}}},
      {{first, second}, 2, 4, {{first, 2, -1, 57, -1, 43}, {second, -1, 4, -1, 15, 33}}},
      {{first, second}, 4, 4, {{second, 4, 4, 15, 15, 18}}},
      {{first}, 2, 3, {{first, 2, 3, 57, 86, 43}}},  // the rest is missing: to the file's end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.files.size() << " files, VOBUs " << c.a << "-" << c.b);
    ContentsFixture f;
    TimeListBlock& tl = f.session.timeList();
    tl.TL_FileNum = static_cast<int32_t>(c.files.size());
    for (size_t j = 0; j < c.files.size(); ++j) SetFieldText(tl.TL_FName[j], c.files[j]);
    tl.TL_FastRead = 1;
    ASSERT_EQ(LoadInput(f.session, f.host), LoadResult::kLoaded);
    // A VOBU is listed once, in the file that holds its NAV pack, so the second file adds only
    // VOBU 4 to the four of the first.
    ASSERT_EQ(tl.TL_VobuNum, c.files.size() == 2 ? 5 : 4);
    ASSERT_EQ(AppendRange(f.session, f.host, f.contents, c.a, c.b), EditResult::kDone);
    const ContentsTables& dc = f.session.contents();
    ASSERT_EQ(dc.DC_ListNum[0], static_cast<int32_t>(c.entries.size()));
    // The count comes from the range and not from the entries, so a VOBU spread over two entries
    // still counts once.
    EXPECT_EQ(dc.DC_VobuNum[0], c.b - c.a + 1);
    double bytes = 0;
    for (size_t k = 0; k < c.entries.size(); ++k) {
      const Entry& e = c.entries[k];
      SCOPED_TRACE(k);
      EXPECT_EQ(FieldText(dc.DC_SrcFName[k]), e.file);
      EXPECT_EQ(dc.DC_StartMarkNo[k], e.startMark);
      EXPECT_EQ(dc.DC_EndMarkNo[k], e.endMark);
      EXPECT_EQ(dc.DC_StartVobu[k], e.startVobu);
      EXPECT_EQ(dc.DC_EndVobu[k], e.endVobu);
      EXPECT_EQ(dc.DC_TotalSize[k], e.sectors * 2048.0);
      bytes += e.sectors * 2048.0;
    }
    EXPECT_EQ(f.session.labels.contentsSize, FormatGbSize(bytes));
    // The group is one group: selected from any of its lines it is all of its entries.
    const EntryRange group = SelectedGroup(dc, 0, static_cast<int>(c.entries.size()) - 1);
    EXPECT_EQ(group.first, 0);
    EXPECT_EQ(group.last, static_cast<int>(c.entries.size()) - 1);
  }
}

TEST_F(AppendTest, LaterAppendsGoToTheEndOfTheTitleBeforeLaterTitles) {
  // The entry arrays are shared by all titles and lie in title order, with DC_ListNum telling how
  // many belong to each. Adding to title 1 must therefore shift title 2's entry from index 1 to
  // index 2.
  ContentsTables& dc = f.session.contents();
  ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 0, 1), EditResult::kDone);  // title 1
  // Moving past the last title reaches the empty slot, so the label shows title 2 while only one
  // exists. The next append there turns the slot into a real title.
  NextTitle(f.session, f.contents);
  EXPECT_EQ(f.session.labels.titleLabel, "ﾀｲﾄﾙ: 02 / 01");
  EXPECT_TRUE(f.contents.items.empty());
  ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 9, 9), EditResult::kDone);  // title 2
  EXPECT_EQ(f.session.labels.titleLabel, "ﾀｲﾄﾙ: 02 / 02");
  PrevTitle(f.session, f.contents);
  f.SetChapterFlag(3);
  ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 2, 3), EditResult::kDone);  // title 1 again
  EXPECT_EQ(dc.DC_ListNum[0], 2);
  EXPECT_EQ(dc.DC_VobuNum[0], 4);
  // Offsets go on from the 2 VOBUs the title already had: the new range starts a chapter at 2, and
  // its flagged VOBU 3 becomes 2 + (3 - 2) = 3.
  EXPECT_EQ(f.Chapters(0), (std::vector<int32_t>{0, 2, 3}));
  EXPECT_EQ(f.contents.items,
            (std::vector<std::string>{"001:VTS_01_1.VOB 00001～00002", "002:VTS_01_1.VOB 00003～00004"}));
  EXPECT_EQ(dc.DC_StartMarkNo[2], 9);  // title 2's entry moved behind
  EXPECT_EQ(FieldText(dc.DC_SrcFName[2]), test::InputPath(2));
}

TEST_F(AppendTest, RangesOfTheCellChapterAndSelectionCommands) {
  // Together with the file starts this gives cells 0-3, 4-5, 6-8 and 9-14. The chapter flags set
  // next divide the list into 0-3, 4-11 and 12-14, so a chapter can run across a file boundary
  // where a cell here does not.
  f.session.timeList().TL_VobuFlg[6] |= kVobuCellStart;
  f.SetChapterFlag(4);
  f.SetChapterFlag(12);
  struct Case {
    const char* name;
    EditResult (*command)(Session&, ui::Host&, const ui::Control&, ui::Control&);
    int caret;
    // The selection counts by its lowest and highest line, in whatever order it is held: {7, 3, 5}
    // takes 3 to 7 including the unselected 4 and 6, and the caret plays no part.
    std::vector<int> selected;
    int a, b;
  } cases[] = {
      {"cell", AppendCell, 7, {}, 6, 8},
      {"cell at its start", AppendCell, 6, {}, 6, 8},
      {"last cell", AppendCell, 14, {}, 9, 14},
      {"chapter", AppendChapter, 7, {}, 4, 11},
      {"chapter before the first", AppendChapter, 2, {}, 0, 3},
      {"selection", AppendSelection, 5, {7, 3, 5}, 3, 7},
      {"no selection: everything", AppendSelection, 5, {}, 0, 14},
  };
  for (const Case& c : cases) {
    ContentsFixture g;
    g.LoadFiles({4, 5, 6});
    // Only the flags are copied. The list lines of g keep the mark characters LoadFiles gave them,
    // so the expected ranges can come only from the flags.
    std::memcpy(g.session.timeList().TL_VobuFlg, f.session.timeList().TL_VobuFlg, 16);
    g.input.selection = c.caret;
    g.input.selected = c.selected;
    ASSERT_EQ(c.command(g.session, g.host, g.input, g.contents), EditResult::kDone) << c.name;
    const ContentsTables& dc = g.session.contents();
    // The range may cross files, so its end mark sits in the last entry of the title and its start
    // mark in the first.
    const int last = dc.DC_ListNum[0] - 1;
    EXPECT_EQ(dc.DC_StartMarkNo[0], c.a) << c.name;
    EXPECT_EQ(dc.DC_EndMarkNo[last], c.b) << c.name;
    EXPECT_EQ(dc.DC_VobuNum[0], c.b - c.a + 1) << c.name;
  }
}

TEST(Append, LimitsRefuseBeforeAnythingChanges) {
  struct Case {
    const char* name;
    // The current title is zero-based, so a value equal to the number of titles means the empty
    // slot: the append would create a new title.
    int titles, current;
    std::vector<std::pair<int, int>> entriesAndChapters;  // per title
    // Every append adds a chapter at its start plus one for each flag further in. Range 3-5 adds
    // two, 126 + 2 = 128; range 0-3 adds one and just fits. Seven titles of 127 and one of 110
    // make 999, which leaves no room for one more. Range 2-10 needs three entries: 509 + 3 = 512
    // is over the limit, 508 + 3 = 511 is not.
    int a, b;                                             // files of 4, 5, 6 VOBUs; chapters at 4 and 12
    const char* message;                                  // nullptr: accepted
  } cases[] = {
      {"127 chapters in the title", 1, 0, {{1, 127}}, 0, 0, "チャプタ数が多過ぎます（１タイトル当たり最大127個）."},
      {"126 + a range with two", 1, 0, {{1, 126}}, 3, 5, "チャプタ数が多過ぎます（１タイトル当たり最大127個）."},
      {"126 + one", 1, 0, {{1, 126}}, 0, 3, nullptr},
      {"999 in all",
       8,
       8,
       {{1, 127}, {1, 127}, {1, 127}, {1, 127}, {1, 127}, {1, 127}, {1, 127}, {1, 110}},
       0,
       0,
       "チャプタ数が多過ぎます（全タイトル合計で最大999個）."},
      {"998 in all + one",
       8,
       8,
       {{1, 127}, {1, 127}, {1, 127}, {1, 127}, {1, 127}, {1, 127}, {1, 127}, {1, 109}},
       0,
       0,
       nullptr},
      {"511 entries", 1, 0, {{511, 1}}, 0, 0, "DVD Contens数が多過ぎます（全タイトル合計で最大511個）."},
      {"509 entries + three files",
       2,
       1,
       {{300, 1}, {209, 1}},
       2,
       10,
       "DVD Contens数が多過ぎます（全タイトル合計で最大511個）."},
      {"508 entries + three files", 2, 1, {{300, 1}, {208, 1}}, 2, 10, nullptr},
  };
  for (const Case& c : cases) {
    ContentsFixture f;
    f.LoadFiles({4, 5, 6});
    f.SetChapterFlag(4);
    f.SetChapterFlag(12);
    ContentsTables& dc = f.session.contents();
    dc.DC_TitleNum = c.titles;
    dc.DC_CurTitle = c.current;
    // Only the counts are filled in; the entries and chapter tables behind them stay as they were,
    // which is enough for limits that are checked on counts.
    for (size_t t = 0; t < c.entriesAndChapters.size(); ++t) {
      dc.DC_ListNum[t] = c.entriesAndChapters[t].first;
      dc.DC_ChapterNum[t] = c.entriesAndChapters[t].second;
      dc.DC_VobuNum[t] = 1000;
    }
    // Taken after the counts are written, so the comparison below covers the append alone.
    const std::vector<unsigned char> before = f.ContentsBytes();
    const EditResult result = AppendRange(f.session, f.host, f.contents, c.a, c.b);
    if (c.message == nullptr) {
      EXPECT_EQ(result, EditResult::kDone) << c.name;
      EXPECT_TRUE(f.host.messages.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(result, EditResult::kRefused) << c.name;
    ASSERT_EQ(f.host.messages.size(), 1u) << c.name;
    EXPECT_EQ(f.host.messages[0].text, c.message) << c.name;
    EXPECT_EQ(f.host.messages[0].caption, "エラー");
    EXPECT_EQ(f.host.messages[0].icon, ui::MsgIcon::Exclamation);
    EXPECT_TRUE(f.ContentsBytes() == before) << c.name;
  }
}

TEST(Append, NoInputBusyAndBadRanges) {
  ContentsFixture f;
  EXPECT_EQ(AppendMarkedRange(f.session, f.host, f.contents), EditResult::kNoInput);
  EXPECT_EQ(AppendCell(f.session, f.host, f.input, f.contents), EditResult::kNoInput);
  EXPECT_EQ(AppendSelection(f.session, f.host, f.input, f.contents), EditResult::kNoInput);
  ASSERT_EQ(f.host.messages.size(), 3u);
  EXPECT_EQ(f.host.messages[0].text, "入力データがありません.");
  EXPECT_EQ(f.host.messages[0].caption, "エラー");

  f.LoadFiles({4});
  const std::vector<unsigned char> before = f.ContentsBytes();
  // A reversed range and an end one past the last index, 3, are turned down without a message,
  // unlike missing input.
  EXPECT_EQ(AppendRange(f.session, f.host, f.contents, 2, 1), EditResult::kNothing);
  EXPECT_EQ(AppendRange(f.session, f.host, f.contents, 0, 4), EditResult::kNothing);
  f.session.contents().DC_CurTitle = 1;  // beyond the empty slot: a table no edit made
  EXPECT_EQ(AppendRange(f.session, f.host, f.contents, 0, 1), EditResult::kNothing);
  // The snapshot includes DC_CurTitle, so it has to be put back or the byte comparison below would
  // fail.
  f.session.contents().DC_CurTitle = 0;
  f.session.Busy = 1;
  EXPECT_EQ(AppendChapter(f.session, f.host, f.input, f.contents), EditResult::kNothing);
  EXPECT_TRUE(f.ContentsBytes() == before);
  EXPECT_EQ(f.host.messages.size(), 3u);
}

TEST(TitleNavigation, StopsAtTheEmptySlotAndTitle99) {
  ContentsFixture f;
  ContentsTables& dc = f.session.contents();
  PrevTitle(f.session, f.contents);
  EXPECT_EQ(dc.DC_CurTitle, 0);
  NextTitle(f.session, f.contents);  // no titles: slot 0 is the empty one
  EXPECT_EQ(dc.DC_CurTitle, 0);
  EXPECT_EQ(f.session.labels.titleLabel, "ﾀｲﾄﾙ: 01 / 00");

  // Two titles fill slots 0 and 1, and slot 2 is the empty one; the third step forward has nowhere
  // to go.
  dc.DC_TitleNum = 2;
  NextTitle(f.session, f.contents);
  NextTitle(f.session, f.contents);
  NextTitle(f.session, f.contents);
  EXPECT_EQ(dc.DC_CurTitle, 2);
  PrevTitle(f.session, f.contents);
  EXPECT_EQ(dc.DC_CurTitle, 1);

  // With 99 titles there is no empty slot behind the last, so index 98 is the end.
  dc.DC_TitleNum = 99;
  dc.DC_CurTitle = 97;
  NextTitle(f.session, f.contents);
  EXPECT_EQ(dc.DC_CurTitle, 98);
  NextTitle(f.session, f.contents);
  EXPECT_EQ(dc.DC_CurTitle, 98);
  EXPECT_EQ(f.session.labels.titleLabel, "ﾀｲﾄﾙ: 99 / 99");
}

TEST(TitleNavigation, CommonAttributesPrepareTheEmptySlot) {
  for (int allSet : {0, 1}) {
    ContentsFixture f;
    ContentsTables& dc = f.session.contents();
    dc.DC_TitleNum = 2;
    dc.DC_AllSet = allSet;
    // These values go into title 1 only. Slot 3 is not visited in this test, so it still holds the
    // start-up values and serves as the reference when DC_AllSet is 0.
    dc.DC_Aspect[0] = 1;
    dc.DC_AudioData[0][1] = 0xA5;
    dc.DC_C_Use[0][31] = 0;
    dc.DC_AtrImage[0][727] = 0x77;
    SetFieldText(dc.DC_VtsiFName[0], "/dvd/VIDEO_TS/VTS_01_0.IFO");
    NextTitle(f.session, f.contents);  // title 2 exists: never touched
    EXPECT_EQ(dc.DC_Aspect[1], 0);
    NextTitle(f.session, f.contents);  // the empty slot
    ASSERT_EQ(dc.DC_CurTitle, 2);
    const int from = allSet ? 0 : 3;  // title 1's values, or a slot's start-up values
    EXPECT_EQ(dc.DC_Aspect[2], dc.DC_Aspect[from]) << allSet;
    EXPECT_EQ(dc.DC_AudioData[2][1], dc.DC_AudioData[from][1]);
    EXPECT_EQ(dc.DC_C_Use[2][31], dc.DC_C_Use[from][31]);
    EXPECT_EQ(dc.DC_AtrImage[2][727], dc.DC_AtrImage[from][727]);
    EXPECT_EQ(FieldText(dc.DC_VtsiFName[2]), FieldText(dc.DC_VtsiFName[from]));
    EXPECT_EQ(dc.DC_Aspect[1], 0);
  }
}

TEST(ContentsView, CaretClampedToTheNewLastLine) {
  ContentsFixture f;
  f.LoadFiles({4, 5, 6});
  ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 0, 14), EditResult::kDone);
  f.contents.selection = 2;
  NextTitle(f.session, f.contents);
  EXPECT_EQ(f.contents.selection, -1);
  ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 9, 10), EditResult::kDone);
  EXPECT_EQ(f.contents.selection, 0);
  EXPECT_EQ(f.contents.selected, std::vector<int>{0});
  PrevTitle(f.session, f.contents);
  // Title 1 has three lines, one per file, so a caret at 7 is pulled back to 2. An empty list
  // gives -1 instead, as seen above.
  f.contents.selection = 7;
  RefreshContentsView(f.session, f.contents);
  EXPECT_EQ(f.contents.selection, 2);
  EXPECT_EQ(f.contents.items.size(), 3u);
}

// The chosen VTSI title of a synthetic time list of one file (VOBU j at sector 3 + 10 j).
VtsiTitleChoice ChosenTitle(std::vector<std::pair<int, int>> cells, std::vector<bool> chapters, bool inOrder) {
  VtsiTitleChoice title;
  title.title = 1;
  title.titleCount = 1;
  title.inFileOrder = inOrder;
  for (size_t i = 0; i < cells.size(); ++i) {
    // Cell {10, 14} becomes first sector 103, last VOBU at 143 and last sector 143 + 10 - 1 = 152.
    // Both vectors need one element per cell, because they are read with the same index.
    const int32_t first = test::kFirstSector + test::kSectorsPerVobu * cells[i].first;
    const int32_t last = test::kFirstSector + test::kSectorsPerVobu * cells[i].second;
    title.playOrder.push_back({first, last, last + test::kSectorsPerVobu - 1, chapters[i]});
    title.cellSectors.push_back(first);
  }
  // Play order may jump about, but this list is ascending and keeps repeats: the cells 10-14, 0-4,
  // 5-9, 0-4 give 3, 3, 53, 103.
  std::sort(title.cellSectors.begin(), title.cellSectors.end());
  return title;
}

TEST(AppendChosenTitle, CellsInPlayOrderWithTheTitlesChaptersAndOneMessage) {
  test::ContentsFixture f;
  f.LoadFiles({20});
  f.session.timeList().TL_VtsiRead = 1;
  // VOBUs 10-14, then 0-4 (a chapter), 5-9 (no chapter, joins it), then 0-4 again.
  f.session.vtsiTitle = ChosenTitle({{10, 14}, {0, 4}, {5, 9}, {0, 4}}, {true, true, false, false}, false);
  ASSERT_EQ(AppendChosenTitle(f.session, f.host, f.contents), EditResult::kDone);
  const ContentsTables& dc = f.session.contents();
  EXPECT_EQ(dc.DC_TitleNum, 1);
  // Four cells make three entries, since 5-9 follows straight on from 0-4. The repeated 0-4 does
  // not follow 9 and gets an entry of its own.
  ASSERT_EQ(dc.DC_ListNum[0], 3);
  const std::vector<std::pair<int, int>> entries = {{dc.DC_StartMarkNo[0], dc.DC_EndMarkNo[0]},
                                                    {dc.DC_StartMarkNo[1], dc.DC_EndMarkNo[1]},
                                                    {dc.DC_StartMarkNo[2], dc.DC_EndMarkNo[2]}};
  EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{10, 14}, {0, 9}, {0, 4}}));
  // VOBUs 0-4 are played twice and counted twice: 5 + 10 + 5.
  EXPECT_EQ(dc.DC_VobuNum[0], 20);
  // The chapters come from the title's cells, not from where entries begin: the last entry starts
  // none. The second chapter is at offset 5, behind the five VOBUs of the first cell.
  ASSERT_EQ(dc.DC_ChapterNum[0], 2);
  EXPECT_EQ(dc.DC_ChapterIdxTbl[0][0], 0);
  EXPECT_EQ(dc.DC_ChapterIdxTbl[0][1], 5);
  ASSERT_EQ(f.host.messages.size(), 1u);
  EXPECT_EQ(f.host.messages[0].text, kMsgChosenTitleOrder);
}

TEST(AppendChosenTitle, RefusedWithoutAChosenTitleOrWhenItsCellsAreNotLoaded) {
  test::ContentsFixture f;
  f.LoadFiles({20});
  f.session.timeList().TL_VtsiRead = 1;
  EXPECT_EQ(AppendChosenTitle(f.session, f.host, f.contents), EditResult::kRefused);
  f.session.vtsiTitle = ChosenTitle({{0, 4}}, {true}, true);
  // The cell now claims to start at sector 4 while VOBU 0 lies at 3; a cell must match a loaded
  // VOBU exactly.
  f.session.vtsiTitle.playOrder[0].firstSector += 1;  // no NAV pack there
  EXPECT_EQ(AppendChosenTitle(f.session, f.host, f.contents), EditResult::kRefused);
  ASSERT_EQ(f.host.messages.size(), 2u);
  EXPECT_EQ(f.host.messages[0].text, kMsgNoChosenTitle);
  EXPECT_EQ(f.host.messages[1].text, kMsgChosenTitleNotLoaded);
  EXPECT_EQ(f.session.contents().DC_TitleNum, 0);
  // In file order, without commands: one entry and no message.
  f.host.messages.clear();
  f.session.vtsiTitle = ChosenTitle({{0, 4}, {5, 19}}, {true, true}, true);
  ASSERT_EQ(AppendChosenTitle(f.session, f.host, f.contents), EditResult::kDone);
  // Cells 0-4 and 5-19 share an entry although the second starts a chapter; that chapter is kept
  // in the chapter table alone.
  EXPECT_EQ(f.session.contents().DC_ListNum[0], 1);
  EXPECT_EQ(f.session.contents().DC_ChapterNum[0], 2);
  EXPECT_TRUE(f.host.messages.empty());
}

}  // namespace
}  // namespace nemra
