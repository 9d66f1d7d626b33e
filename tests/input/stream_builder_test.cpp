// Checks the synthetic stream builder against readers that do not share its code: libdvdread's
// NAV pack parser, an MPEG-2 pack walker written here, and the committed fixtures.
#include "support/stream_builder.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/nav_read.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "format/byte_order.h"
#include "format/nav_pack.h"

namespace nemra {
namespace {

// MSB-first bit reader over a byte span, for decoding the pack header field by field.
class Bits {
 public:
  explicit Bits(const uint8_t* p) : p_(p) {}
  // Each call continues at the bit where the last one stopped, so callers must ask for fields in
  // stream order. For pos_ 10 the bit comes from byte 1, shifted down by 5. Nothing checks the end
  // of the span, and n may be at most 64.
  uint64_t Get(int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; ++i, ++pos_) {
      v = (v << 1) | ((p_[pos_ / 8] >> (7 - pos_ % 8)) & 1u);
    }
    return v;
  }

 private:
  const uint8_t* p_;
  size_t pos_ = 0;
};

struct PackHeader {
  // The SCR base has 33 bits, so it needs a 64-bit field. scrBit32 in NavFields supplies the top
  // one.
  uint64_t scrBase = 0;
  uint32_t scrExt = 0;
  uint32_t muxRate = 0;
  uint32_t stuffing = 0;
  bool layoutOk = false;  // '01' prefix and every marker bit set
};

// Reads 80 bits, bytes 4 to 13 of the sector, starting after the four-byte start code. The last
// three are the low bits of byte 13, the same stuffing count that WalkPack uses. The other fields
// mean something only when layoutOk is true, because a failed check skips the marker reads after
// it.
PackHeader DecodePackHeader(const uint8_t* s) {
  Bits b(s + 4);
  PackHeader h;
  bool ok = b.Get(2) == 0x1;
  // The base is split into groups of 3, 15 and 15 bits with a marker bit after each one, so the
  // groups land at bits 30, 15 and 0. An SCR of 0x8000 arrives as 0, 1, 0.
  h.scrBase = b.Get(3) << 30;
  ok = ok && b.Get(1) == 1;
  h.scrBase |= b.Get(15) << 15;
  ok = ok && b.Get(1) == 1;
  h.scrBase |= b.Get(15);
  ok = ok && b.Get(1) == 1;
  h.scrExt = static_cast<uint32_t>(b.Get(9));
  ok = ok && b.Get(1) == 1;
  h.muxRate = static_cast<uint32_t>(b.Get(22));
  ok = ok && b.Get(2) == 0x3;
  b.Get(5);  // reserved
  h.stuffing = static_cast<uint32_t>(b.Get(3));
  h.layoutOk = ok;
  return h;
}

// Walks a pack: header, stuffing, then start-code units whose lengths must end exactly at the
// sector end. Returns the units as stream id, or id * 256 + substream for private streams;
// empty when the lengths do not add up.
std::vector<uint32_t> WalkPack(const uint8_t* s) {
  std::vector<uint32_t> units;
  // Stuffing bytes follow the fixed header and carry no start code, so the walk has to skip 0 to 7
  // of them before the first unit.
  size_t pos = kPackHeaderLen + (s[13] & 0x07u);
  while (pos < kSectorSize) {
    // The room for six bytes is tested first, so that the start code and the length are both read
    // inside the sector. The shift drops the stream id and leaves the 24-bit prefix.
    if (pos + 6 > kSectorSize || GetBE32(s + pos) >> 8 != 0x000001) return {};
    const uint8_t id = s[pos + 3];
    // The length field does not count the six bytes of prefix, id and length itself. Because a
    // larger end is refused below, the loop can finish only with pos exactly at kSectorSize.
    const size_t end = pos + 6 + GetBE16(s + pos + 4);
    if (end > kSectorSize) return {};
    // Private stream 2 has no PES header extension, so its substream id directly follows the
    // length. PCI and DSI packets therefore show up as 0xBF00 and 0xBF01.
    if (id == 0xBF) {
      units.push_back(id * 256u + s[pos + 6]);
    } else if (id == 0xBD) {
      // Private stream 1 has a PES header whose byte 8 gives the length of its optional part. With
      // 5 there, the substream id is the byte at pos + 14.
      units.push_back(id * 256u + s[pos + 9 + s[pos + 8]]);
    } else {
      units.push_back(id);
    }
    pos = end;
  }
  return units;
}

// Both decimal digits must be 0 to 9: 0x59 passes and 0x5A does not.
bool IsBcd(uint8_t b) { return (b >> 4) <= 9 && (b & 0x0Fu) <= 9; }

struct NavCase {
  const char* name;
  NavFields nav;
};

// Builds one NAV pack per case and compares each value put in with what libdvdread,
// DecodePackHeader or a raw read gets out. An encoder and decoder that shared the same mistake
// would still agree with each other, which is why the builder's own code is not used for reading
// back.
TEST(StreamBuilderTest, NavPackFieldsReadBackThroughLibdvdread) {
  NavFields plain;
  NavFields full;
  full.scr = 0x12345678;
  // The four bytes differ, so a swapped hour, minute, second or frame byte cannot go unnoticed.
  // The last one holds nine frames in BCD below two rate bits.
  const uint8_t fullElapsed[4] = {0x01, 0x23, 0x45, 0xC9};
  std::copy(fullElapsed, fullElapsed + 4, full.cellElapsed);
  full.vobuEa = 25;
  full.vobuSPtm = 0x01020304;
  full.vobuEPtm = 0xF1F2F3F4;
  full.smlCategoryHigh = kSmlIlvuStart;
  full.marker = kMarkerChapterStart;
  full.writerMarker = kMarkerWrittenHere;
  NavFields extreme;
  // Together with scrBit32 this is the largest 33-bit base, 0x1FFFFFFFF, with a one in every
  // position between the marker bits.
  extreme.scr = 0xFFFFFFFF;
  extreme.scrBit32 = true;
  const uint8_t extremeElapsed[4] = {0x00, 0x00, 0x01, 0xD5};
  std::copy(extremeElapsed, extremeElapsed + 4, extreme.cellElapsed);
  extreme.vobuEa = 0x3FFFF;
  extreme.smlCategoryHigh = kSmlIlvuAny;
  extreme.marker = kMarkerCellStart;
  const NavCase cases[] = {{"defaults", plain}, {"all fields", full}, {"extremes", extreme}};

  for (const NavCase& c : cases) {
    SCOPED_TRACE(c.name);
    StreamBuilder b;
    b.AppendVideoPack(0);  // so the NAV pack's own sector number is not 0
    const size_t index = b.AppendNavPack(c.nav);
    ASSERT_EQ(index, 1u);
    ASSERT_EQ(b.SectorCount(), 2u);
    uint8_t* s = b.sector(index);
    EXPECT_TRUE(IsPack(s));
    EXPECT_TRUE(IsNavPack(s));
    EXPECT_EQ((std::vector<uint32_t>{0xBB, 0xBF00, 0xBF01}), WalkPack(s));
    // The packets sit where libdvdread expects them.
    EXPECT_EQ(GetBE16(s + 42), uint32_t{PCI_BYTES});
    EXPECT_EQ(s[44], PS2_PCI_SUBSTREAM_ID);
    // Seven bytes precede the DSI data: a four-byte start code, a two-byte length and the
    // substream id. That gives the offsets -7, -3 and -1 used here.
    EXPECT_EQ(GetBE32(s + DSI_START_BYTE - 7), 0x000001BFu);
    EXPECT_EQ(GetBE16(s + DSI_START_BYTE - 3), uint32_t{DSI_BYTES});
    EXPECT_EQ(s[DSI_START_BYTE - 1], PS2_DSI_SUBSTREAM_ID);

    pci_t pci{};
    dsi_t dsi{};
    // Both parsers expect the data after the substream id. The PCI id is at byte 44, so its data
    // starts at 45.
    navRead_PCI(&pci, s + 45);
    navRead_DSI(&dsi, s + DSI_START_BYTE);
    EXPECT_EQ(pci.pci_gi.nv_pck_lbn, index);
    EXPECT_EQ(pci.pci_gi.vobu_s_ptm, c.nav.vobuSPtm);
    EXPECT_EQ(pci.pci_gi.vobu_e_ptm, c.nav.vobuEPtm);
    EXPECT_EQ(pci.pci_gi.e_eltm.hour, c.nav.cellElapsed[0]);
    EXPECT_EQ(pci.pci_gi.e_eltm.minute, c.nav.cellElapsed[1]);
    EXPECT_EQ(pci.pci_gi.e_eltm.second, c.nav.cellElapsed[2]);
    EXPECT_EQ(pci.pci_gi.e_eltm.frame_u, c.nav.cellElapsed[3]);
    EXPECT_EQ(dsi.dsi_gi.nv_pck_lbn, index);
    // This DSI field is 32 bits wide and cannot show scrBit32. Only the pack header check below
    // covers that bit.
    EXPECT_EQ(dsi.dsi_gi.nv_pck_scr, c.nav.scr);
    EXPECT_EQ(dsi.dsi_gi.vobu_ea, c.nav.vobuEa);
    EXPECT_EQ(dsi.dsi_gi.c_eltm.frame_u, c.nav.cellElapsed[3]);
    // The builder takes just the high byte of the 16-bit category, so the low byte is shifted away
    // before comparing.
    EXPECT_EQ(dsi.sml_pbi.category >> 8, c.nav.smlCategoryHigh);
    // The markers lie in the DSI's reserved tail, which libdvdread does not parse.
    EXPECT_EQ(GetBE16(s + kNavMarker), c.nav.marker);
    EXPECT_EQ(GetBE16(s + kNavWriterMarker), c.nav.writerMarker);

    const PackHeader h = DecodePackHeader(s);
    EXPECT_TRUE(h.layoutOk);
    EXPECT_EQ(h.scrBase, (uint64_t{c.nav.scrBit32} << 32) | c.nav.scr);
    // PackScr gives the low 32 bits only. In the extremes case the header holds 0x1FFFFFFFF while
    // PackScr returns 0xFFFFFFFF.
    EXPECT_EQ(PackScr(s), c.nav.scr);
  }
}

TEST(StreamBuilderTest, PackHeaderEncodesScrInMpeg2Layout) {
  struct ScrCase {
    uint32_t scr;
    bool bit32;
  };
  // The values sit at the seams between the bit groups: 0x7FFF fills the low 15 bits, 0x8000 is
  // the first to reach the middle group, and 0xC0000000 uses the top group alone. A wrong shift or
  // a misplaced marker bit changes at least one of them.
  const ScrCase cases[] = {{0, false},          {1, false},          {0x00007FFF, false},
                           {0x00008000, false}, {0x12345678, false}, {0xC0000000, false},
                           {0xFFFFFFFF, false}, {0x00000005, true},  {0xFFFFFFFF, true}};
  for (const ScrCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "scr " << c.scr << " bit32 " << c.bit32);
    StreamBuilder b;
    NavFields nav;
    nav.scr = c.scr;
    nav.scrBit32 = c.bit32;
    b.AppendNavPack(nav);
    // The calls for the other kinds of pack pass a 32-bit SCR and no extra bit, so cases with
    // bit32 set are checked on the NAV pack alone.
    if (!c.bit32) {
      b.AppendVideoPack(c.scr);
      b.AppendAudioPack(c.scr, 0x80);
      b.AppendSubpicturePack(c.scr, 0x20);
      b.AppendPackWithStuffing(c.scr, 5);
    }
    for (size_t i = 0; i < b.SectorCount(); ++i) {
      const uint8_t* s = b.sector(i);
      const PackHeader h = DecodePackHeader(s);
      EXPECT_TRUE(h.layoutOk) << "pack " << i;
      EXPECT_EQ(h.scrBase, (uint64_t{c.bit32} << 32) | c.scr) << "pack " << i;
      EXPECT_EQ(h.scrExt, 0u);
      // The field counts units of 50 bytes per second: 25200 * 50 * 8 gives 10,080,000 bits.
      EXPECT_EQ(h.muxRate, 25200u);  // 10.08 Mbit/s
      EXPECT_EQ(PackScr(s), c.scr) << "pack " << i;
    }
  }
}

