/*
 * Checks the starting state of a Session, the values SetWorkspaceDefaults puts into it, and the
 * limits of fixed-size path fields.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra {
namespace {

TEST(Session, StartsZeroedAndDefaultsFillEveryTitleSlot) {
  Session s;
  // Looks at the raw bytes, so a member missed by the zeroing shows up too. It has to run before
  // the defaults are set.
  const auto* image = reinterpret_cast<const uint8_t*>(&s.project());
  EXPECT_TRUE(std::all_of(image, image + sizeof(ProjectBlock), [](uint8_t b) { return b == 0; }));

  SetWorkspaceDefaults(s);
  EXPECT_EQ(s.timeList().TL_FastRead, 1);
  EXPECT_EQ(s.project().ChapterInterval, 180);
  const ContentsTables& dc = s.contents();
  // Samples slots far apart: defaults written to slot 0 alone would fail at 57 and 99.
  for (int t : {0, 57, 99}) {
    EXPECT_EQ(dc.DC_Resolution[t], 2);
    EXPECT_EQ(dc.DC_AudioData[t][0], 0x90);
    EXPECT_EQ(dc.DC_AudioData[t][1], 0x10);
    EXPECT_EQ(dc.DC_AudioData[t][2], 0x10);
    EXPECT_EQ(dc.DC_PrgChainNo[t], 1);
    EXPECT_EQ(dc.DC_FreeOp[t], 1);
    EXPECT_EQ(dc.DC_VobuPointer[t], 1);
    EXPECT_EQ(dc.DC_VobCellId[t], 4);
    EXPECT_EQ(dc.DC_A_Use[t][7], 1);
    EXPECT_EQ(dc.DC_C_Use[t][31], 1);
    EXPECT_EQ(dc.DC_Aspect[t], 0);
  }
  EXPECT_EQ(dc.DC_FirstPlayPgc, 1);
  EXPECT_EQ(dc.DC_VtsAtr, 1);
  EXPECT_EQ(dc.DC_Region, 0);
  const MenuImportState& mi = s.project().menuImport;
  EXPECT_EQ(mi.MI_FollowMain, 1);
  EXPECT_EQ(mi.MI_Overwrite, 1);
  EXPECT_EQ(mi.MI_Mode, 0);
  EXPECT_EQ(mi.MI_CmdCount[1], 0);
}

TEST(PathField, RefusesTextThatDoesNotFitInsteadOfCutting) {
  PathField field = "old";
  // The field holds 260 bytes including the NUL, so 259 characters are the most it takes. A
  // refused text leaves the old one in place.
  EXPECT_FALSE(SetFieldText(field, std::string(260, 'a')));
  EXPECT_EQ(FieldText(field), "old");
  EXPECT_TRUE(SetFieldText(field, std::string(259, 'b')));
  EXPECT_EQ(FieldText(field).size(), 259u);
  std::memset(field, 'c', sizeof field);  // no NUL at all, as a damaged file may hold
  // Reading must stop at the end of the array when no NUL is found.
  EXPECT_EQ(FieldText(field).size(), 260u);
}

}  // namespace
}  // namespace nemra
