// The VMGI dump: stored text of a written video manager and of one made by another authoring
// tool, and damaged files dumped without reading outside them.
#include "format/vmgi_dump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "authoring/vmgi_writer.h"
#include "format/byte_order.h"
#include "format/vmgi.h"
#include "platform/file.h"
#include "platform/text_file.h"
#include "support/golden.h"
#include "support/test_paths.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using Bytes = std::vector<uint8_t>;

using nemra::test::ExpectGolden;

Bytes ReadBytes(const std::string& path) {
  File f = File::Open(path, FileMode::Read);
  Bytes bytes(static_cast<size_t>(f.Size().value_or(0)));
  EXPECT_EQ(f.Read(bytes.data(), bytes.size()), bytes.size());
  return bytes;
}

// VIDEO_TS.IFO for two title sets (dvd43's and dvd169's VTSIs), first play, sequencer.
Bytes WrittenVmgi() {
  TempDir dir("vmgidump");
  const std::string out = dir.path() + "/";
  std::filesystem::copy_file(TestData("dvd43/VIDEO_TS/VTS_01_0.IFO"), out + "VTS_01_0.IFO");
  std::filesystem::copy_file(TestData("dvd169/VIDEO_TS/VTS_01_0.IFO"), out + "VTS_02_0.IFO");
  Session s;
  s.contents().DC_TitleNum = 2;
  s.contents().DC_FirstPlayPgc = 1;
  s.contents().DC_VtsAtr = 1;
  s.contents().DC_TitleSeries = 1;
  s.programTable().TotalSize[0] = 510 * 2048.0;
  s.programTable().TotalSize[1] = 370 * 2048.0;
  s.programTable().VtsInfoBlockLen[0] = s.programTable().VtsInfoBlockLen[1] = 6;
  s.programTable().ChapterNumNew[0] = 2;
  s.programTable().ChapterNumNew[1] = 3;
  EXPECT_EQ(WriteVmgi(s, out), VmgiResult::kOk);
  return ReadBytes(out + "VIDEO_TS.IFO");
}

TEST(VmgiDump, WrittenVmgiMatchesItsStoredDump) { ExpectGolden("vmgi_two_title_sets.txt", DumpVmgi(WrittenVmgi())); }

TEST(VmgiDump, AVmgiOfAnotherToolMatchesItsStoredDump) {
  const Bytes file = ReadBytes(TestData("dvd43/VIDEO_TS/VIDEO_TS.IFO"));
  ASSERT_EQ(file.size(), 6144u);
  ExpectGolden("vmgi_dvd43.txt", DumpVmgi(file));
}

// Every cut and many damaged pointers and counts: the dump names what lies outside and never
// reads past the bytes it was given (the sanitizer builds check the "never").
TEST(VmgiDump, DamagedFilesAreDumpedWithinTheirBytes) {
  const Bytes image = WrittenVmgi();
  const std::string whole = DumpVmgi(image);
  const size_t lastTableEnd = 3 * 2048 + 8 + 2 * 780;  // the attribute table ends the used bytes
  for (size_t n = 0; n < image.size(); n += 7) {
    const Bytes cut(image.begin(), image.begin() + static_cast<long>(n));
    const std::string text = DumpVmgi(cut);
    if (n < kVmgiMatSize) {
      EXPECT_NE(text.find("(shorter than VMGI_MAT)"), std::string::npos) << n;
    } else if (n < lastTableEnd) {
      EXPECT_NE(text.find("outside the file"), std::string::npos) << n;
    } else {
      EXPECT_EQ(text, whole) << n;
    }
    EXPECT_LE(text.size(), whole.size() + 200) << n;
  }
  // Counts, offsets and sector pointers replaced by large values.
  const size_t fields[] = {kVmgiFirstPlayPgcStart,
                           kVmgiTtSrptSector,
                           kVmgiVmgmPgciUtSector,
                           kVmgiVtsAtrtSector,
                           kTtSrpt,
                           0x1000,
                           0x1004 + 4,
                           0x1010 + 8 + 4,
                           0x1020 + 0xE4,
                           0x1800,
                           0x1808,
                           0x400 + 0xE4};
  std::mt19937 rng(5);
  for (int round = 0; round < 400; ++round) {
    Bytes b = image;
    for (int k = 0; k < 3; ++k) {
      const size_t at = fields[rng() % std::size(fields)];
      PutBE16(b.data() + at, static_cast<uint32_t>(rng()));
    }
    const std::string text = DumpVmgi(b);
    EXPECT_EQ(text.rfind("VMGI_MAT\n", 0), 0u);
  }
}

// Language units that all name one unit of 65,535 chains: the text stops at its limit.
TEST(VmgiDump, TablesPointingAtOneAnotherCannotBlowUpTheText) {
  Bytes b = WrittenVmgi();
  uint8_t* ut = b.data() + 2 * 2048;
  PutBE16(ut + kPgciUtNrOfLus, 200);
  for (size_t u = 0; u < 200; ++u) PutBE32(ut + kPgciUtHeaderSize + u * kPgciLuSize + kPgciLuStartByte, 0x10);
  PutBE16(ut + 0x10, 0xFFFF);
  const std::string text = DumpVmgi(b);
  EXPECT_LE(text.size(), (size_t{1} << 20) + 300);
  EXPECT_EQ(text.substr(text.size() - 6), "(cut)\n");
}

}  // namespace
}  // namespace nemra
