// Loading a title set made by dvdauthor, checked against what libdvdread reads from its IFO.
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <gtest/gtest.h>

#include <set>

#include "input/loader_support.h"

namespace nemra {
namespace {

// Cell and chapter (program) start sectors of the title set's first program chain.
struct ChainStarts {
  std::vector<int32_t> cells;
  std::vector<int32_t> chapters;
  std::vector<uint8_t> cellIsChapter;  // per cell
};

// Gives three empty lists when the disc or the IFO of title set 1 cannot be opened, so the tests
// check the lists before relying on them. cells and cellIsChapter grow together; chapters holds
// the subset of cells that start a program.
ChainStarts ReadChainStarts(const std::string& disc) {
  ChainStarts starts;
  dvd_reader_t* dvd = DVDOpen(disc.c_str());
  if (!dvd) return starts;
  ifo_handle_t* vts = ifoOpen(dvd, 1);
  if (vts && vts->vts_pgcit && vts->vts_pgcit->nr_of_pgci_srp > 0) {
    const pgc_t* pgc = vts->vts_pgcit->pgci_srp[0].pgc;
    std::set<int> programCells;
    // program_map names the first cell of each program and counts cells from 1, hence the c + 1
    // below.
    for (int p = 0; p < pgc->nr_of_programs; ++p) programCells.insert(pgc->program_map[p]);
    for (int c = 0; c < pgc->nr_of_cells; ++c) {
      const int32_t sector = static_cast<int32_t>(pgc->cell_playback[c].first_sector);
      starts.cells.push_back(sector);
      const bool chapter = programCells.count(c + 1) != 0;
      starts.cellIsChapter.push_back(chapter ? 1 : 0);
      if (chapter) starts.chapters.push_back(sector);
    }
  }
  // The IFO handle was opened through the reader, so it is closed first.
  if (vts) ifoClose(vts);
  DVDClose(dvd);
  return starts;
}

// Sectors counted over the loaded files, as the VTSI counts them.
std::vector<int32_t> SectorsWithMark(const LoadFixture& f, size_t position, char mark) {
  const TimeListBlock& tl = f.session.timeList();
  // Running sum of the file sizes in sectors. Files of 4 and 6 sectors give 0, 4, 10, so a VOBU at
  // sector 2 of the second file is sector 6 overall.
  std::vector<int64_t> fileStart(static_cast<size_t>(tl.TL_FileNum) + 1, 0);
  for (int j = 0; j < tl.TL_FileNum; ++j)
    fileStart[static_cast<size_t>(j) + 1] =
        fileStart[static_cast<size_t>(j)] + static_cast<int64_t>(tl.TL_FSize[j] / 2048);
  std::vector<int32_t> sectors;
  for (int i = 0; i < tl.TL_VobuNum; ++i)
    if (f.Line(static_cast<size_t>(i))[position] == mark)
      sectors.push_back(static_cast<int32_t>(fileStart[tl.TL_VobuFileNo[i]] + tl.TL_VobuSector[i]));
  return sectors;
}

TEST(LoaderOnDvdauthorTitleSet, PlainLoadMarksEveryCellStartAsChapterAndCell) {
  const ChainStarts starts = ReadChainStarts(TestData("dvd43"));
  ASSERT_GE(starts.cells.size(), 2u);
  ASSERT_LT(starts.chapters.size(), starts.cells.size()) << "the fixture needs cells that start no chapter";
  for (bool fast : {true, false}) {
    LoadFixture f;
    ASSERT_TRUE(f.Load({TestData("dvd43/VIDEO_TS/VTS_01_1.VOB")}, fast));
    EXPECT_EQ(SectorsWithMark(f, 2, '*'), starts.cells);
    EXPECT_EQ(SectorsWithMark(f, 1, '>'), starts.cells);
    // Without VTSI data the loader does not tell chapters from other cells, so > and * appear
    // together or not at all.
    for (int i = 0; i < f.session.timeList().TL_VobuNum; ++i) {
      const std::string marks = f.Line(static_cast<size_t>(i)).substr(1, 2);
      EXPECT_TRUE(marks == ">*" || marks == "  ") << marks;
    }
  }
}

TEST(LoaderOnDvdauthorTitleSet, VtsiModeMarksChaptersOnlyWhereTheVtsiHasThem) {
  const ChainStarts starts = ReadChainStarts(TestData("dvd43"));
  ASSERT_FALSE(starts.chapters.empty());
  for (int byCell : {0, 1}) {
    SCOPED_TRACE(byCell ? "count cells" : "match sectors");
    LoadFixture f;
    TimeListBlock& tl = f.session.timeList();
    // These fields are input to the load and have to be set before it. The test fills them from
    // the IFO: chapter sectors, the first cell's sector and one flag per cell. TL_ChapterByCell
    // chooses between matching sectors (0) and counting cells (1), and both ways must mark the
    // same chapters.
    tl.TL_VtsiRead = 1;
    tl.TL_ChapterByCell = byCell;
    tl.TL_ChapterSectorNum = static_cast<int32_t>(starts.chapters.size());
    std::copy(starts.chapters.begin(), starts.chapters.end(), tl.TL_ChapterSector);
    tl.TL_FirstCellSector = starts.cells[0];
    std::copy(starts.cellIsChapter.begin(), starts.cellIsChapter.end(), tl.TL_CellChapterFlg);
    ASSERT_TRUE(f.Load({TestData("dvd43/VIDEO_TS/VTS_01_1.VOB")}, true));
    EXPECT_EQ(SectorsWithMark(f, 2, '*'), starts.cells);
    EXPECT_EQ(SectorsWithMark(f, 1, '>'), starts.chapters);
  }
}

}  // namespace
}  // namespace nemra
