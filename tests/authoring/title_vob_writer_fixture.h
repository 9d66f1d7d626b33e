// Shared set-up of the title VOB writer tests: a session with one title, segments added from
// files, the per-title driver steps around WriteTitleVob, and the written VOBs read back.
#pragma once

#include <dvdread/nav_read.h>
#include <dvdread/nav_types.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "authoring/authoring_state.h"
#include "authoring/title_vob_writer.h"
#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "platform/fs.h"
#include "support/stream_builder.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra::test {

inline std::vector<uint8_t> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A NAV pack's PCI and DSI as libdvdread decodes them.
struct NavRead {
  pci_t pci;
  dsi_t dsi;
};
inline NavRead ReadNav(const uint8_t* sector) {
  NavRead n;
  std::memset(&n, 0, sizeof n);
  navRead_PCI(&n.pci, const_cast<unsigned char*>(sector + 0x2D));
  navRead_DSI(&n.dsi, const_cast<unsigned char*>(sector + 0x407));
  return n;
}

inline int Frames(const dvd_time_t& t) {
  auto bcd = [](uint8_t v) { return (v >> 4) * 10 + (v & 0x0F); };
  return bcd(t.hour) * 108000 + bcd(t.minute) * 1800 + bcd(t.second) * 30 + bcd(t.frame_u & 0x3F);
}

// Gives the NAV packs of b, in order, VOBU_S_PTM and VOBU_E_PTM: the first VOBU starts at
// `start`, each presents `span` ticks and the next starts where it ended.
inline void SetVobuPtms(StreamBuilder& b, uint32_t start, uint32_t span) {
  for (size_t i = 0; i < b.SectorCount(); ++i) {
    if (!IsNavPack(b.sector(i))) continue;
    PutBE32(b.sector(i) + 0x39, start);
    PutBE32(b.sector(i) + 0x3D, start + span);
    start += span;
  }
}

class TitleVobWriterTest : public ::testing::Test {
 protected:
  TitleVobWriterTest() {
    SetWorkspaceDefaults(s);
    ContentsTables& dc = s.contents();
    dc.DC_TitleNum = 1;
    dc.DC_ChapterNum[0] = 1;
    dc.DC_ChapterIdxTbl[0][0] = 0;
    AuthoringStateOf(s).OutDir = dir.path() + "/";
    s.AskBadPack = 1;
  }

  // Adds a list entry to title 0 and returns its index.
  int AddSegment(const std::string& path, int32_t startVobu, int64_t sectors) {
    ContentsTables& dc = s.contents();
    const int k = dc.DC_ListNum[0]++;
    EXPECT_TRUE(SetFieldText(dc.DC_SrcFName[k], path));
    dc.DC_StartVobu[k] = startVobu;
    dc.DC_TotalSize[k] = static_cast<double>(sectors * 2048);
    return k;
  }
  int AddStream(const StreamBuilder& b, const std::string& name = "src.vob") {
    const std::string path = dir.File(name);
    EXPECT_TRUE(b.WriteTo(path));
    return AddSegment(path, -1, static_cast<int64_t>(b.SectorCount()));
  }
  void SetChapters(const std::vector<int32_t>& vobus) {
    s.contents().DC_ChapterNum[0] = static_cast<int32_t>(vobus.size());
    for (size_t i = 0; i < vobus.size(); ++i) s.contents().DC_ChapterIdxTbl[0][i] = vobus[i];
  }

  // The driver's steps around the writer for title 0.
  VobWriteResult Author() { return Author(host); }
  VobWriteResult Author(ui::Host& writerHost) {
    AuthoringState& au = AuthoringStateOf(s);
    au.PackTotal = 0;
    for (int k = 0; k < s.contents().DC_ListNum[0]; ++k)
      au.PackTotal += static_cast<int32_t>(std::llround(s.contents().DC_TotalSize[k] / 2048));
    au.PackDone = 0;
    au.CurEntry = 0;
    packTotalBefore = au.PackTotal;
    if (!BeginTitleVob(s, 0)) return VobWriteResult::kCannotWriteVob;
    const VobWriteResult r = WriteTitleVob(s, writerHost, 0);
    if (r == VobWriteResult::kOk) {
      EndTitleVob(s, 0);
      FinishTitle(s, 0);
    }
    return r;
  }

  // Every VOB file of title 0, in file order, joined.
  std::vector<uint8_t> Output() {
    std::vector<uint8_t> all;
    for (int f = 1; f <= 9; ++f) {
      const std::string path = TitleVobPath(AuthoringStateOf(s), 0, f);
      if (!FileExists(path)) break;
      const std::vector<uint8_t> part = ReadWholeFile(path);
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }
  static size_t Sectors(const std::vector<uint8_t>& v) { return v.size() / 2048; }
  static const uint8_t* At(const std::vector<uint8_t>& v, size_t sector) { return v.data() + sector * 2048; }
  static std::vector<size_t> NavSectors(const std::vector<uint8_t>& v) {
    std::vector<size_t> navs;
    for (size_t i = 0; i < Sectors(v); ++i)
      if (IsNavPack(At(v, i))) navs.push_back(i);
    return navs;
  }
  std::vector<int32_t> StartIndexes() {
    const ProgramTable& p = s.programTable();
    return std::vector<int32_t>(p.StartIndex[0], p.StartIndex[0] + p.PrgNum[0]);
  }
  std::vector<int32_t> TimeResets() {
    const ProgramTable& p = s.programTable();
    return std::vector<int32_t>(p.PrgTimeReset[0], p.PrgTimeReset[0] + p.PrgNum[0]);
  }
  std::vector<int32_t> ChapterFlags() {
    const ProgramTable& p = s.programTable();
    return std::vector<int32_t>(p.PrgChapterFlg[0], p.PrgChapterFlg[0] + p.PrgNum[0]);
  }

  Session s;
  ui::HeadlessHost host;
  TempDir dir{"title_vob"};
  int32_t packTotalBefore = 0;
};

}  // namespace nemra::test
