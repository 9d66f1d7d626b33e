// The recordings of tools/make_dvdvr_fixtures.py converted as the conversion dialog's run does,
// and the VOB files checked with the loader, the elementary streams, libdvdread/libdvdnav on
// an authored disc, and ffmpeg.
#include <gtest/gtest.h>

#include <cstdlib>

#include "authoring/authored_disc_fixture.h"
#include "dvdvr/vro_conversion_run.h"
#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "input/loader.h"
#include "platform/text_file.h"
#include "support/nav_marks.h"
#include "support/pes_payloads.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

struct FixtureFile {
  const char* data;  // under tests/data/dvdvr/
  const char* name;  // in the recording's folder
};

struct RecordingCase {
  const char* name;
  std::vector<FixtureFile> files;
  const char* input;
  bool image = false;
  bool chapters = true;
  // Per VOBU of the output: C = cell start (5A A5), M = chapter mark (5B B5), . = neither.
  const char* marks;
  int badPacks = 0;
};

constexpr char kRdiMarks[] = "C.M..C.MM.";

std::vector<RecordingCase> Cases() {
  const FixtureFile vro{"rdi/VR_MOVIE.VRO", "VR_MOVIE.VRO"};
  return {
      {"private stream 2 at VOBU starts",
       {vro, {"rdi/VR_MANGR.IFO", "VR_MANGR.IFO"}},
       "VR_MOVIE.VRO",
       false,
       true,
       kRdiMarks},
      {"program table after a full still table",
       {vro, {"rdi/after_stills.IFO", "VR_MANGR.IFO"}},
       "VR_MOVIE.VRO",
       false,
       true,
       kRdiMarks},
      {"a type-B entry point", {vro, {"rdi/type_b.IFO", "VR_MANGR.IFO"}}, "VR_MOVIE.VRO", false, true, kRdiMarks},
      {"a still cell", {vro, {"rdi/still_cell.IFO", "VR_MANGR.IFO"}}, "VR_MOVIE.VRO", false, true, kRdiMarks},
      {"without the manager's marks", {vro}, "VR_MOVIE.VRO", false, false, "C....C...."},
      {"audio or video after the system header",
       {{"direct/VR_MOVIE.VRO", "VR_MOVIE.VRO"}, {"direct/VR_MANGR.IFO", "VR_MANGR.IFO"}},
       "VR_MOVIE.VRO",
       false,
       true,
       "CM...C.MM."},
      {"split in three inside VOBUs",
       {{"split/VR_MOVIE.VRO01", "VR_MOVIE.VRO01"},
        {"split/VR_MOVIE.VRO02", "VR_MOVIE.VRO02"},
        {"split/VR_MOVIE.VRO03", "VR_MOVIE.VRO03"},
        {"rdi/VR_MANGR.IFO", "VR_MANGR.IFO"}},
       "VR_MOVIE.VRO01",
       false,
       true,
       kRdiMarks},
      {"a disc image in two parts",
       {{"image/DISC.I01", "DISC.I01"}, {"image/DISC.I02", "DISC.I02"}},
       "DISC.I01",
       true,
       true,
       kRdiMarks},
      {"damaged sectors",
       {{"damaged/VR_MOVIE.VRO", "VR_MOVIE.VRO"}, {"damaged/VR_MANGR.IFO", "VR_MANGR.IFO"}},
       "VR_MOVIE.VRO",
       false,
       true,
       kRdiMarks,
       2},
  };
}

std::string Slurp(const std::string& path) { return ReadWholeFile(path, size_t{1} << 26).value_or(""); }

// The packs the recording holds, as the converter reads them: the parts in order, of a disc
// image only its MPEG packs.
std::string RecordingBytes(const RecordingCase& c, const std::string& dir) {
  std::string bytes;
  for (const FixtureFile& f : c.files) {
    const std::string name = f.name;
    if (name == "VR_MANGR.IFO") continue;
    bytes += Slurp(dir + "/" + name);
  }
  return bytes;
}

class RecordingConversion : public ::testing::Test {
 protected:
  // Converts the case into its own folder; false (with a failure) when it did not run through.
  bool Convert(const RecordingCase& c) {
    in = dir.path() + "/" + std::to_string(++runs) + "in";
    out = dir.path() + "/" + std::to_string(runs) + "out/";
    MakeAllDirectories(in);
    for (const FixtureFile& f : c.files) {
      const std::string bytes = Slurp(TestData(std::string("dvdvr/") + f.data));
      if (bytes.empty()) ADD_FAILURE() << "fixture " << f.data << " missing";
      dir.Write(std::to_string(runs) + "in/" + f.name, bytes);
    }
    SettingsRecord& st = session.settings();
    SetFieldText(st.ST_VroInput, in + "/" + c.input);
    SetFieldText(st.ST_VroOutput, out);
    st.ST_Following = 1;
    st.ST_DiscImage = c.image ? 1 : 0;
    st.ST_InheritChapters = c.chapters ? 1 : 0;
    st.ST_MakeTimeList = 1;
    st.ST_CutOn = 0;
    const VroRunOutcome o = RunVroConversion(session, host);
    EXPECT_EQ(o.result, VroRunResult::kRan);
    EXPECT_EQ(o.converted, VroConvertResult::kConverted);
    return o.result == VroRunResult::kRan && o.converted == VroConvertResult::kConverted;
  }

