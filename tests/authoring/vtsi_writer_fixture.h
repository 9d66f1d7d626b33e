// A small title for the VTSI writer's tests: three cells, two chapters, the VOBU and time map
// tables the VOB writer would leave, and libdvdread reading what was written.
#pragma once

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "authoring/vtsi_writer.h"
#include "format/time_code.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra::test {

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  const auto text = ReadWholeFile(path, 8 << 20);
  return text ? std::vector<uint8_t>(text->begin(), text->end()) : std::vector<uint8_t>();
}

inline bool CopyFileTo(const std::string& from, const std::string& to) {
  const auto text = ReadWholeFile(from, 1 << 20);
  return text && WriteWholeFile(to, *text);
}

struct CellRow {
  int32_t start, lastVobu, packEnd;
  uint8_t timeCode[4];
  int32_t timeReset, chapter;
};

// The cells of the title: sectors as in the 4:3 fixture, a forced cell last.
inline const std::vector<CellRow>& SmallTitleCells() {
  static const std::vector<CellRow> cells = {
      {0, 108, 134, {0x00, 0x00, 0x02, 0xD3}, 0, 1},
      {135, 245, 271, {0x00, 0x00, 0x02, 0xD5}, 0, 0},
      {272, 497, 509, {0x00, 0x00, 0x04, 0xD2}, 2, 1},
  };
  return cells;
}
constexpr int32_t kSmallTitleSectors = 510;

class VtsiWriterFixture : public ::testing::Test {
 protected:
  VtsiWriterFixture() : dir_("vtsi") {
    SetWorkspaceDefaults(s);
    s.contents().DC_TitleNum = 2;  // title 0 is not the last
    FillTitle(0, SmallTitleCells(), kSmallTitleSectors);
    vobus = {0, 26, 54, 81, 108, 135, 163, 191, 218, 245, 272, 300, 326, 351, 375, 398, 419, 440, 460, 479, 497};
    tmap = {81, 191, 0x80000000u | 300, 419};
  }

  void FillTitle(int t, const std::vector<CellRow>& cells, int32_t totalSectors) {
    ProgramTable& prg = s.programTable();
    prg.PrgNum[t] = static_cast<int32_t>(cells.size());
    int32_t chapters = 0, frames = 0;
    for (size_t b = 0; b < cells.size(); ++b) {
      const CellRow& c = cells[b];
      prg.StartIndex[t][b] = c.start;
      prg.EndIndex[t][b] = c.lastVobu;
      prg.PackEndIndex[t][b] = c.packEnd;
      std::memcpy(prg.TimeCode[t][b], c.timeCode, 4);
      prg.PrgTimeReset[t][b] = c.timeReset;
      prg.PrgChapterFlg[t][b] = c.chapter;
      chapters += c.chapter;
      frames += TimeCodeToFrames(c.timeCode);
    }
    prg.StartIndex[t][cells.size()] = totalSectors;
    const TimeCode total = FrameCountToTimeCode(frames, TvSystem::k525_60);
    std::memcpy(prg.TotalTime[t], total.data(), 4);
    prg.ChapterNumNew[t] = chapters;
  }

  VtsiVobTables Vob() const { return {vobus, tmap, 720, 480}; }

  // The output folder, a VIDEO_TS folder holding a video manager so libdvdread opens it.
  std::string Disc() const { return dir_.path(); }
  std::string OutDir() const { return dir_.path() + "/VIDEO_TS/"; }
  void PrepareDisc() {
    ASSERT_TRUE(MakeAllDirectories(OutDir()));
    for (const char* f : {"VIDEO_TS.IFO", "VIDEO_TS.BUP"})
      ASSERT_TRUE(CopyFileTo(TestData(std::string("dvd43/VIDEO_TS/") + f), OutDir() + f));
  }

  VtsiWriteResult Write(int t = 0) { return WriteVtsi(s, t, OutDir(), Vob()); }

  std::vector<uint8_t> Image(int t = 0) {
    std::vector<uint8_t> image;
    EXPECT_EQ(BuildVtsiImage(s.programTable(), s.contents(), t, Vob(), image), VtsiWriteResult::kOk);
    return image;
  }

  Session s;
  std::vector<uint32_t> vobus;
  std::vector<uint32_t> tmap;

 private:
  TempDir dir_;
};

// libdvdread's view of title set `vts` of a folder, with every warning and error it logs while
// reading the title set's IFO.
class DvdreadVts {
 public:
  DvdreadVts(const std::string& disc, int vts) {
    static const dvd_logger_cb logger = {&DvdreadVts::Log};
    dvd_ = DVDOpen2(this, &logger, disc.c_str());
    complaints_.clear();  // opening a folder warns about decryption and devices; the IFO matters
    if (dvd_) ifo_ = ifoOpen(dvd_, vts);
  }
  ~DvdreadVts() {
    if (ifo_) ifoClose(ifo_);
    if (dvd_) DVDClose(dvd_);
  }
  DvdreadVts(const DvdreadVts&) = delete;
  DvdreadVts& operator=(const DvdreadVts&) = delete;

  const ifo_handle_t* ifo() const { return ifo_; }
  const std::vector<std::string>& complaints() const { return complaints_; }

 private:
  static void Log(void* self, dvd_logger_level_t level, const char* fmt, va_list args) {
    if (level != DVD_LOGGER_LEVEL_ERROR && level != DVD_LOGGER_LEVEL_WARN) return;
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, args);
    static_cast<DvdreadVts*>(self)->complaints_.push_back(text);
  }

  dvd_reader_t* dvd_ = nullptr;
  ifo_handle_t* ifo_ = nullptr;
  std::vector<std::string> complaints_;
};

}  // namespace nemra::test
