// Reading a VTSI for a title's attributes: the fixtures against libdvdread, the lines shown,
// and files refused without reading past what was read.
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "contents/att_fixture.h"
#include "contents/vtsi_attributes.h"
#include "input/vtsi_chapters.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "platform/text_file.h"

namespace nemra {
namespace {

using test::AttFixture;
using test::CraftedStreams;
using test::CraftedVtsi;

// Checks how a VTSI file is read and what is derived from it: the text lines for the title set and
// its chains, the attribute block of one chain, and the result codes for files that are refused.
// Most tests write fixture, crafted or damaged bytes, read them into a VtsiImage, and only after
// kOk pass that image on to the line and attribute functions. FileBytes supplies the raw bytes
// they compare against; when the file can't be read it records a failure and returns an empty
// vector, so callers check the size before they index.
std::vector<uint8_t> FileBytes(const std::string& path) {
  const auto text = ReadWholeFile(path, 1 << 20);
  EXPECT_TRUE(text.has_value()) << path;
  return text ? std::vector<uint8_t>(text->begin(), text->end()) : std::vector<uint8_t>();
}

// The attribute image of chain 1 of each fixture, field by field against what libdvdread
// reads from the same title set.
TEST(VtsiAttributes, FixtureAttributeImagesMatchLibdvdread) {
  for (const char* disc : {"dvd43", "dvd169"}) {
    SCOPED_TRACE(disc);
    AttFixture f;
    const std::string ifo = TestData(std::string(disc) + "/VIDEO_TS/VTS_01_0.IFO");
    VtsiImage image;
    ASSERT_EQ(ReadVtsiForChain(f.session, ifo, 1, image), VtsiAttrRead::kOk);
    uint8_t atr[kAtrImageSize] = {};
    TakeAttributeImage(image, 1, atr);
    const std::vector<uint8_t> file = FileBytes(ifo);
    // The comparison below reads 512 bytes from 0x100, so the file must reach at least 0x300.
    ASSERT_GE(file.size(), 0x300u);
    EXPECT_EQ(std::memcmp(atr, file.data() + 0x100, 512), 0);

    // libdvdread is given the disc directory and title set 1, which is the same VTS_01_0.IFO that
    // was read above by path.
    dvd_reader_t* dvd = DVDOpen(TestData(disc).c_str());
    ASSERT_NE(dvd, nullptr);
    ifo_handle_t* vts = ifoOpen(dvd, 1);
    ASSERT_NE(vts, nullptr);
    ASSERT_NE(vts->vts_pgcit, nullptr);
    EXPECT_EQ(image.chainCount, vts->vts_pgcit->nr_of_pgci_srp);
    const vtsi_mat_t* mat = vts->vtsi_mat;
    EXPECT_EQ(AspectLine(image), mat->vts_video_attr.display_aspect_ratio == 3 ? "ｱｽﾍﾟｸﾄ比 = 16:9" : "ｱｽﾍﾟｸﾄ比 = 4:3");
    EXPECT_EQ(AudioStreamsListed(image), mat->nr_of_vts_audio_streams);
    EXPECT_EQ(SubpStreamsListed(image), mat->nr_of_vts_subp_streams);
    const std::vector<std::string> audio = AudioStreamLines(image);
    for (size_t i = 0; i < audio.size(); ++i) {
      const audio_attr_t& a = mat->vts_audio_attr[i];
      // libdvdread delivers the code as a host-order number with the first letter in the high
      // byte: 0x656E gives 'e', then 'n'.
      std::string language{static_cast<char>(a.lang_code >> 8), static_cast<char>(a.lang_code & 0xFF)};
      EXPECT_NE(audio[i].find("  " + language + "  "), std::string::npos) << audio[i];
      EXPECT_EQ(a.audio_format, 0);  // AC-3
      EXPECT_EQ(a.channels, 1);      // 2 channels
    }

    // The search pointers count from 0, so chain 1 is entry 0.
    const pgc_t* pgc = vts->vts_pgcit->pgci_srp[0].pgc;
    const uint8_t* chain = atr + 512;  // from the chain's offset 0x0C
    // The kPgc offsets count from the start of the chain, but the copied block begins at
    // kPgcAttributesStart. Subtracting it makes at(0x0C) point to atr + 512.
    auto at = [&](size_t offset) { return chain + offset - kPgcAttributesStart; };
    // The block keeps the big-endian byte order of the disc, whereas libdvdread has already
    // converted its fields, hence the GetBE calls.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(GetBE16(at(kPgcAstCtl + 2 * i)), pgc->audio_control[i]) << i;
    for (size_t j = 0; j < 32; ++j) EXPECT_EQ(GetBE32(at(kPgcSpstCtl + 4 * j)), pgc->subp_control[j]) << j;
    // The next, previous and go-up chain numbers are three 16-bit words in a row, reached by steps
    // of 2 from kPgcNextPgcn.
    EXPECT_EQ(GetBE16(at(kPgcNextPgcn)), pgc->next_pgc_nr);
    EXPECT_EQ(GetBE16(at(kPgcNextPgcn + 2)), pgc->prev_pgc_nr);
    EXPECT_EQ(GetBE16(at(kPgcNextPgcn + 4)), pgc->goup_pgc_nr);
    EXPECT_EQ(*at(kPgcPlaybackMode), pgc->pg_playback_mode);
    EXPECT_EQ(*at(kPgcStillTime), pgc->still_time);
    for (size_t k = 0; k < 16; ++k) EXPECT_EQ(GetBE32(at(kPgcColourTable + 4 * k)), pgc->palette[k]) << k;
    ifoClose(vts);
    DVDClose(dvd);
  }
}

TEST(VtsiAttributes, FixtureLinesAsShown) {
  AttFixture f;
  VtsiImage image;
  // Blanks around the path must not keep the file from being found.
  ASSERT_EQ(ReadVtsiImage(f.session, "  " + test::Dvd169Ifo() + " ", image), VtsiAttrRead::kOk);
  EXPECT_EQ(TitleSetLines(image),
            (std::vector<std::string>{"ｱｽﾍﾟｸﾄ比 = 16:9", "音声(2)", " 1: 04 C1 65 6E 00 00 00 00  en  DD_2",
                                      " 2: 04 C1 66 72 00 00 00 00  fr  DD_2", "字幕(0)"}));
  // The header shows the chain number and the chain count; after it, only the two audio streams of
  // this chain get a line.
  EXPECT_EQ(ChainLines(image, 1), (std::vector<std::string>{"PGC No.= 1 / 1", " 1: 80 00", " 2: 81 00"}));

  // The same image is used again, so this also checks that nothing of the first disc stays behind:
  // one audio line is expected now, not two.
  ASSERT_EQ(ReadVtsiImage(f.session, test::Dvd43Ifo(), image), VtsiAttrRead::kOk);
  EXPECT_EQ(TitleSetLines(image), (std::vector<std::string>{"ｱｽﾍﾟｸﾄ比 = 4:3", "音声(1)",
                                                            " 1: 04 C1 65 6E 00 00 00 00  en  DD_2", "字幕(0)"}));
}

// The top three bits of the first byte choose the coding and the low three bits of the second the
// channels; the other bits must not matter. 0x1F 0xF6 gives coding 0 and channel value 6, so
// "DD_6.1", while 0x20 is already coding 1 and unknown. Channel values without a suffix of their
// own give the bare name, and MPEG and L-PCM never get a suffix here.
TEST(VtsiAttributes, AudioCodingNames) {
  struct Case {
    uint8_t first, second;
    const char* name;
  } cases[] = {
      {0x00, 0x01, "DD_2"},    {0x04, 0xC1, "DD_2"},  {0x00, 0x05, "DD_5.1"},  {0x1F, 0xF6, "DD_6.1"},
      {0x00, 0x07, "DD_7.1"},  {0x00, 0x00, "DD"},    {0x00, 0x03, "DD"},      {0x40, 0x01, "MPEG1"},
      {0x60, 0x07, "MPEG2"},   {0x80, 0x01, "L-PCM"}, {0xC0, 0x05, "DTS_5.1"}, {0xC0, 0x06, "DTS_6.1"},
      {0xDF, 0x07, "DTS_7.1"}, {0xC0, 0x01, "DTS"},   {0x20, 0x01, "???"},     {0xA0, 0x01, "???"},
      {0xE0, 0x05, "???"},     {0xFF, 0x01, "???"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(AudioCodingName(c.first, c.second), c.name) << std::hex << int{c.first} << " " << int{c.second};
}

TEST(VtsiAttributes, CountsBeyondTheTablesListOnlyTheirEntriesAndOddLanguageBytesShowAsDots) {
  AttFixture f;
  // The counts claim 255 and 200 streams, but the tables have room for 8 and 32. The headings show
  // the claimed counts, and the lists stop at the table size.
  CraftedStreams s{.chains = 2, .audio = 8, .subp = 32, .audioCount = 255, .subpCount = 200, .wide = true};
  std::vector<uint8_t> bytes = CraftedVtsi(s);
  bytes[kVtsiVtsAstAtrt + 2] = 0x1F;  // stream 1: a control character and a byte beyond ASCII
  bytes[kVtsiVtsAstAtrt + 3] = 0xE3;
  const std::string path = f.Write(bytes);
  VtsiImage image;
  ASSERT_EQ(ReadVtsiImage(f.session, path, image), VtsiAttrRead::kOk);
  const std::vector<std::string> lines = TitleSetLines(image);
  // One aspect line, the audio heading, 8 audio lines, the sub-picture heading and 32 sub-picture
  // lines make 43, so audio is at index 2 to 9 and sub-pictures at 11 to 42.
  ASSERT_EQ(lines.size(), 1u + 1 + 8 + 1 + 32);
  EXPECT_EQ(lines[0], "ｱｽﾍﾟｸﾄ比 = 16:9");
  EXPECT_EQ(lines[1], "音声(255)");
  EXPECT_EQ(lines[2], " 1: 04 01 1F E3 00 00 00 00  ..  DD_2");
  EXPECT_EQ(lines[9], " 8: 04 01 61 68 00 00 00 00  ah  DD_2");
  EXPECT_EQ(lines[10], "字幕(200)");
  EXPECT_EQ(lines[11], " 1: 00 00 73 61 00 00  sa");
  EXPECT_EQ(lines[42], "32: 00 00 73 80 00 00  s.");  // 'a' + 31 is past ASCII
  const std::vector<std::string> chain2 = ChainLines(image, 2);
  // After the heading come audio entries at index 1 to 8, with first bytes 80 to 87, and
  // sub-picture entries at 9 to 40, with first bytes 80 to 9F.
  ASSERT_EQ(chain2.size(), 1u + 8 + 32);
  EXPECT_EQ(chain2[0], "PGC No.= 2 / 2");
  EXPECT_EQ(chain2[1], " 1: 80 02");
  EXPECT_EQ(chain2[8], " 8: 87 02");
  EXPECT_EQ(chain2[9], " 1: 80 02 00 00");
  EXPECT_EQ(chain2[40], "32: 9F 02 00 00");

  uint8_t atr[kAtrImageSize] = {};
  TakeAttributeImage(image, 2, atr);
  EXPECT_EQ(std::memcmp(atr, bytes.data() + 0x100, 512), 0);
  // The first 512 bytes belong to the title set and are the same for any chain. The still time
  // comes from the chain itself, so the value 2 shows that chain 2 was taken.
  EXPECT_EQ(atr[512 + kPgcStillTime - kPgcAttributesStart], 2);
}

// The second argument is the chain count. It appears only in the kBadChain text, as the upper end
// of the valid range.
TEST(VtsiAttributes, MessagesOfEveryResult) {
  EXPECT_EQ(VtsiAttrReadMessage(VtsiAttrRead::kOk, 1), "");
  EXPECT_EQ(VtsiAttrReadMessage(VtsiAttrRead::kNoPath, 1), "VTSIファイルが指定されていません.");
  EXPECT_EQ(VtsiAttrReadMessage(VtsiAttrRead::kCannotOpen, 1), "VTSIファイルが開けません.");
  EXPECT_EQ(VtsiAttrReadMessage(VtsiAttrRead::kBadFormat, 1), "VTSIファイルの形式が異常です.");
  EXPECT_EQ(VtsiAttrReadMessage(VtsiAttrRead::kBadChain, 12), "有効なﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝ番号ではありません（有効値：1～12）.");
  EXPECT_EQ(ChainChangedToFirstMessage(3), "有効なﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝ番号ではありません（有効値：1～3）.\n１に変更します.");
}

// Each case changes one thing in a sound file. With the count raised to 400, the 8-byte pointer of
// chain 400 would end 8 + 400 * 8 = 3208 bytes into the table, past the file, while the pointer of
// chain 1 is still present. The same damage therefore gives kBadFormat for one chain and kOk for
// the other.
TEST(VtsiAttributes, RefusedFilesAndChainNumbers) {
  using Edit = std::function<void(std::vector<uint8_t>&, const test::VtsiLayout&)>;
  struct Case {
    const char* what;
    // Number of chains the crafted file is built with, before the edit.
    int chains;
    // Damage done to the finished bytes; the layout tells it where the chain table starts. Null
    // leaves the file sound.
    Edit edit;
    // The chain asked for, counted from 1, which may lie outside the file's range on purpose.
    int chain;
    VtsiAttrRead expected;
  } cases[] = {
      {"sound file, chain 1", 1, nullptr, 1, VtsiAttrRead::kOk},
      {"last of three chains", 3, nullptr, 3, VtsiAttrRead::kOk},
      {"chain 0", 1, nullptr, 0, VtsiAttrRead::kBadChain},
      {"chain -1", 1, nullptr, -1, VtsiAttrRead::kBadChain},
      {"chain above the count", 3, nullptr, 4, VtsiAttrRead::kBadChain},
      {"other identifier", 1, [](auto& d, auto&) { d[11] = 'M'; }, 1, VtsiAttrRead::kBadFormat},
      {"cut inside the attribute tables", 1, [](auto& d, auto&) { d.resize(0x315); }, 1, VtsiAttrRead::kBadFormat},
      {"chain table past the file", 1, [](auto& d, auto&) { PutBE32(d.data() + kVtsiVtsPgcitSector, 2); }, 1,
       VtsiAttrRead::kBadFormat},
      {"chain table header cut", 1, [](auto& d, auto& l) { d.resize(l.pgcit + 15); }, 1, VtsiAttrRead::kBadFormat},
      {"no chains", 1, [](auto& d, auto& l) { PutBE16(d.data() + l.pgcit, 0); }, 1, VtsiAttrRead::kBadFormat},
      {"search pointer past the file", 1, [](auto& d, auto& l) { PutBE16(d.data() + l.pgcit, 400); }, 400,
       VtsiAttrRead::kBadFormat},
      {"the count is believed for chain 1", 1, [](auto& d, auto& l) { PutBE16(d.data() + l.pgcit, 400); }, 1,
       VtsiAttrRead::kOk},
      {"chain bytes one short", 1,
       [](auto& d, auto& l) {
         // The offset counts from the chain table. The attribute block then starts at d.size() -
         // 215, which leaves 215 bytes for the 216 it needs.
         PutBE32(d.data() + l.pgcit + 12, static_cast<uint32_t>(d.size() - l.pgcit - kPgcAttributesStart - 215));
       },
       1, VtsiAttrRead::kBadFormat},
      {"chain bytes just inside", 1,
       [](auto& d, auto& l) {
         // One byte earlier than the case above: the 216 bytes end exactly at the end of the file,
         // which is still accepted.
         PutBE32(d.data() + l.pgcit + 12, static_cast<uint32_t>(d.size() - l.pgcit - kPgcAttributesStart - 216));
       },
       1, VtsiAttrRead::kOk},
      {"chain offset wrapping", 1, [](auto& d, auto& l) { PutBE32(d.data() + l.pgcit + 12, 0xFFFFFFF0u); }, 1,
       VtsiAttrRead::kBadFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AttFixture f;
    test::VtsiLayout layout;
    std::vector<uint8_t> bytes = CraftedVtsi({.chains = c.chains}, &layout);
    // A null edit becomes an empty std::function, and calling that would throw.
    if (c.edit) c.edit(bytes, layout);
    VtsiImage image;
    EXPECT_EQ(ReadVtsiForChain(f.session, f.Write(bytes), c.chain, image), c.expected);
  }

  AttFixture f;
  VtsiImage image;
  EXPECT_EQ(ReadVtsiForChain(f.session, "", 1, image), VtsiAttrRead::kNoPath);
  // A path of blanks alone counts as no path, not as a file that can't be opened.
  EXPECT_EQ(ReadVtsiForChain(f.session, "   ", 1, image), VtsiAttrRead::kNoPath);
  EXPECT_EQ(ReadVtsiForChain(f.session, f.dir.File("VTS_09_0.IFO"), 1, image), VtsiAttrRead::kCannotOpen);
  // A directory with the name of an IFO does exist, and on some systems it can even be opened,
  // with only the read failing. The result must still be kCannotOpen, not kBadFormat.
  ASSERT_TRUE(MakeAllDirectories(f.dir.File("VTS_02_0.IFO") + "/"));
  EXPECT_EQ(ReadVtsiForChain(f.session, f.dir.File("VTS_02_0.IFO"), 1, image), VtsiAttrRead::kCannotOpen);
}

// Tables that lie in the file but not within the first 64 KiB read are refused.
TEST(VtsiAttributes, OnlyTheFirst64KiBCount) {
  AttFixture f;
  test::VtsiLayout layout;
  std::vector<uint8_t> bytes = CraftedVtsi({}, &layout);
  // The chain moved to just below the limit, then across it.
  bytes.resize(kVtsiReadLimit + 4096, 0);
  // Places the chain so that its attribute block ends exactly at the limit: 65536 - 12 - 216 =
  // 65308.
  const size_t chain = kVtsiReadLimit - kPgcAttributesStart - kPgcAttributesSize;
  std::memcpy(bytes.data() + chain, bytes.data() + layout.chains[0], kPgcGeneralInfoSize - 64);
  // The search pointer holds a distance from the start of the chain table, not a file position.
  PutBE32(bytes.data() + layout.pgcit + 12, static_cast<uint32_t>(chain - layout.pgcit));
  VtsiImage image;
  EXPECT_EQ(ReadVtsiForChain(f.session, f.Write(bytes), 1, image), VtsiAttrRead::kOk);
  // The file is 4096 bytes longer than the limit, and the image must hold none of that excess.
  EXPECT_EQ(image.bytes.size(), kVtsiReadLimit);
  // Only the pointer moves. The last attribute byte would now be at offset 65536, which the file
  // has but the image does not.
  PutBE32(bytes.data() + layout.pgcit + 12, static_cast<uint32_t>(chain + 1 - layout.pgcit));
  EXPECT_EQ(ReadVtsiForChain(f.session, f.Write(bytes), 1, image), VtsiAttrRead::kBadFormat);

  // The chain table itself past the limit, though the file holds it.
  std::vector<uint8_t> far = CraftedVtsi({}, &layout);
  // One sector is kept behind the limit for the chain table, so what is copied from layout.pgcit
  // on must fit into 2048 bytes.
  std::vector<uint8_t> moved(kVtsiReadLimit + 2048, 0);
  std::memcpy(moved.data(), far.data(), 2048);
  std::memcpy(moved.data() + kVtsiReadLimit, far.data() + layout.pgcit, far.size() - layout.pgcit);
  // The header gives the table's place in sectors of 2048 bytes. 65536 / 2048 = 32 puts it on the
  // first byte that is not read.
  PutBE32(moved.data() + kVtsiVtsPgcitSector, kVtsiReadLimit / 2048);
  EXPECT_EQ(ReadVtsiForChain(f.session, f.Write(moved), 1, image), VtsiAttrRead::kBadFormat);
}

// Damaged copies of a fixture: every one gives a result, and what is taken from it does not
// depend on the I/O buffer's bytes beyond those read (pre-filled two ways).
TEST(VtsiAttributes, DamagedFilesNeverReadPastTheBytesRead) {
  AttFixture f;
  const std::vector<uint8_t> original = FileBytes(test::Dvd169Ifo());
  ASSERT_FALSE(original.empty());
  // Widened to size_t before multiplying, so a large sector number can't overflow 32 bits.
  const size_t pgcit = size_t{GetBE32(original.data() + kVtsiVtsPgcitSector)} * 2048;
  // A fixed seed gives the same variants on each run, so the index in the trace identifies a
  // failing one.
  std::mt19937 rng(20240611);
  std::vector<std::vector<uint8_t>> variants;
  // Plain truncations, beginning with an empty file at cut 0.
  for (size_t cut = 0; cut < original.size(); cut += 97)
    variants.emplace_back(original.begin(), original.begin() + static_cast<long>(cut));
  for (int i = 0; i < 300; ++i) {
    std::vector<uint8_t> v = original;
    const int changes = 1 + static_cast<int>(rng() % 6);
    for (int k = 0; k < changes; ++k) {
      const unsigned where = rng() % 8;
      // One edit in eight hits the sector number of the chain table, two in eight the attribute
      // tables from 0x200 to 0x31F, and the rest the chain table and what follows it.
      const size_t pos = where == 0   ? kVtsiVtsPgcitSector + rng() % 4
                         : where <= 2 ? 0x200 + rng() % 0x120
                                      : pgcit + rng() % (v.size() - pgcit);
      // About a third of the edits write 0xFF, which drives counts and offsets towards their
      // largest values.
      v[pos] = static_cast<uint8_t>(rng() % 3 == 0 ? 0xFF : rng());
    }
    // A quarter of the variants are also cut, at or after the chain table. This comes after the
    // edits because their positions are drawn from the full size.
    if (rng() % 4 == 0) v.resize(pgcit + rng() % (v.size() - pgcit));
    variants.push_back(std::move(v));
  }
  const std::string path = f.dir.File("VTS_01_0.IFO");
  int ok = 0, bad = 0;
  for (size_t i = 0; i < variants.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(test::WriteBytes(path, variants[i]));
    std::vector<std::string> seen[2];
    VtsiAttrRead results[2];
    for (int pass = 0; pass < 2; ++pass) {
      // A byte used without having been read from the file would be 00 in the first pass and A5 in
      // the second, and the two results would differ. The fill covers twice the read limit, so the
      // I/O buffer must be at least that large.
      std::memset(f.session.ioBuffer(), pass == 0 ? 0x00 : 0xA5, 2 * kVtsiReadLimit);
      VtsiImage image;
      results[pass] = ReadVtsiForChain(f.session, path, 1, image);
      // A refused file leaves its list empty in both passes, so the comparison below still holds.
      if (results[pass] != VtsiAttrRead::kOk) continue;
      seen[pass] = TitleSetLines(image);
      // A damaged count can be huge, so at most three chains are listed. Only chain 1 was checked
      // by the read; ChainLines must cope by itself with chains 2 and 3 pointing outside the
      // image.
      for (int n = 1; n <= std::min(image.chainCount, 3); ++n)
        for (std::string& line : ChainLines(image, n)) seen[pass].push_back(line);
      // Zeroed in both passes, so bytes that TakeAttributeImage might leave alone can't cause a
      // difference.
      uint8_t atr[kAtrImageSize] = {};
      TakeAttributeImage(image, 1, atr);
      // The length is given explicitly because the block contains zero bytes, at which a plain C
      // string would end.
      seen[pass].emplace_back(reinterpret_cast<const char*>(atr), sizeof atr);
    }
    ASSERT_EQ(results[0], results[1]);
    // Even the empty variant has been opened, so damage must show up as kBadFormat or not at all.
    ASSERT_NE(results[0], VtsiAttrRead::kCannotOpen);
    ASSERT_EQ(seen[0], seen[1]);
    (results[0] == VtsiAttrRead::kOk ? ok : bad)++;
  }
  // Both outcomes must occur often enough; otherwise the loop could pass while testing only
  // refusals or only sound files.
  EXPECT_GT(ok, 20);
  EXPECT_GT(bad, 20);
}

// Leading blanks and a sign are accepted, reading stops at the first other character, and text
// without digits gives 0. The overlong number comes back as ten nines, which is still beyond the
// 32-bit range, so a later range check refuses it instead of seeing a wrapped value.
TEST(VtsiAttributes, LeadingNumberReadsLikeAtoi) {
  struct Case {
    const char* text;
    int64_t value;
  } cases[] = {{"1", 1},   {" 12", 12}, {"3abc", 3}, {"+4", 4},
               {"-2", -2}, {"", 0},     {"x1", 0},   {"99999999999999", 9999999999}};
  for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace nemra
