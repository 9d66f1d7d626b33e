/*
 * Builds small recording managers in memory, parses them and checks the resulting chapter times,
 * cell lists and failure messages. A shape is turned into bytes by BuildVrManager, read by
 * ParseVrManager and flattened by FillChapterMarks into a table with one row per movie cell. The
 * table tests work on bytes alone. The file tests run ReadVrManager on a temporary folder, where
 * the files left by earlier steps decide what the next read finds, so the order of their steps
 * matters.
 */
#include "dvdvr/vr_manager.h"

#include <gtest/gtest.h>

#include <span>

#include "dvdvr/vr_manager_reader.h"
#include "support/test_paths.h"
#include "support/vr_manager_builder.h"
#include "ui/headless_host.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

// Only the first TimeCount[c] entries of a row count, so a stale or missing entry shows up as a
// length difference.
std::vector<uint32_t> TimesOf(const ChapterMarkTable& t, int c) {
  return std::vector<uint32_t>(t.Times[c], t.Times[c] + t.TimeCount[c]);
}

// The false flag makes these plain entry points; type-B ones are written out by hand where a case
// needs them.
std::vector<VrMarkShape> MarksAt(std::initializer_list<uint32_t> times) {
  std::vector<VrMarkShape> marks;
  for (uint32_t t : times) marks.push_back({t, false});
  return marks;
}

struct MarkCase {
  const char* name;
  VrManagerShape shape;
  std::vector<std::vector<uint32_t>> times;  // per movie cell; empty = parse error
};

// The program count and table placement stay at the shape's defaults, which cases then change one
// at a time.
VrManagerShape OneCell(VrCellShape cell) { return VrManagerShape{{std::move(cell)}}; }

std::vector<MarkCase> MarkCases() {
  std::vector<MarkCase> cases;
  cases.push_back({"a cell without marks holds its start", OneCell({1000, 9000, {}}), {{1000}}});
  cases.push_back(
      {"a first mark on the start is not doubled", OneCell({1000, 9000, MarksAt({1000, 5000})}), {{1000, 5000}}});
  cases.push_back({"marks follow the start", OneCell({1000, 9000, MarksAt({3000, 5000})}), {{1000, 3000, 5000}}});
  {
    // The start of 7 differs from the first mark at 100, so it takes a place of its own: 1 + 256 =
    // 257 times. This is the fullest row the parser accepts, since a count of 257 marks is
    // refused.
    VrCellShape full{7, 0, {}};
    std::vector<uint32_t> want{7};
    for (uint32_t k = 1; k <= 256; ++k) {
      full.marks.push_back({k * 100, false});
      want.push_back(k * 100);
    }
    cases.push_back({"256 marks and another start give 257 times", OneCell(full), {want}});
  }
  {
    // The search from the still table's address: ORG_PGCI_SA unset, the table a sector on.
    VrManagerShape s = OneCell({1000, 0, MarksAt({2000})});
    s.orgPgciAddress = false;
    s.tableSectorsLater = 1;
    cases.push_back({"no table at T, one at T + 2048", s, {{1000, 2000}}});
  }
  {
    VrManagerShape s = OneCell({1000, 0, MarksAt({2000})});
    s.orgPgciAddress = false;
    // Positions run from T + 0 to T + 31 * 2048, so a table 32 sectors on sits at the 33rd and is
    // not reached.
    s.tableSectorsLater = 32;
    cases.push_back({"the search gives up after 32 positions", s, {}});
  }
  {
    // A still table with photos in front: only ORG_PGCI_SA leads to the program table.
    VrManagerShape s = OneCell({1000, 0, MarksAt({2000, 3000})});
    s.stillTableLen = 8 + 12 * 40;
    cases.push_back({"the program table after a full still table", s, {{1000, 2000, 3000}}});
  }
  {
    // The two kinds alternate so that a wrong step over a type-B entry would garble the plain time
    // after it. Both kinds contribute a time.
    VrCellShape c{1000, 0, {{2000, true}, {3000, false}, {4000, true}, {5000, false}}};
    cases.push_back({"type-B entry points are stepped over whole", OneCell(c), {{1000, 2000, 3000, 4000, 5000}}});
  }
  {
    // The still cell sits between two movie cells, so the second movie cell must land in row 1
    // although it is the third cell of the manager.
    VrManagerShape s{{{1000, 0, MarksAt({1500})}, {0, 0, {}, true, 2}, {9000, 0, MarksAt({9500})}}, 2};
    cases.push_back({"a still cell is no line of the table", s, {{1000, 1500}, {9000, 9500}}});
  }
  {
    VrManagerShape s = OneCell({1, 0, {}});
    s.versionDigit = 'x';
    cases.push_back({"any 12th byte of the identifier", s, {{1}}});
  }
  cases.push_back({"no cell at all", VrManagerShape{{}}, {}});
  return cases;
}