TEST(StreamBuilderTest, EveryKindOfPackFillsItsSectorExactly) {
  struct KindCase {
    const char* name;
    size_t (*append)(StreamBuilder&);
    // Expected result of WalkPack, in stream order. The ids 0x81 and 0xA0 become substreams of
    // private stream 1, while 0xC1 is itself the stream id of MPEG audio.
    std::vector<uint32_t> units;
    bool nav;
  };
  const KindCase cases[] = {
      {"video", [](StreamBuilder& b) { return b.AppendVideoPack(900); }, {0xE0}, false},
      {"ac3", [](StreamBuilder& b) { return b.AppendAudioPack(900, 0x81); }, {0xBD81}, false},
      {"lpcm", [](StreamBuilder& b) { return b.AppendAudioPack(900, 0xA0); }, {0xBDA0}, false},
      {"mpeg audio", [](StreamBuilder& b) { return b.AppendAudioPack(900, 0xC1); }, {0xC1}, false},
      {"sub-picture", [](StreamBuilder& b) { return b.AppendSubpicturePack(900, 0x21); }, {0xBD21}, false},
      {"stuffing", [](StreamBuilder& b) { return b.AppendPackWithStuffing(900, 3); }, {0xBB, 0xBE}, false},
      {"nav", [](StreamBuilder& b) { return b.AppendNavPack(NavFields{}); }, {0xBB, 0xBF00, 0xBF01}, true},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    StreamBuilder b;
    const size_t index = c.append(b);
    // One append must add exactly one sector. WalkPack then proves that the unit lengths inside
    // fill it, since it returns an empty list otherwise.
    ASSERT_EQ(b.size(), kSectorSize);
    EXPECT_EQ(WalkPack(b.sector(index)), c.units);
    EXPECT_TRUE(IsPack(b.sector(index)));
    EXPECT_EQ(IsNavPack(b.sector(index)), c.nav);
  }
}

