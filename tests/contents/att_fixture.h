// VTSI files for the title attribute tests: the two fixture discs and crafted files whose
// streams and program chains a test chooses, and a session with a folder to write them into.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/path_select_dialogs.h"
#include "format/byte_order.h"
#include "format/pgc.h"
#include "format/vtsi.h"
#include "support/test_paths.h"
#include "support/vtsi_builder.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra::test {

inline std::string Dvd43Ifo() { return TestData("dvd43/VIDEO_TS/VTS_01_0.IFO"); }
inline std::string Dvd169Ifo() { return TestData("dvd169/VIDEO_TS/VTS_01_0.IFO"); }

struct CraftedStreams {
  int chains = 1;
  int audio = 2;  // entries written and the count byte, unless audioCount is set
  int subp = 1;
  int audioCount = -1;  // the count byte when it should differ from the entries
  int subpCount = -1;
  bool wide = false;
};

// Audio entry i: AC-3 2 ch, language "a" + ('a' + i); sub-picture entry j: language "s" +
// ('a' + j). Chain n: audio control i = 80+i n, sub-picture control j = 80+j n 00 00, colour
// entry k = 00 n k 00, still time n, so every chain's bytes differ.
inline std::vector<uint8_t> CraftedVtsi(const CraftedStreams& s, VtsiLayout* layout = nullptr) {
  VtsiLayout l;
  std::vector<uint8_t> d = BuildVtsi(std::vector<ChainPlan>(static_cast<size_t>(s.chains)), 1, &l);
  d[kVtsiVtsVAtr] = s.wide ? 0x4C : 0x40;
  d[kVtsiVtsAstNs] = static_cast<uint8_t>(s.audioCount >= 0 ? s.audioCount : s.audio);
  for (int i = 0; i < s.audio; ++i) {
    uint8_t* a = d.data() + kVtsiVtsAstAtrt + static_cast<size_t>(i) * kAudioAttrSize;
    a[0] = 0x04;
    a[1] = 0x01;
    a[2] = 'a';
    a[3] = static_cast<uint8_t>('a' + i);
  }
  d[kVtsiVtsSpstNs] = static_cast<uint8_t>(s.subpCount >= 0 ? s.subpCount : s.subp);
  for (int j = 0; j < s.subp; ++j) {
    uint8_t* p = d.data() + kVtsiVtsSpstAtrt + static_cast<size_t>(j) * kSubpAttrSize;
    p[2] = 's';
    p[3] = static_cast<uint8_t>('a' + j);
  }
  for (size_t n = 0; n < l.chains.size(); ++n) {
    uint8_t* pgc = d.data() + l.chains[n];
    const auto tag = static_cast<uint8_t>(n + 1);
    for (size_t i = 0; i < 8; ++i) {
      pgc[kPgcAstCtl + i * kPgcAstCtlSize] = static_cast<uint8_t>(0x80 + i);
      pgc[kPgcAstCtl + i * kPgcAstCtlSize + 1] = tag;
    }
    for (size_t j = 0; j < 32; ++j) {
      pgc[kPgcSpstCtl + j * kPgcSpstCtlSize] = static_cast<uint8_t>(0x80 + j);
      pgc[kPgcSpstCtl + j * kPgcSpstCtlSize + 1] = tag;
    }
    pgc[kPgcStillTime] = tag;
    for (size_t k = 0; k < 16; ++k) {
      pgc[kPgcColourTable + 4 * k + 1] = tag;
      pgc[kPgcColourTable + 4 * k + 2] = static_cast<uint8_t>(k);
    }
  }
  if (layout) *layout = l;
  return d;
}

struct AttFixture {
  Session session;
  ui::HeadlessHost host;
  app::DialogPathChooser chooser{host};
  TempDir dir{"att"};

  AttFixture() { SetWorkspaceDefaults(session); }

  // Writes bytes as dir/VTS_01_0.IFO (or `name`) and returns the path.
  std::string Write(const std::vector<uint8_t>& bytes, const std::string& name = "VTS_01_0.IFO") {
    const std::string path = dir.File(name);
    EXPECT_TRUE(WriteBytes(path, bytes));
    return path;
  }

  std::vector<uint8_t> ContentsBytes() const {
    const auto* p = reinterpret_cast<const uint8_t*>(&session.contents());
    return std::vector<uint8_t>(p, p + sizeof(ContentsTables));
  }
};

}  // namespace nemra::test
