// A title of a title set shaped like a commercial disc, chosen and composed as it plays
// ('nemra-cli author --vtsi IFO --vtsi-title N' without a range), authored and read back with
// libdvdread and libdvdnav: the source title's chapters and its VOBUs in its play order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "authoring/authored_disc_fixture.h"
#include "format/nav_pack.h"
#include "support/dvdread_chapters.h"
#include "support/title_set_plans.h"

namespace nemra {
namespace {

using disc_test::Disc;
using disc_test::kDiscSector;
using disc_test::ReadTitleVobs;

constexpr char kOrderMessage[] = "選択したタイトルはタイムリストと異なる順序で再生されます";

class ChosenTitleDisc : public ::testing::Test {
 protected:
  // Authors title `title` of `disc` alone and compares it with the source title.
  void AuthorAndCompare(const std::string& disc, int title) {
    SCOPED_TRACE(testing::Message() << disc << " title " << title);
    const std::vector<test::DvdreadTitle> titles = test::ReadTitlesWithLibdvdread(disc);
    ASSERT_GE(titles.size(), static_cast<size_t>(title));
    const test::DvdreadTitle& source = titles[title - 1];
    const std::string root = dir_.File("out" + std::to_string(++runs_));
    const cli::test::CliRun run =
        cli::test::RunWith({"author", "--out", root + "/VIDEO_TS", "--yes", "--title", "--vtsi",
                            disc + "/VIDEO_TS/VTS_01_0.IFO", "--vtsi-title", std::to_string(title), "--aspect", "4:3"});
    ASSERT_EQ(run.status, cli::kExitOk) << run.err;

    // The source title's sectors as it plays them, and where its chapters start among them.
    std::vector<uint8_t> sourceVob;  // the title set's VOB files as one stream
    for (int f = 1;; ++f) {
      const std::string bytes = disc_test::Bytes(disc + "/VIDEO_TS/VTS_01_" + std::to_string(f) + ".VOB");
      if (bytes.empty()) break;
      sourceVob.insert(sourceVob.end(), bytes.begin(), bytes.end());
    }
    ASSERT_FALSE(sourceVob.empty());
    std::vector<uint8_t> played;
    std::vector<size_t> chapterStarts;
    bool inFileOrder = true;
    std::vector<int32_t> chaptersLeft = source.chapterSectors;
    for (size_t c = 0; c < source.cells.size(); ++c) {
      const auto& cell = source.cells[c];
      if (c > 0 && cell.first != source.cells[c - 1].last + 1) inFileOrder = false;
      // A part names its cell by sector; a repeated cell starts the part only where it plays first.
      const auto part = std::find(chaptersLeft.begin(), chaptersLeft.end(), cell.first);
      if (part != chaptersLeft.end()) {
        chapterStarts.push_back(played.size() / kDiscSector);
        chaptersLeft.erase(part);
      }
      played.insert(played.end(), sourceVob.begin() + static_cast<long>(size_t(cell.first) * kDiscSector),
                    sourceVob.begin() + static_cast<long>(size_t(cell.last + 1) * kDiscSector));
    }
    EXPECT_EQ(run.err.find(kOrderMessage) != std::string::npos, !inFileOrder) << run.err;

    Disc out(root);
    const std::vector<uint8_t> written = ReadTitleVobs(out, 1);
    ASSERT_EQ(written.size(), played.size());
    size_t navs = 0;
    for (size_t s = 0; s < written.size() / kDiscSector; ++s) {
      const uint8_t* a = written.data() + s * kDiscSector;
      const uint8_t* b = played.data() + s * kDiscSector;
      ASSERT_EQ(IsNavPack(a), IsNavPack(b)) << "sector " << s;
      if (IsNavPack(a)) {
        ++navs;
        continue;
      }
      ASSERT_EQ(std::memcmp(a, b, kDiscSector), 0) << "sector " << s;
    }
    EXPECT_GT(navs, 0u);

    ifo_handle_t* ifo = out.Ifo(1);
    ASSERT_NE(ifo, nullptr);
    ASSERT_EQ(ifo->vts_ptt_srpt->nr_of_srpts, 1);
    const ttu_t& parts = ifo->vts_ptt_srpt->title[0];
    std::vector<size_t> written_starts;
    for (int k = 0; k < parts.nr_of_ptts; ++k) {
      const pgc_t* pgc = ifo->vts_pgcit->pgci_srp[parts.ptt[k].pgcn - 1].pgc;
      written_starts.push_back(pgc->cell_playback[pgc->program_map[parts.ptt[k].pgn - 1] - 1].first_sector);
    }
    EXPECT_EQ(written_starts, chapterStarts);
    disc_test::ExpectNavStructure(out, 1, false);
    const disc_test::Playback play = disc_test::Play(root, 4000);
    EXPECT_EQ(play.error, "");
    EXPECT_EQ(play.titles, std::vector<int>{1});
  }

  TempDir dir_{"chosen_title"};
  int runs_ = 0;
};

TEST_F(ChosenTitleDisc, EveryTitlePlaysWhatTheSourceTitlePlayed) {
  for (const test::NamedTitleSet& set : test::TitleSetPlans()) {
    const std::string disc = dir_.File(set.name);
    ASSERT_TRUE(test::MakeTitleSet(TestData("dvd43"), disc, set.plan, set.splits));
    for (size_t t = 1; t <= set.plan.titles.size(); ++t) AuthorAndCompare(disc, static_cast<int>(t));
  }
  for (int t : {1, 2}) AuthorAndCompare(TestData("twovobs"), t);
  const std::string many = dir_.File("many");
  ASSERT_TRUE(test::MakeTitleSet(TestData("dvd43"), many, test::NinetyNineTitles()));
  for (int t : {1, 99}) AuthorAndCompare(many, t);
}

}  // namespace
}  // namespace nemra