  TempDir dir{"vro-fixture"};
  Session session;
  ui::HeadlessHost host;
  std::string in, out;
  int runs = 0;
};

TEST_F(RecordingConversion, CellsAndMarksLoadBackAndEveryPackIsKept) {
  for (const RecordingCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    host.messages.clear();
    if (!Convert(c)) continue;
    const std::string vob = Slurp(out + "VTS_01_1.VOB");
    EXPECT_EQ(NavMarks(vob), c.marks);
    EXPECT_EQ(session.BadPackNum, c.badPacks);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, c.badPacks == 0
                                             ? std::string("正常終了しました.")
                                             : "正常終了しました（NG PACK数=" + std::to_string(c.badPacks) + "）.");

    // Every payload byte of the recording is in the VOBs, in order.
    EXPECT_TRUE(PesPayloads(vob) == PesPayloads(RecordingBytes(c, in))) << "the elementary streams differ";

    // Loaded back plainly, the output gives the time list the conversion filled.
    Session loaded;
    ui::HeadlessHost loadHost;
    TimeListBlock& tl = loaded.timeList();
    tl.TL_FileNum = session.timeList().TL_FileNum;
    for (int i = 0; i < tl.TL_FileNum; ++i) std::memcpy(tl.TL_FName[i], session.timeList().TL_FName[i], kPathFieldSize);
    tl.TL_FastRead = 0;
    ASSERT_EQ(LoadInput(loaded, loadHost), LoadResult::kLoaded);
    const TimeListBlock& made = session.timeList();
    ASSERT_EQ(tl.TL_VobuNum, made.TL_VobuNum);
    EXPECT_EQ(tl.TL_VobuNum, static_cast<int32_t>(std::strlen(c.marks)));
    for (int v = 0; v <= tl.TL_VobuNum; ++v) {
      SCOPED_TRACE(v);
      EXPECT_EQ(tl.TL_VobuSector[v], made.TL_VobuSector[v]);
      EXPECT_EQ(tl.TL_VobuFileNo[v], made.TL_VobuFileNo[v]);
      if (v < tl.TL_VobuNum) {
        EXPECT_EQ(tl.TL_VobuFlg[v], made.TL_VobuFlg[v]);
        EXPECT_EQ(loaded.lines.Item(v), session.lines.Item(v));
      }
    }
    EXPECT_EQ(loaded.labels.inputSize, session.labels.inputSize);
  }
}

// NAV packs of a recording whose VOBUs begin with audio or video: one sector more per VOBU,
// audio bound 04, and each data pack's clock 170 ticks after its input pack's.
TEST_F(RecordingConversion, SplitVobuStartsGainASector) {
  const RecordingCase c = Cases()[5];
  ASSERT_TRUE(Convert(c));
  const std::string input = RecordingBytes(c, in);
  const std::string vob = Slurp(out + "VTS_01_1.VOB");
  const std::string marks = NavMarks(vob);
  EXPECT_EQ(vob.size(), input.size() + marks.size() * kSectorSize);
  const auto* o = reinterpret_cast<const uint8_t*>(vob.data());
  const auto* i = reinterpret_cast<const uint8_t*>(input.data());
  size_t inSector = 0;
  for (size_t s = 0; s < vob.size() / kSectorSize; ++s, ++inSector) {
    const uint8_t* nav = o + s * kSectorSize;
    if (!IsNavPack(nav)) continue;
    SCOPED_TRACE(s);
    EXPECT_EQ(nav[0x17], 0x04);
    EXPECT_EQ(GetBE32(nav + kPciNvPckLbn), s);
    const uint8_t* data = nav + kSectorSize;
    const uint8_t* src = i + inSector * kSectorSize;
    EXPECT_EQ(PackScr(nav), PackScr(src));
    EXPECT_EQ(PackScr(data), PackScr(src) + 170);
    EXPECT_EQ(GetBE16(data + 0x12), 2028u);
    ++s;  // the data pack
  }
}

// The VOBs author into a disc that libdvdread and libdvdnav read back, and ffmpeg decodes them.
TEST_F(RecordingConversion, AuthorsAndDecodes) {
  for (int k : {0, 5, 6, 7}) {
    const RecordingCase c = Cases()[k];
    SCOPED_TRACE(c.name);
    if (!Convert(c)) continue;
    const std::string vob = out + "VTS_01_1.VOB";
    const std::string root = dir.path() + "/disc" + std::to_string(k);
    const cli::test::CliRun run =
        cli::test::RunWith({"author", "--out", root + "/VIDEO_TS", "--yes", "--title", "--aspect", "4:3", vob});
    ASSERT_EQ(run.status, cli::kExitOk) << run.err;
    disc_test::Disc disc(root);
    disc_test::ExpectNavStructure(disc, 1, true);
    const disc_test::Playback p = disc_test::Play(root, 5000);
    EXPECT_EQ(p.error, "");
    EXPECT_TRUE(p.stopped);

    const std::string log = dir.path() + "/ffmpeg.log";
    const std::string cmd = "ffmpeg -nostdin -v error -i '" + vob + "' -f null - 2>'" + log + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(Slurp(log), "");
  }
}

}  // namespace
}  // namespace nemra
