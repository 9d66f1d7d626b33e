// The VTSI dump: stored text of a written title and of a title set made by another authoring
// tool, and damaged files dumped without reading outside them.
#include "format/vtsi_dump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "authoring/vtsi_writer_fixture.h"
#include "format/byte_order.h"
#include "format/vtsi.h"
#include "support/golden.h"

namespace nemra {
namespace {

using Bytes = std::vector<uint8_t>;

using nemra::test::ExpectGolden;

std::string Dump(const Bytes& b) { return DumpVtsi(b); }

class VtsiDumpTest : public test::VtsiWriterFixture {};

TEST_F(VtsiDumpTest, WrittenTitleMatchesItsStoredDump) {
  s.contents().DC_AudioData[0][1] = 0x81;  // a second stream: linear PCM, English
  s.contents().DC_VobCellId[0] = 6;        // VOB ids by clock restarts
  ExpectGolden("vtsi_small_title.txt", Dump(Image()));
}

TEST(VtsiDump, ATitleSetOfAnotherToolMatchesItsStoredDump) {
  const Bytes file = test::ReadBytes(TestData("dvd169/VIDEO_TS/VTS_01_0.IFO"));
  ASSERT_EQ(file.size(), 12288u);
  ExpectGolden("vtsi_dvd169.txt", Dump(file));
}

// Every cut and many damaged pointers and counts: the dump names what lies outside and never
// reads past the bytes it was given (the sanitizer builds check the "never").
TEST_F(VtsiDumpTest, DamagedFilesAreDumpedWithinTheirBytes) {
  const Bytes image = Image();
  const std::string whole = Dump(image);
  const VtsiLayout lay = ComputeVtsiLayout(3, 2, vobus.size(), tmap.size());
  const size_t lastTableEnd = size_t{lay.vobuAdmap} * 2048 + lay.vobuAdmapBytes;
  for (size_t n = 0; n < image.size(); n += 7) {
    const Bytes cut(image.begin(), image.begin() + static_cast<long>(n));
    const std::string text = Dump(cut);
    if (n < 2048) {
      EXPECT_NE(text.find("(shorter than one sector)"), std::string::npos) << n;
    } else if (n < lastTableEnd) {
      EXPECT_NE(text.find("outside the file"), std::string::npos) << n;
      EXPECT_LT(text.size(), whole.size() + 100) << n;
    } else {
      EXPECT_EQ(text, whole) << n;  // only the padding after the last table is missing
    }
  }
  // Pointers, counts and end bytes set to large values, one field at a time.
  const size_t pgcit = size_t{GetBE32(image.data() + kVtsiVtsPgcitSector)} * 2048;
  const size_t fields[] = {kVtsiVtsPttSrptSector,
                           kVtsiVtsPgcitSector,
                           kVtsiVtsTmaptSector,
                           kVtsiVtsCAdtSector,
                           kVtsiVtsVobuAdmapSector,
                           2048 + 4,
                           2048 + 8,
                           pgcit + 4,
                           pgcit + 12,
                           pgcit + 16 + 0xE4,
                           pgcit + 16 + 0xE8,
                           pgcit + 16 + 0xEA};
  for (size_t f : fields) {
    for (uint32_t v : {0xFFFFFFFFu, 0x7FFFFFF0u, 0x00001000u}) {
      Bytes bad = image;
      if (f >= pgcit + 16 + 0xE4) {
        PutBE16(bad.data() + f, v);
      } else {
        PutBE32(bad.data() + f, v);
      }
      EXPECT_FALSE(Dump(bad).empty());
    }
  }
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    Bytes bad = image;
    for (int i = 0; i < 12; ++i) bad[random() % bad.size()] = static_cast<uint8_t>(random());
    EXPECT_NE(Dump(bad).find("VTSI_MAT"), std::string::npos);
  }
}

}  // namespace
}  // namespace nemra