TEST(VrManager, ChapterMarkTableCases) {
  for (const MarkCase& c : MarkCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> bytes = BuildVrManager(c.shape);
    const std::optional<VrManager> m = ParseVrManager(bytes);
    // Refusal is the expected outcome exactly when the case lists no times; such a case ends here
    // because there is nothing to fill the table from.
    ASSERT_EQ(m.has_value(), !c.times.empty());
    if (!m) continue;
    ChapterMarkTable table;
    FillChapterMarks(*m, table);
    ASSERT_EQ(table.CellCount, static_cast<int32_t>(c.times.size()));
    EXPECT_EQ(table.RecordCount, c.shape.programs);
    for (size_t i = 0; i < c.times.size(); ++i) EXPECT_EQ(TimesOf(table, int(i)), c.times[i]) << "cell " << i;
  }
}

// Damaged managers are refused, never read outside their bytes.
TEST(VrManager, ImplausibleTablesAreRefused) {
  std::vector<uint8_t> good = BuildVrManager(OneCell({1000, 0, MarksAt({2000, 3000})}));
  // Offsets are taken from the built bytes. Cell pointers are relative to the table's start, and
  // the first one follows a single program entry, so this arithmetic holds only for a one-program
  // manager.
  const uint32_t table = GetBE32(&good[kVmgiOrgPgciSa]);
  const size_t pointer = table + kPgciPrograms + kPgiLen;
  struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
  };
  // The two cell addresses test different limits: 0x0FFFF0 is 16 bytes under 1 MiB but past the
  // end of these bytes, while 0x200000 is over 1 MiB itself.
  const std::vector<Damage> damages = {
      {"identifier", [](auto& b) { b[3] = 'X'; }},
      {"257 cells", [&](auto& b) { PutBE16(&b[table + kPgciCellCount], 257); }},
      {"no program", [&](auto& b) { PutBE16(&b[table + kPgciProgramCount], 0); }},
      {"cell beyond the bytes", [&](auto& b) { PutBE32(&b[pointer], 0x0FFFF0); }},
      {"cell beyond 1 MiB", [&](auto& b) { PutBE32(&b[pointer], 0x200000); }},
      {"257 marks", [&](auto& b) { PutBE16(&b[table + GetBE32(&b[pointer]) + kCiEntryCount], 257); }},
      {"marks cut off", [&](auto& b) { b.resize(table + GetBE32(&b[pointer]) + kCiEntryPoints + 10); }},
      {"header cut off", [](auto& b) { b.resize(0x120); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    // A fresh copy per damage keeps one refusal from being caused by the previous change.
    std::vector<uint8_t> b = good;
    d.apply(b);
    EXPECT_FALSE(ParseVrManager(b).has_value());
  }
}

TEST(VrManager, ListsProgramsCellsAndEntryPoints) {
  // Three cells are shared by two programs, the first taking two. Unlike the chapter table, the
  // parsed list keeps the still cell, at index 1.
  VrManagerShape s{{{1000, 8000, {{2000, true}}, false, 1}, {0, 0, {}, true, 3}, {9000, 12000, {}, false, 2}}, 2};
  const std::optional<VrManager> m = ParseVrManager(BuildVrManager(s));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->source, VrTableSource::kOrgPgciAddress);
  ASSERT_EQ(m->programs.size(), 2u);
  EXPECT_EQ(m->programs[0].cellCount, 2);
  ASSERT_EQ(m->cells.size(), 3u);
  EXPECT_TRUE(m->cells[0].IsMovie());
  EXPECT_EQ(m->cells[0].end, 8000u);
  ASSERT_EQ(m->cells[0].entryPoints.size(), 1u);
  EXPECT_TRUE(m->cells[0].entryPoints[0].IsTypeB());
  EXPECT_FALSE(m->cells[1].IsMovie());
  EXPECT_EQ(m->cells[1].vobNumber, 3);
  EXPECT_TRUE(m->cells[1].entryPoints.empty());
  EXPECT_EQ(m->cells[2].vobNumber, 2);
}