// The n stuffing bytes push the system header back by n, so a pack can contain a system header and
// still must not be taken for a NAV pack. The loop covers every non-zero count that the three-bit
// field can hold.
TEST(StreamBuilderTest, StuffedPackWithSystemHeaderIsNoNavPack) {
  for (uint8_t n = 1; n <= 7; ++n) {
    SCOPED_TRACE(testing::Message() << "stuffing " << int{n});
    StreamBuilder b;
    // The append runs first, as the argument, so sector() is called on a stream that already holds
    // the pack.
    const uint8_t* s = b.sector(b.AppendPackWithStuffing(45000, n));
    EXPECT_EQ(DecodePackHeader(s).stuffing, n);
    EXPECT_EQ(GetBE32(s + kPackHeaderLen + n), 0x000001BBu);  // the system header is there
    EXPECT_TRUE(IsPack(s));
    EXPECT_FALSE(IsNavPack(s));
    EXPECT_EQ(PackScr(s), 45000u);
  }
}

TEST(StreamBuilderTest, DamagedSectorIsNoPack) {
  // The fills include bytes of the pack start code 00 00 01 BA. A sector of one repeated value can
  // never spell it, whichever byte is chosen.
  for (uint8_t fill : {uint8_t{0x00}, uint8_t{0x01}, uint8_t{0xBA}, uint8_t{0xFF}}) {
    StreamBuilder b;
    const uint8_t* s = b.sector(b.AppendDamagedSector(fill));
    EXPECT_FALSE(IsPack(s)) << int{fill};
    EXPECT_EQ(std::count(s, s + kSectorSize, fill), static_cast<long>(kSectorSize));
  }
}

