// The streams an authored title declares, read back with libdvdread: every declared audio and
// sub-picture stream names a stream its VOBs carry (each audio coding numbered on its own), a
// language code comes with its language type, attributes never set come from the source, and
// the streams not kept are thinned out of the VOBs and no longer declared.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "authoring/authored_disc_fixture.h"
#include "format/pack_stream.h"

namespace nemra {
namespace {

using disc_test::CreateDvdImageDiscTest;
using disc_test::Disc;
using disc_test::Play;
using disc_test::Playback;

// A stream by its DVD id: audio 0x80.. AC-3, 0x88.. DTS, 0xA0.. LPCM, 0xC0.. MPEG; 0x20.. sub-picture.
std::set<int> StreamIdsInVobs(Disc& disc) {
  std::set<int> ids;
  dvd_file_t* vob = DVDOpenFile(disc.dvd(), 1, DVD_READ_TITLE_VOBS);
  EXPECT_NE(vob, nullptr);
  if (vob == nullptr) return ids;
  const ssize_t blocks = DVDFileSize(vob);
  std::vector<uint8_t> block(2048);
  for (ssize_t b = 0; b < blocks; ++b) {
    if (DVDReadBlocks(vob, static_cast<int>(b), 1, block.data()) != 1) break;
    const PackStream ps = ClassifyPack(block.data());
    if (ps.kind == PackStreamKind::kAudio) ids.insert(kAudioCodingBaseId[static_cast<int>(ps.coding)] + ps.number);
    if (ps.kind == PackStreamKind::kSubpicture) ids.insert(0x20 + ps.number);
  }
  DVDCloseFile(vob);
  return ids;
}

std::string Language(uint16_t code) {
  return code == 0 ? "" : std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// What title set 1 declares: the stream each audio and sub-picture entry maps to through the
// chain's stream controls, and the languages.
struct Declared {
  std::vector<int> audio, subp;
  std::vector<std::string> audioLanguages, subpLanguages;
  int aspect = -1;  // libdvdread's display_aspect_ratio: 0 = 4:3, 3 = 16:9
};

Declared DeclaredStreams(Disc& disc) {
  Declared d;
  ifo_handle_t* ifo = disc.Ifo(1);
  EXPECT_NE(ifo, nullptr);
  if (ifo == nullptr) return d;
  const vtsi_mat_t* mat = ifo->vtsi_mat;
  const pgc_t* pgc = ifo->vts_pgcit->pgci_srp[0].pgc;
  d.aspect = mat->vts_video_attr.display_aspect_ratio;
  for (int k = 0; k < mat->nr_of_vts_audio_streams && k < 8; ++k) {
    const audio_attr_t& a = mat->vts_audio_attr[k];
    const uint16_t ctl = pgc->audio_control[k];
    EXPECT_TRUE(ctl & 0x8000) << "audio " << k + 1 << " available";
    const int n = (ctl >> 8) & 7;
    int base = -1;
    switch (a.audio_format) {
      case 0:
        base = 0x80;
        break;
      case 2:
      case 3:
        base = 0xC0;
        break;
      case 4:
        base = 0xA0;
        break;
      case 6:
        base = 0x88;
        break;
    }
    d.audio.push_back(base + n);
    d.audioLanguages.push_back(Language(a.lang_code));
    if (a.lang_code != 0) {
      EXPECT_EQ(a.lang_type, 1) << "audio " << k + 1 << " language type";
    }
  }
  for (int j = 0; j < mat->nr_of_vts_subp_streams && j < 32; ++j) {
    const subp_attr_t& sp = mat->vts_subp_attr[j];
    const uint32_t ctl = pgc->subp_control[j];
    EXPECT_TRUE(ctl & 0x80000000u) << "sub-picture " << j + 1 << " available";
    d.subp.push_back(0x20 + static_cast<int>((ctl >> 24) & 0x1F));
    d.subpLanguages.push_back(Language(sp.lang_code));
    if (sp.lang_code != 0) {
      EXPECT_EQ(sp.type, 1) << "sub-picture " << j + 1 << " language type";
    }
  }
  return d;
}

class CreateDvdImageStreamsTest : public CreateDvdImageDiscTest {
 public:
  // Composes and authors into its own folder, then checks what every disc must show: each
  // declared stream is carried by the VOBs, and libdvdnav plays the title to its end.
  Declared AuthorAndRead(const std::vector<std::string>& args, std::set<int>& carried) {
    root = dir.path() + "/disc" + std::to_string(++runs_);
    Compose(args);
    EXPECT_EQ(Author(), CreateImageResult::kCompleted);
    Disc disc(root);
    carried = StreamIdsInVobs(disc);
    Declared d = DeclaredStreams(disc);
    for (int id : d.audio) EXPECT_TRUE(carried.count(id)) << "audio stream " << std::hex << id << " not in the VOBs";
    for (int id : d.subp) EXPECT_TRUE(carried.count(id)) << "sub-picture " << std::hex << id << " not in the VOBs";
    const Playback p = Play(root, 5000);
    EXPECT_EQ(p.error, "");
    EXPECT_TRUE(p.stopped);
    return d;
  }

 private:
  int runs_ = 0;
};

TEST_F(CreateDvdImageStreamsTest, ManualCodingsInAnyOrderMapToTheStreamsOfTheirCoding) {
  struct Case {
    const char* audio;
    std::vector<int> ids;
    std::vector<std::string> languages;
  };
  const Case cases[] = {
      {"ac3,mpeg1,pcm:en", {0x80, 0xC0, 0xA0}, {"ja", "ja", "en"}},
      {"mpeg1:en,ac3", {0xC0, 0x80}, {"en", "ja"}},
      {"pcm,mpeg1,ac3:en", {0xA0, 0xC0, 0x80}, {"ja", "ja", "en"}},
  };
  const std::string vob = TestData("mixed/VIDEO_TS/VTS_01_1.VOB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.audio);
    std::set<int> carried;
    const Declared d = AuthorAndRead({"--after-title", "stop", "--title", "--audio", c.audio, vob}, carried);
    EXPECT_EQ(carried, (std::set<int>{0x80, 0xA0, 0xC0}));
    EXPECT_EQ(d.audio, c.ids);
    EXPECT_EQ(d.audioLanguages, c.languages);
    EXPECT_TRUE(d.subp.empty());
  }
}

// A title never set takes what its VOBs carry: the aspect of the sequence header, every audio
// stream by coding and number (LPCM with its own format) and every sub-picture stream.
TEST_F(CreateDvdImageStreamsTest, AttributesNeverSetComeFromTheStreamsOfThePlainSource) {
  struct Case {
    const char* vob;
    std::vector<int> audio, subp;
    int aspect;
  };
  const Case cases[] = {
      {"mixed/VIDEO_TS/VTS_01_1.VOB", {0x80, 0xA0, 0xC0}, {}, 0},
      {"subs2/VIDEO_TS/VTS_01_1.VOB", {0x80}, {0x20, 0x21}, 0},
      {"mpa169/VIDEO_TS/VTS_01_1.VOB", {0xC0}, {}, 3},
      {"dvd169/VIDEO_TS/VTS_01_1.VOB", {0x80, 0x81}, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vob);
    std::set<int> carried;
    const Declared d = AuthorAndRead({"--after-title", "stop", "--title", TestData(c.vob)}, carried);
    EXPECT_EQ(s.contents().DC_AttCheck[0], 0);
    EXPECT_EQ(d.audio, c.audio);
    EXPECT_EQ(d.subp, c.subp);
    EXPECT_EQ(d.aspect, c.aspect);
    EXPECT_EQ(d.audioLanguages, std::vector<std::string>(c.audio.size(), "ja"));
  }
  // The mixed source's LPCM is mono, and declared so from its frame header.
  std::set<int> carried;
  AuthorAndRead({"--after-title", "stop", "--title", TestData("mixed/VIDEO_TS/VTS_01_1.VOB")}, carried);
  Disc mixed(root);
  ifo_handle_t* ifo = mixed.Ifo(1);
  ASSERT_NE(ifo, nullptr);
  EXPECT_EQ(ifo->vtsi_mat->vts_audio_attr[1].audio_format, 4);
  EXPECT_EQ(ifo->vtsi_mat->vts_audio_attr[1].channels, 0);
}

TEST_F(CreateDvdImageStreamsTest, AttributesNeverSetOfAVtsiLoadComeFromItsVtsi) {
  std::set<int> carried;
  Declared d =
      AuthorAndRead({"--after-title", "stop", "--title", "--vtsi", TestData("mixed/VIDEO_TS/VTS_01_0.IFO")}, carried);
  EXPECT_EQ(s.contents().DC_AttCheck[0], 0);
  EXPECT_EQ(d.audio, (std::vector<int>{0x80, 0xC0, 0xA0}));
  EXPECT_EQ(d.audioLanguages, (std::vector<std::string>{"en", "de", "fr"}));

  d = AuthorAndRead({"--after-title", "stop", "--title", "--vtsi", TestData("subs2/VIDEO_TS/VTS_01_0.IFO")}, carried);
  EXPECT_EQ(d.audio, (std::vector<int>{0x80}));
  EXPECT_EQ(d.subp, (std::vector<int>{0x20, 0x21}));
  EXPECT_EQ(d.subpLanguages, (std::vector<std::string>{"en", "fr"}));
}

TEST_F(CreateDvdImageStreamsTest, StreamsNotKeptAreThinnedOutAndNoLongerDeclared) {
  const std::string subs = TestData("subs2/VIDEO_TS/VTS_01_0.IFO");
  const std::string mixed = TestData("mixed/VIDEO_TS/VTS_01_0.IFO");
  struct Case {
    std::vector<std::string> attributes;
    std::string ifo;
    std::set<int> carried;
    std::vector<int> audio, subp;
    std::vector<std::string> subpLanguages;
  };
  const Case cases[] = {
      // Both sub-pictures stay by default, with the VTSI's attributes.
      {{"--attributes-vtsi", subs}, subs, {0x80, 0x20, 0x21}, {0x80}, {0x20, 0x21}, {"en", "fr"}},
      // The kept one only: the other's packs are gone and it is not declared any more.
      {{"--keep-subpicture", "2"}, subs, {0x80, 0x21}, {0x80}, {0x21}, {"fr"}},
      {{"--attributes-vtsi", subs, "--pgc", "1", "--keep-subpicture", "1"}, subs, {0x80, 0x20}, {0x80}, {0x20}, {"en"}},
      {{"--one-subpicture"}, subs, {0x80, 0x20, 0x21}, {0x80}, {0x20}, {"en"}},
      // MPEG audio is thinned like the private-stream codings.
      {{"--keep-audio", "1,3"}, mixed, {0x80, 0xA0}, {0x80, 0xA0}, {}, {}},
      {{"--keep-audio", "2"}, mixed, {0xC0}, {0xC0}, {}, {}},
      {{"--one-audio"}, mixed, {0x80, 0xA0, 0xC0}, {0x80}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes[0] + " " + c.attributes[1 % c.attributes.size()]);
    std::vector<std::string> args = {"--after-title", "stop", "--title", "--vtsi", c.ifo};
    args.insert(args.end(), c.attributes.begin(), c.attributes.end());
    std::set<int> carried;
    const Declared d = AuthorAndRead(args, carried);
    EXPECT_EQ(s.contents().DC_VtsiEnable[0], 1);
    EXPECT_EQ(carried, c.carried);
    EXPECT_EQ(d.audio, c.audio);
    EXPECT_EQ(d.subp, c.subp);
    EXPECT_EQ(d.subpLanguages, c.subpLanguages);
  }
}

TEST(CliStreamOptions, TheProjectShowsTheKeptStreamsAndTheSourceVtsi) {
  TempDir dir("stream_report");
  const std::string prj = dir.File("p.prj");
  const std::string subs = TestData("subs2/VIDEO_TS/VTS_01_0.IFO");
  cli::test::CliRun run = cli::test::RunWith({"project", "new", prj, "--title", "--vtsi", subs, "--keep-subpicture",
                                              "2", "--one-audio", "--title", "--vtsi", subs});
  ASSERT_EQ(run.status, cli::kExitOk) << run.err;
  EXPECT_NE(run.out.find("  VTSI: PGC 1 of " + subs + "; keep sub-pictures 2; first audio only\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  Source VTSI: " + subs + "\n"), std::string::npos) << run.out;
  run = cli::test::RunWith({"project", "show", "--json", prj});
  ASSERT_EQ(run.status, cli::kExitOk) << run.err;
  EXPECT_NE(run.out.find("\"pgc\": 1, \"keepAudio\": [1], \"keepSubpicture\": [2], \"oneAudio\": true, "
                         "\"oneSubpicture\": false}, \"sourceVtsi\": null}"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\"vtsi\": null, \"sourceVtsi\": \"" + subs + "\"}"), std::string::npos) << run.out;
}

TEST(CliStreamOptions, RefusalsNameTheProblemAndWriteNothing) {
  TempDir dir("stream_options");
  const std::string prj = dir.File("p.prj");
  const std::string mixed = TestData("mixed/VIDEO_TS/VTS_01_0.IFO");
  const std::string vob = TestData("mixed/VIDEO_TS/VTS_01_1.VOB");
  struct Case {
    std::vector<std::string> title;
    std::string err;  // the start of the error output
  };
  const Case cases[] = {
      {{"--keep-audio", "1", vob}, "nemra-cli: title 1: --pgc, --keep-audio"},
      {{"--vtsi", mixed, "--keep-audio", "4"}, "nemra-cli: title 1: --keep-audio 4: the VTSI lists 3 such streams"},
      {{"--vtsi", mixed, "--keep-subpicture", "1"}, "nemra-cli: title 1: --keep-subpicture 1: the VTSI lists 0"},
      {{"--vtsi", mixed, "--pgc", "2"}, "[エラー] 有効なﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝ番号ではありません（有効値：1～1）."},
      {{"--attributes-vtsi", vob, vob}, "[エラー] VTSIファイルの形式が異常です."},
      {{"--vtsi", mixed, "--keep-audio", "1,1"}, "nemra-cli project new: title 1: --keep-audio takes stream numbers"},
      {{"--vtsi", mixed, "--keep-audio", "0"}, "nemra-cli project new: title 1: --keep-audio takes stream numbers"},
      {{"--vtsi", mixed, "--keep-subpicture", "33"},
       "nemra-cli project new: title 1: --keep-subpicture takes stream numbers"},
      {{"--vtsi", mixed, "--pgc", "x"}, "nemra-cli project new: title 1: --pgc takes a program chain number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    std::vector<std::string> args = {"project", "new", prj, "--title"};
    args.insert(args.end(), c.title.begin(), c.title.end());
    const cli::test::CliRun run = cli::test::RunWith(args);
    EXPECT_EQ(run.status, cli::kExitError);
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    EXPECT_FALSE(FileExists(prj));
  }
}

}  // namespace
}  // namespace nemra