// Where the manager is looked for, and what each failure says.
class VrManagerFiles : public ::testing::Test {
 protected:
  // The parts are joined in order under one fixed name, so a second call in the same test replaces
  // the earlier image.
  std::string Image(const std::vector<std::vector<uint8_t>>& parts) {
    std::string bytes;
    for (const auto& p : parts) bytes += ToString(p);
    return dir.Write("DISC.I01", bytes);
  }
  static std::vector<uint8_t> Sectors(int n, uint8_t fill) { return std::vector<uint8_t>(n * 2048, fill); }
  // Bytes 0 to 3 become 00 00 01 BA, the MPEG pack start code, which marks where the recording
  // begins.
  static std::vector<uint8_t> PackSector() {
    std::vector<uint8_t> s(2048, 0);
    s[2] = 1;
    s[3] = 0xBA;
    return s;
  }
  // Host and table are shared by the reads of one test, so messages pile up in call order and the
  // table shows the latest outcome.
  VrManagerResult Read(const std::string& input, bool image) {
    SetFieldText(session.settings().ST_VroInput, input);
    session.settings().ST_DiscImage = image ? 1 : 0;
    return ReadVrManager(session, host, table);
  }

  TempDir dir{"vrmgr"};
  Session session;
  ui::HeadlessHost host;
  ChapterMarkTable table;
  std::vector<uint8_t> manager = BuildVrManager(OneCell({1000, 0, MarksAt({2000})}));
};

TEST_F(VrManagerFiles, FailuresAndTheirMessages) {
  const std::string vro = dir.Write("VR_MOVIE.VRO", ToString(PackSector()));
  EXPECT_EQ(Read(vro, false), VrManagerResult::kNotFound);
  // The manager lies behind the first pack here and is not detected, whereas one in front of the
  // pack is found. The image reads come before VR_MANGR.IFO is written, because a manager beside
  // the image would be used instead.
  EXPECT_EQ(Read(Image({Sectors(3, 0), PackSector(), manager}), true), VrManagerResult::kNotDetected);
  EXPECT_EQ(Read(dir.File("NONE.I01"), true), VrManagerResult::kImageCannotOpen);
  dir.Write("VR_MANGR.IFO", "");
  EXPECT_EQ(Read(vro, false), VrManagerResult::kUnreadable);
  // The 12-byte identifier is valid and only zeros follow, so the file reads well and fails in the
  // parser.
  dir.Write("VR_MANGR.IFO", std::string("DVD_RTR_VMG0") + std::string(4000, '\0'));
  EXPECT_EQ(Read(vro, false), VrManagerResult::kParseError);
  ASSERT_EQ(host.messages.size(), 5u);
  EXPECT_EQ(host.messages[0].text, "VR_MANGR.IFOが見つかりません.");
  EXPECT_EQ(host.messages[1].text, dir.File("DISC.I01") + " の読み込みでエラーが発生しました（VR_MANGR.IFO検出失敗）.");
  EXPECT_EQ(host.messages[2].text, dir.File("NONE.I01") + " が開けません.");
  EXPECT_EQ(host.messages[3].text, "VR_MANGR.IFOの読み込みでエラーが発生しました.");
  EXPECT_EQ(host.messages[4].text, "VR_MANGR.IFOの形式が異常です（解析エラー）.");
  EXPECT_EQ(host.messages[4].caption, ui::kCaptionError);
  EXPECT_EQ(table.CellCount, 0) << "a failed read leaves no marks";
}

TEST_F(VrManagerFiles, ManagerInsideAnImageAndBesideIt) {
  // File-system sectors, the manager at sector 5, then the recording.
  const std::string image = Image({Sectors(5, 0x20), manager, PackSector()});
  ASSERT_EQ(Read(image, true), VrManagerResult::kRead);
  EXPECT_EQ(TimesOf(table, 0), (std::vector<uint32_t>{1000, 2000}));

  // A manager beside the image is preferred to the one inside, in any case of its name.
  dir.Write("vr_mangr.ifo", ToString(BuildVrManager(OneCell({7, 0, {}}))));
  ASSERT_EQ(Read(image, true), VrManagerResult::kRead);
  // A single time shows that the second read replaced the row of two left by the first.
  EXPECT_EQ(TimesOf(table, 0), (std::vector<uint32_t>{7}));
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace nemra