TEST(StreamBuilderTest, VobuRunHopsFromNavPackToNavPack) {
  VobuPlan plan;
  // The count leaves out the NAV pack, so each VOBU takes five sectors. Six of them after the
  // damaged sector give NAV packs at 1, 6, 11, 16, 21 and 26 and a total of 31 sectors.
  plan.packsPerVobu = 4;
  plan.firstScr = 90000;
  plan.scrStep = 45000;
  plan.cellStarts = {0, 3};
  // Changes single VOBUs after the plan's general values. The index counts from 0, like
  // cellStarts, so the chapter marker falls on the VOBU that starts the second cell.
  plan.adjust = [](int vobu, NavFields& nav) {
    if (vobu == 3) nav.marker = kMarkerChapterStart;
    if (vobu == 5) nav.smlCategoryHigh = kSmlIlvuStart;
    nav.writerMarker = kMarkerWrittenHere;
  };
  StreamBuilder b;
  b.AppendDamagedSector(0);  // the run need not start at sector 0
  const std::vector<size_t> navs = b.AppendVobus(6, plan);
  ASSERT_EQ(navs, (std::vector<size_t>{1, 6, 11, 16, 21, 26}));
  ASSERT_EQ(b.SectorCount(), 31u);

  // Following VOBU_EA + 1 from the first NAV pack visits every NAV pack and ends at the end.
  std::vector<size_t> hops;
  // The loop has no step of its own: p moves by the value read from the DSI. With VOBU_EA 4 it
  // goes 1, 6, 11 and so on to 26, then to 31, which equals the sector count and ends the loop.
  for (size_t p = 1; p < b.SectorCount();) {
    ASSERT_TRUE(IsNavPack(b.sector(p))) << "sector " << p;
    hops.push_back(p);
    dsi_t dsi{};
    navRead_DSI(&dsi, b.sector(p) + DSI_START_BYTE);
    EXPECT_EQ(dsi.dsi_gi.vobu_ea, 4u);
    p += dsi.dsi_gi.vobu_ea + 1;
    ASSERT_LE(p, b.SectorCount());
  }
  EXPECT_EQ(hops, navs);

  // SCRs: NAV packs one step apart, packs inside a VOBU rising towards the next NAV pack.
  uint32_t previous = 0;
  for (size_t i = 1; i < b.SectorCount(); ++i) {
    const uint8_t* s = b.sector(i);
    ASSERT_TRUE(IsPack(s));
    EXPECT_EQ(IsNavPack(s), (i - 1) % 5 == 0) << "sector " << i;
    // The first pack has nothing before it to compare with, and sector 0 is damaged and has no
    // SCR.
    if (i > 1) {
      EXPECT_GT(PackScr(s), previous) << "sector " << i;
    }
    previous = PackScr(s);
  }
  EXPECT_EQ(WalkPack(b.sector(3)), std::vector<uint32_t>{0xBD80});  // second pack: audio
  for (size_t v = 0; v < navs.size(); ++v) {
    EXPECT_EQ(PackScr(b.sector(navs[v])), 90000u + 45000u * v);
  }

  // C_ELTM: zero frames at cell starts, elsewhere the half-second steps since the last one.
  const uint8_t expected[6][4] = {{0, 0, 0, 0xC0}, {0, 0, 0, 0xD5}, {0, 0, 1, 0xC0},
                                  {0, 0, 0, 0xC0}, {0, 0, 0, 0xD5}, {0, 0, 1, 0xC0}};
  // A step of 45000 ticks at 90 kHz is half a second, or 15 frames at 30 per second. BCD 0x15 with
  // both rate bits gives 0xD5. Two steps make one full second with 0xC0, and VOBU 3 starts again
  // from zero because it opens a cell.
  for (size_t v = 0; v < navs.size(); ++v) {
    SCOPED_TRACE(testing::Message() << "vobu " << v);
    pci_t pci{};
    navRead_PCI(&pci, b.sector(navs[v]) + 45);
    const dvd_time_t& t = pci.pci_gi.e_eltm;
    EXPECT_EQ((std::vector<int>{t.hour, t.minute, t.second, t.frame_u}),
              (std::vector<int>{expected[v][0], expected[v][1], expected[v][2], expected[v][3]}));
    const uint8_t* s = b.sector(navs[v]);
    EXPECT_EQ(GetBE16(s + kNavMarker), v == 3 ? kMarkerChapterStart : 0u);
    EXPECT_EQ(s[kDsiSmlCategory], v == 5 ? kSmlIlvuStart : 0u);
    EXPECT_EQ(GetBE16(s + kNavWriterMarker), kMarkerWrittenHere);
  }
}

