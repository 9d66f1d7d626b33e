// Discs authored from a VOB set split inside a VOBU (tests/data/split): VTS_01_1.VOB ends 14
// sectors into VOBU 4 (numbered from 1, at sector 86, VOBU_EA 28), VTS_01_2.VOB begins with its
// other 15 sectors and holds VOBU 5. Read back with libdvdread and libdvdnav, loaded back by
// their VTSI, and compared with 'nemra-cli cut' of the same VOBUs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/authored_disc_fixture.h"
#include "authoring/authoring_state.h"
#include "contents/vtsi_attributes.h"
#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "input/loader.h"
#include "input/vtsi_input.h"

namespace nemra {
namespace {

using disc_test::Bytes;
using disc_test::CreateDvdImageDiscTest;
using disc_test::Disc;
using disc_test::ExpectNavStructure;
using disc_test::Play;
using disc_test::Playback;

constexpr size_t kSector = 2048;
const std::string kFirst = TestData("split/VIDEO_TS/VTS_01_1.VOB");
const std::string kSecond = TestData("split/VIDEO_TS/VTS_01_2.VOB");

class SplitDiscTest : public CreateDvdImageDiscTest {
 public:
  // Composes one title of the given ranges of the files and authors it into its own folder.
  void AuthorRanges(const std::string& name, const std::vector<std::string>& ranges,
                    const std::vector<std::string>& files) {
    root = dir.path() + "/" + name;
    host = {};
    std::vector<std::string> args{"--title"};
    for (const std::string& r : ranges) args.insert(args.end(), {"--range", r});
    args.insert(args.end(), files.begin(), files.end());
    args.insert(args.end(), {"--aspect", "4:3"});
    Compose(args);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : host.messages) texts.push_back(m.text);
    return texts;
  }
  // The authored title loaded back guided by its VTSI: the number of VOBUs found.
  int VtsiLoadVobus() {
    Session back;
    ui::HeadlessHost backHost;
    back.timeList().TL_VtsiRead = 1;
    if (TakeVtsiInput(back, backHost, Out("VTS_01_0.IFO")) != VtsiInputResult::kTaken) return -1;
    back.timeList().TL_FastRead = 1;
    if (LoadInput(back, backHost) != LoadResult::kLoaded) return -1;
    return back.timeList().TL_VobuNum;
  }
};

std::string CutShortWarning(const std::string& file) {
  return file + " の最後のVOBUが途中で切れています.\nVOBUの終了アドレスを書き込んだデータに合わせて補正しました.";
}

// Ranges ending with VOBU 4, alone and followed by a range of the second file, come out as the
// cut of the same VOBUs: every pack that is not a NAV pack byte for byte, and every NAV pack at
// the same sector with the same pack header (clock) and the same VOBU_EA and reference end
// addresses (bytes 0x40F-0x41E). The rest of the NAV packs is what the writer rewrites.
TEST_F(SplitDiscTest, LastVobuOverTheSplitIsWrittenWholeAsTheCutCopiesIt) {
  struct Case {
    std::string name;
    std::vector<std::string> ranges;
    std::string cut;
    int vobus;
  } cases[] = {
      {"alone", {"3-4"}, "3-4", 2},
      {"followed", {"3-4", "5-5"}, "3-5", 3},
      {"from-start", {"1-4", "5-5"}, "1-5", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AuthorRanges(c.name, c.ranges, {kFirst, kSecond});
    ASSERT_EQ(Author(), CreateImageResult::kCompleted);
    EXPECT_EQ(Messages(), std::vector<std::string>{"正常終了しました."});

    Disc disc(root);
    ExpectNavStructure(disc, 1, false);
    const Playback p = Play(root, 5000);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.titles, std::vector<int>{1});
    EXPECT_TRUE(p.stopped);
    EXPECT_EQ(VtsiLoadVobus(), c.vobus);

    const std::string cutPath = dir.File(c.name + "-cut.vob");
    const cli::test::CliRun cut = cli::test::RunWith({"cut", kFirst, kSecond, "--vobus", c.cut, "-o", cutPath});
    ASSERT_EQ(cut.status, cli::kExitOk) << cut.err;
    const std::string want = Bytes(cutPath);
    const std::string got = Bytes(Out("VTS_01_1.VOB"));
    ASSERT_EQ(got.size(), want.size());
    int navs = 0;
    for (size_t at = 0; at < want.size(); at += kSector) {
      SCOPED_TRACE(testing::Message() << "sector " << at / kSector);
      const std::string_view w(want.data() + at, kSector), g(got.data() + at, kSector);
      const bool nav = IsNavPack(reinterpret_cast<const uint8_t*>(w.data()));
      ASSERT_EQ(IsNavPack(reinterpret_cast<const uint8_t*>(g.data())), nav);
      if (!nav) {
        EXPECT_TRUE(g == w);
        continue;
      }
      ++navs;
      EXPECT_EQ(g.substr(0, kPackHeaderLen), w.substr(0, kPackHeaderLen));
      EXPECT_EQ(g.substr(kDsiVobuEa, 16), w.substr(kDsiVobuEa, 16));
    }
    EXPECT_EQ(navs, c.vobus);
  }
}

// Without the second file VOBU 4 ends with the first: it is written as far as it goes, its end
// addresses cut to the 13 sectors behind its NAV pack, and the file is named in a warning.
TEST_F(SplitDiscTest, SourceEndingInsideItsLastVobuIsCutToWhatIsWrittenWithAWarning) {
  struct Case {
    std::string name;
    std::vector<std::string> ranges;
    uint32_t cutShortNav;  // the sector of VOBU 4's NAV pack in the output
  } cases[] = {
      {"alone", {"3-4"}, 29}, {"followed", {"3-4", "1-1"}, 29},  // then the title's VOBUs go on behind it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AuthorRanges(c.name, c.ranges, {kFirst});
    ASSERT_EQ(Author(), CreateImageResult::kCompleted);
    EXPECT_EQ(Messages(), (std::vector<std::string>{CutShortWarning(kFirst), "正常終了しました."}));
    EXPECT_EQ(host.messages[0].caption, ui::kCaptionWarning);
    EXPECT_EQ(AuthoringStateOf(s).CutShortVobus, 1);

    Disc disc(root);
    ExpectNavStructure(disc, 1, false);  // no VOBU_EA points past the next NAV pack or the end
    const std::string vob = Bytes(Out("VTS_01_1.VOB"));
    ASSERT_GE(vob.size(), (c.cutShortNav + 14) * kSector);
    const auto* nav = reinterpret_cast<const uint8_t*>(vob.data()) + c.cutShortNav * kSector;
    ASSERT_TRUE(IsNavPack(nav));
    EXPECT_EQ(GetBE32(nav + kDsiVobuEa), 13u);
    for (size_t ref : {kDsiVobu1stRefEa, kDsiVobu2ndRefEa, kDsiVobu3rdRefEa}) EXPECT_EQ(GetBE32(nav + ref), 13u);
    const Playback p = Play(root, 5000);
    EXPECT_EQ(p.error, "");
    EXPECT_TRUE(p.stopped);
  }

  // The console front end names the file too and finishes with the warnings status.
  const cli::test::CliRun run = cli::test::RunWith({"author", "--out", dir.path() + "/cli/VIDEO_TS", "--yes", "--title",
                                                    "--range", "3-4", "--aspect", "4:3", kFirst});
  EXPECT_EQ(run.status, cli::kExitWarnings);
  EXPECT_NE(run.err.find(CutShortWarning(kFirst)), std::string::npos) << run.err;
}

// With the audio thinned out the VOBU over the split is still one VOBU: its VOBU_EA counts the
// packs kept from both files. Cut short, its end addresses are set by what the thinning kept,
// and the warning is the same.
TEST_F(SplitDiscTest, ThinnedVobuOverTheSplitStaysWhole) {
  struct Case {
    std::string name;
    std::vector<std::string> files;
    bool cutShort;
  } cases[] = {
      {"both", {kFirst, kSecond}, false},
      {"first", {kFirst}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AuthorRanges(c.name, {"3-4"}, c.files);
    ContentsTables& dc = s.contents();
    VtsiImage image;
    ASSERT_EQ(ReadVtsiImage(s, TestData("split/VIDEO_TS/VTS_01_0.IFO"), image), VtsiAttrRead::kOk);
    TakeAttributeImage(image, 1, dc.DC_AtrImage[0]);
    dc.DC_VtsiEnable[0] = 1;
    dc.DC_PrgChainNo[0] = 1;
    dc.DC_A_Use[0][0] = 0;  // the one AC-3 stream is dropped
    ASSERT_EQ(Author(), CreateImageResult::kCompleted);
    const std::vector<std::string> expected =
        c.cutShort ? std::vector<std::string>{CutShortWarning(kFirst), "正常終了しました."}
                   : std::vector<std::string>{"正常終了しました."};
    EXPECT_EQ(Messages(), expected);

    Disc disc(root);
    ExpectNavStructure(disc, 1, false);
    const std::string vob = Bytes(Out("VTS_01_1.VOB"));
    for (size_t at = 0; at < vob.size(); at += kSector)
      EXPECT_NE(GetBE32(reinterpret_cast<const uint8_t*>(vob.data()) + at + kSystemHeaderStart), 0x000001BDu)
          << "sector " << at / kSector;
    const Playback p = Play(root, 5000);
    EXPECT_EQ(p.error, "");
  }
}

}  // namespace
}  // namespace nemra
