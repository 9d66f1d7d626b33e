// The interleave and thinning filters of the title VOB writer on synthetic streams.
#include <algorithm>

#include "authoring/authoring_state.h"
#include "authoring/title_vob_writer_fixture.h"
#include "contents/vtsi_attributes.h"
#include "format/nav_pack.h"
#include "format/time_code.h"

namespace nemra::test {
namespace {

constexpr uint8_t kIlvStart = 0x30;  // interleaved unit, unit start
constexpr uint8_t kIlvInside = 0x10;

TEST_F(TitleVobWriterTest, InterleavedUnitsOfOtherAnglesAreDroppedWithTheirChapterMarks) {
  // Angles A and B alternate from VOBU 1: A1 = 1-2, B1 = 3-4, A2 = 5, B2 = 6; VOBU 7 is plain
  // again and its clock jumps by 10 s.
  struct Vobu {
    uint8_t category;
    uint32_t scr;
  };
  const std::vector<Vobu> plan = {{0, 0},
                                  {kIlvStart, 45000},
                                  {kIlvInside, 90000},
                                  {kIlvStart, 45000},
                                  {kIlvInside, 90000},
                                  {kIlvStart, 135000},
                                  {kIlvStart, 135000},
                                  {0, 1080000}};
  StreamBuilder b;
  VobuPlan vp;
  vp.adjust = [&plan](int v, NavFields& n) {
    n.smlCategoryHigh = plan[static_cast<size_t>(v)].category;
    n.scr = plan[static_cast<size_t>(v)].scr;
  };
  b.AppendVobus(static_cast<int>(plan.size()), vp);
  AddStream(b);
  s.project().IlvFound = 1;
  SetChapters({0, 5});
  ASSERT_EQ(Author(), VobWriteResult::kOk);

  // Kept: VOBUs 0, 1, 2, 5, 7, four sectors each.
  const std::vector<uint8_t> out = Output();
  ASSERT_EQ(Sectors(out), 20u);
  const std::vector<size_t> keptSources = {0, 1, 2, 5, 7};
  for (size_t v = 0; v < keptSources.size(); ++v) {
    SCOPED_TRACE("output VOBU " + std::to_string(v));
    const size_t src = keptSources[v] * 4;
    EXPECT_EQ(PackScr(At(out, v * 4)), PackScr(b.sector(src)));
    EXPECT_EQ(std::memcmp(At(out, v * 4 + 1), b.sector(src + 1), 3 * 2048), 0);
    const NavRead n = ReadNav(At(out, v * 4));
    EXPECT_EQ(n.dsi.dsi_gi.nv_pck_lbn, v * 4);
    EXPECT_EQ(At(out, v * 4)[kDsiSmlPbi], 0);  // the seamless fields are cleared
  }
  EXPECT_EQ(AuthoringStateOf(s).VobuCount, 5);
  EXPECT_EQ(AuthoringStateOf(s).PackTotal, packTotalBefore - 12);
  EXPECT_EQ(AuthoringStateOf(s).PackDone, AuthoringStateOf(s).PackTotal);
  // The chapter of source VOBU 5 moved to output VOBU 3; VOBU 7, the first kept after a
  // dropped unit, acts on its clock jump.
  EXPECT_EQ(std::vector<int>(AuthoringStateOf(s).ChapterMap, AuthoringStateOf(s).ChapterMap + 6),
            (std::vector<int>{1, 0, 0, 3, 2, 0}));
  EXPECT_EQ(StartIndexes(), (std::vector<int32_t>{0, 12, 16}));
  EXPECT_EQ(ChapterFlags(), (std::vector<int32_t>{1, 1, 0}));
  EXPECT_EQ(TimeResets(), (std::vector<int32_t>{1, 0, 2}));
}

// VOBUs of NAV, video, audio 0x80, audio 0x81, sub-picture 0x20, sub-picture 0x21, video, with
// reference end addresses 2, 4 and 6 and SYNCI filled.
StreamBuilder ThinningStream(int vobus) {
  StreamBuilder b;
  for (int i = 0; i < vobus; ++i) {
    NavFields nav;
    nav.scr = static_cast<uint32_t>(i) * 45000u;
    nav.vobuEa = 6;
    const TimeCode tc = FrameCountToTimeCode(i * 15, TvSystem::k525_60);
    std::memcpy(nav.cellElapsed, tc.data(), 4);
    const size_t sec = b.AppendNavPack(nav);
    PutBE32(b.sector(sec) + 0x39, nav.scr);  // VOBU_S_PTM, E_PTM: 15 frames each
    PutBE32(b.sector(sec) + 0x3D, nav.scr + 45000u);
    PutBE32(b.sector(sec) + kDsiVobu1stRefEa, 2);
    PutBE32(b.sector(sec) + kDsiVobu2ndRefEa, 4);
    PutBE32(b.sector(sec) + kDsiVobu3rdRefEa, 6);
    std::memset(b.sector(sec) + kDsiSynci, 0xCC, kDsiSynciLen);
    b.AppendVideoPack(nav.scr + 100);
    b.AppendAudioPack(nav.scr + 200, 0x80);
    b.AppendAudioPack(nav.scr + 300, 0x81);
    b.AppendSubpicturePack(nav.scr + 400, 0x20);
    b.AppendSubpicturePack(nav.scr + 500, 0x21);
    b.AppendVideoPack(nav.scr + 600);
  }
  return b;
}

uint8_t SubstreamOf(const uint8_t* pack) { return GetBE32(pack + 14) == 0x000001BD ? pack[0x17 + pack[0x16]] : 0; }

TEST_F(TitleVobWriterTest, ThinningDropsUnwantedStreamsAndKeepsTheVobuAddressesConsistent) {
  // A short title in one buffer, and one long enough to hold a VOBU back across buffers.
  for (int vobus : {3, 1300}) {
    SCOPED_TRACE(std::to_string(vobus) + " VOBUs");
    TempDir sub("title_vob_thin");
    AuthoringStateOf(s).OutDir = sub.path() + "/";
    s.contents().DC_ListNum[0] = 0;
    AddStream(ThinningStream(vobus), "thin.vob");
    ContentsTables& dc = s.contents();
    dc.DC_VtsiEnable[0] = 1;
    uint8_t* img = dc.DC_AtrImage[0];
    img[0x103] = 2;  // audio streams, controls from byte 512
    img[512] = 0x80;
    img[514] = 0x81;
    img[0x155] = 2;  // sub-picture streams, controls from byte 528
    const uint8_t subp[8] = {0x80, 0x00, 0x00, 0x00, 0x81, 0x01, 0x01, 0x01};
    std::memcpy(img + 528, subp, sizeof subp);
    dc.DC_A_Use[0][1] = 0;
    dc.DC_C_Use[0][1] = 0;
    ASSERT_EQ(Author(), VobWriteResult::kOk);

    const std::vector<uint8_t> out = Output();
    ASSERT_EQ(Sectors(out), static_cast<size_t>(vobus) * 5);
    const std::vector<size_t> navs = NavSectors(out);
    ASSERT_EQ(navs.size(), static_cast<size_t>(vobus));
    for (size_t v = 0; v < navs.size(); ++v) {
      SCOPED_TRACE("VOBU " + std::to_string(v));
      const uint8_t* nav = At(out, navs[v]);
      const NavRead n = ReadNav(nav);
      ASSERT_EQ(navs[v], v * 5);
      EXPECT_EQ(n.dsi.dsi_gi.nv_pck_lbn, navs[v]);
      EXPECT_EQ(n.dsi.dsi_gi.vobu_ea, 4u);
      // Drops at 3 and 5 sectors after the NAV pack: the references that reach past them shrink.
      EXPECT_EQ(n.dsi.dsi_gi.vobu_1stref_ea, 2u);
      EXPECT_EQ(n.dsi.dsi_gi.vobu_2ndref_ea, 3u);
      EXPECT_EQ(n.dsi.dsi_gi.vobu_3rdref_ea, 4u);
      EXPECT_TRUE(std::all_of(nav + kDsiSynci, nav + kDsiSynci + kDsiSynciLen, [](uint8_t x) { return x == 0; }));
      EXPECT_EQ(Frames(n.dsi.dsi_gi.c_eltm), static_cast<int>(v) * 15);
      ASSERT_EQ(SubstreamOf(At(out, navs[v] + 2)), 0x80);
      ASSERT_EQ(SubstreamOf(At(out, navs[v] + 3)), 0x20);
      ASSERT_EQ(GetBE32(At(out, navs[v] + 4) + 14), 0x000001E0u);
    }
    const AuthoringState& au = AuthoringStateOf(s);
    EXPECT_EQ(au.PackTotal, packTotalBefore - 2 * vobus);
    EXPECT_EQ(au.PackDone, au.PackTotal);
    EXPECT_EQ(au.OutSector, vobus * 5);
    EXPECT_EQ(s.programTable().TotalSize[0], static_cast<double>(out.size()));
    EXPECT_EQ(au.AudioKeep[0][0] + au.AudioKeep[0][1], 1);
    EXPECT_EQ(au.SubpKeep[0] + au.SubpKeep[1], 1);
  }
}

TEST_F(TitleVobWriterTest, DamagedNavPacksThroughBothFiltersStayWithinTheBuffer) {
  // NAV packs, PES headers and counts filled with random bytes, every filter on.
  StreamBuilder b = ThinningStream(40);
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (size_t sec = 0; sec < b.SectorCount(); ++sec) {
    uint8_t* p = b.sector(sec);
    const size_t from = IsNavPack(p) ? 0x2D : 0x16;
    for (size_t i = from; i < 2048; ++i) p[i] = static_cast<uint8_t>(next() >> 24);
    if (sec % 7 == 3) p[0] = 0xFF;  // and some damaged packs
  }
  AddStream(b);
  s.project().IlvFound = 1;
  s.contents().DC_VtsiEnable[0] = 1;
  s.contents().DC_AtrImage[0][0x103] = 0xFF;  // counts beyond the tables
  s.contents().DC_AtrImage[0][0x155] = 0xFF;
  s.contents().DC_A_Use[0][0] = 0;
  s.contents().DC_BrokenLink = 1;
  SetChapters({0, 3, 9, 500000});
  host.defaultAnswer = ui::MsgAnswer::Yes;
  ASSERT_EQ(Author(), VobWriteResult::kOk);
  EXPECT_GT(s.BadPackNum, 0);
  EXPECT_EQ(Sectors(Output()), static_cast<size_t>(AuthoringStateOf(s).OutSector));
  EXPECT_LE(AuthoringStateOf(s).OutSector, packTotalBefore);
}

// dvd169 with its second audio stream thinned out, the attributes taken from its own VTSI.
TEST_F(TitleVobWriterTest, Dvd169WithoutItsSecondAudioStreamKeepsEveryAddressPointingAtItsPack) {
  VtsiImage image;
  ASSERT_EQ(ReadVtsiImage(s, TestData("dvd169/VIDEO_TS/VTS_01_0.IFO"), image), VtsiAttrRead::kOk);
  ASSERT_TRUE(ChainReadable(image, 1));
  TakeAttributeImage(image, 1, s.contents().DC_AtrImage[0]);
  s.contents().DC_VtsiEnable[0] = 1;
  s.contents().DC_A_Use[0][1] = 0;
  const std::string vob = TestData("dvd169/VIDEO_TS/VTS_01_1.VOB");
  const std::vector<uint8_t> in = ReadWholeFile(vob);
  ASSERT_EQ(Sectors(in), 370u);
  AddSegment(vob, -1, 370);
  ASSERT_EQ(Author(), VobWriteResult::kOk);

  // Where each kept source sector went.
  std::vector<long> moved(Sectors(in), -1);
  size_t kept = 0;
  for (size_t i = 0; i < Sectors(in); ++i) {
    if (!(GetBE32(At(in, i) + 14) == 0x000001BD && SubstreamOf(At(in, i)) == 0x81))
      moved[i] = static_cast<long>(kept++);
  }
  ASSERT_EQ(kept, 370u - 24u);
  const std::vector<uint8_t> out = Output();
  ASSERT_EQ(Sectors(out), kept);
  EXPECT_EQ(AuthoringStateOf(s).PackTotal, static_cast<int32_t>(kept));

  const std::vector<size_t> srcNavs = NavSectors(in);
  const std::vector<size_t> outNavs = NavSectors(out);
  ASSERT_EQ(outNavs.size(), srcNavs.size());
  for (size_t v = 0; v < srcNavs.size(); ++v) {
    SCOPED_TRACE("VOBU " + std::to_string(v));
    const NavRead src = ReadNav(At(in, srcNavs[v]));
    const NavRead dst = ReadNav(At(out, outNavs[v]));
    ASSERT_EQ(static_cast<long>(outNavs[v]), moved[srcNavs[v]]);
    EXPECT_EQ(dst.dsi.dsi_gi.nv_pck_lbn, outNavs[v]);
    const size_t next = v + 1 < outNavs.size() ? outNavs[v + 1] : Sectors(out);
    EXPECT_EQ(outNavs[v] + dst.dsi.dsi_gi.vobu_ea + 1, next);
    // Each reference end address still names the same (video) pack as in the source.
    const uint32_t srcRefs[3] = {src.dsi.dsi_gi.vobu_1stref_ea, src.dsi.dsi_gi.vobu_2ndref_ea,
                                 src.dsi.dsi_gi.vobu_3rdref_ea};
    const uint32_t dstRefs[3] = {dst.dsi.dsi_gi.vobu_1stref_ea, dst.dsi.dsi_gi.vobu_2ndref_ea,
                                 dst.dsi.dsi_gi.vobu_3rdref_ea};
    for (int r = 0; r < 3; ++r) {
      if (srcRefs[r] == 0) continue;
      const size_t srcPack = srcNavs[v] + srcRefs[r];
      ASSERT_LT(srcPack, Sectors(in));
      ASSERT_GE(moved[srcPack], 0) << "reference " << r << " ends on a dropped pack";
      EXPECT_EQ(outNavs[v] + dstRefs[r], static_cast<size_t>(moved[srcPack])) << "reference " << r;
    }
    const uint8_t* nav = At(out, outNavs[v]);
    EXPECT_TRUE(std::all_of(nav + kDsiSynci, nav + kDsiSynci + kDsiSynciLen, [](uint8_t x) { return x == 0; }));
  }
  for (size_t i = 0; i < Sectors(in); ++i) {
    if (moved[i] >= 0 && !IsNavPack(At(in, i))) {
      ASSERT_EQ(std::memcmp(At(in, i), At(out, static_cast<size_t>(moved[i])), 2048), 0) << i;
    }
  }
}

}  // namespace
}  // namespace nemra::test