TEST(StreamBuilderTest, CellElapsedTimeIsValidTimeCodeAwayFromCellStarts) {
  struct ElapsedCase {
    const char* name;
    uint32_t scrStep;
    std::vector<int> cellStarts;
    int vobu;
    uint8_t expected[4];
  };
  // One frame is 3000 ticks. A step of 1500 is less than that but must still give one frame, 0xC1,
  // because zero elapsed time is kept for cell starts. Without a cell start even VOBU 0 counts one
  // step. A step of 61 seconds carries into minutes, and 29 frames become BCD 0x29, which is 0xE9
  // with the rate bits.
  const ElapsedCase cases[] = {
      {"run without a cell start", 45000, {}, 0, {0, 0, 0, 0xD5}},
      {"step shorter than a frame", 1500, {0}, 1, {0, 0, 0, 0xC1}},
      {"minutes and seconds", 90000 * 61, {0}, 1, {0, 0x01, 0x01, 0xC0}},
      {"hours", 90000 * 3600, {0}, 2, {0x02, 0, 0, 0xC0}},
      {"frames in BCD", 3000 * 29, {0}, 1, {0, 0, 0, 0xE9}},
  };
  for (const ElapsedCase& c : cases) {
    SCOPED_TRACE(c.name);
    VobuPlan plan;
    plan.packsPerVobu = 1;
    plan.scrStep = c.scrStep;
    plan.cellStarts = c.cellStarts;
    StreamBuilder b;
    // The run is just long enough for its last NAV pack to be the VOBU under test.
    const std::vector<size_t> navs = b.AppendVobus(c.vobu + 1, plan);
    const uint8_t* t = b.sector(navs.back()) + kPciCEltm;
    EXPECT_EQ((std::vector<uint8_t>(t, t + 4)), (std::vector<uint8_t>(c.expected, c.expected + 4)));
    for (size_t n : navs) {
      const uint8_t* e = b.sector(n) + kPciCEltm;
      // The top two bits of the frame byte are the rate, not digits, so they are masked off first:
      // 0xE9 becomes 0x29.
      EXPECT_TRUE(IsBcd(e[0]) && IsBcd(e[1]) && IsBcd(e[2]) && IsBcd(static_cast<uint8_t>(e[3] & 0x3Fu)));
      EXPECT_EQ(e[3] & 0xC0u, 0xC0u);
    }
  }
}

TEST(StreamBuilderTest, WriteToStoresTheStreamAndTempDirCleansUp) {
  StreamBuilder b;
  b.AppendVobus(3, VobuPlan{});
  // Declared outside the block so that the path outlives the TempDir and can be checked after its
  // destructor has run.
  std::string folder;
  {
    TempDir dir("builder");
    folder = dir.path();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    const std::string other = MakeTempDir("builder");  // a fresh folder every time
    EXPECT_FALSE(other.empty());
    EXPECT_NE(other, folder);
    // This folder came from MakeTempDir as a plain path that no TempDir object owns, so the test
    // removes it itself.
    std::filesystem::remove_all(other);

    const std::string path = dir.File("run.vob");
    ASSERT_TRUE(b.WriteTo(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> back{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(back, b.bytes());
    // Three VOBUs of the default plan make 12 sectors, so four each with the NAV pack included.
    EXPECT_EQ(back.size(), 12 * kSectorSize);

    // WriteTo does not create folders; a path in a folder that is absent must give false.
    EXPECT_FALSE(b.WriteTo(dir.File("missing/run.vob")));
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// The facts tests/data/README.md promises about the committed fixtures, read back with
// libdvdread; a remade fixture that drifts from them fails here first.
struct TitleFacts {
  const char* folder;
  int audioStreams;
  int aspect;  // VTS video attribute: 0 = 4:3, 3 = 16:9
  std::vector<uint32_t> cellSectors;
  std::vector<int> programCells;  // cell number of each program (chapter) start
  // Size of VTS_01_1.VOB in sectors, which also bounds the scan for NAV packs.
  uint32_t vobSectors;
  // Sectors that hold NAV packs. Each entry of cellSectors appears here too, since a cell begins
  // with a VOBU.
  std::vector<uint32_t> vobuSectors;
};

TEST(StreamBuilderTest, FixturesHoldTheFactsTheirReadmeStates) {
  const TitleFacts titles[] = {
      {"dvd43", 1, 0, {0, 135, 272, 398}, {1, 3}, 510, {0,   26,  54,  81,  108, 135, 163, 191, 218, 245, 272,
                                                        300, 326, 351, 375, 398, 419, 440, 460, 479, 497}},
      {"dvd169", 2, 3, {0, 173}, {1, 2}, 370, {0, 27, 57, 84, 113, 143, 173, 203, 232, 261, 290, 320, 348}},
  };
  for (const TitleFacts& t : titles) {
    SCOPED_TRACE(t.folder);
    dvd_reader_t* dvd = DVDOpen(TestData(t.folder).c_str());
    ASSERT_NE(dvd, nullptr);
    ifo_handle_t* vts = ifoOpen(dvd, 1);
    ASSERT_NE(vts, nullptr);
    EXPECT_EQ(static_cast<int>(vts->vtsi_mat->nr_of_vts_audio_streams), t.audioStreams);
    EXPECT_EQ(static_cast<int>(vts->vtsi_mat->vts_video_attr.display_aspect_ratio), t.aspect);
    // Asserted because everything below looks only at entry 0, the single program chain.
    ASSERT_EQ(vts->vts_pgcit->nr_of_pgci_srp, 1);
    const pgc_t* pgc = vts->vts_pgcit->pgci_srp[0].pgc;
    std::vector<uint32_t> cells;
    for (int c = 0; c < pgc->nr_of_cells; ++c) cells.push_back(pgc->cell_playback[c].first_sector);
    EXPECT_EQ(cells, t.cellSectors);
    // The map has one byte per program, holding a cell number that counts from 1. The bytes are
    // widened to int to compare with the table.
    EXPECT_EQ((std::vector<int>(pgc->program_map, pgc->program_map + pgc->nr_of_programs)), t.programCells);
    // pgc points into memory owned by vts, so nothing may use it after this call. The IFO handle
    // is closed before the reader it came from.
    ifoClose(vts);
    DVDClose(dvd);

    const std::string vob = TestData(std::string(t.folder) + "/VIDEO_TS/VTS_01_1.VOB");
    std::ifstream in(vob, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Must hold before the scan below, which forms sector pointers from vobSectors without looking
    // at the buffer size.
    ASSERT_EQ(bytes.size(), size_t{t.vobSectors} * kSectorSize);
    std::vector<uint32_t> navs;
    for (uint32_t i = 0; i < t.vobSectors; ++i) {
      if (IsNavPack(bytes.data() + size_t{i} * kSectorSize)) navs.push_back(i);
    }
    EXPECT_EQ(navs, t.vobuSectors);
  }

  // The plain stream: ffmpeg repeats its system header every 40 packs, so those packs pass
  // the NAV pack test, but none carries a PCI packet.
  std::ifstream in(TestData("plain.mpg"), std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(bytes.size(), 172 * kSectorSize);
  std::vector<uint32_t> navLike;
  for (uint32_t i = 0; i < 172; ++i) {
    const uint8_t* s = bytes.data() + size_t{i} * kSectorSize;
    ASSERT_TRUE(IsPack(s));
    if (IsNavPack(s)) navLike.push_back(i);
    // Byte 38 is where a NAV pack has the start code of its PCI packet, four bytes before the
    // length at byte 42.
    EXPECT_NE(GetBE32(s + 38), 0x000001BFu) << "sector " << i;
  }
  EXPECT_EQ(navLike, (std::vector<uint32_t>{0, 40, 80, 120, 160}));
}

}  // namespace
}  // namespace nemra
