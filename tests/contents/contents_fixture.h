// A session with a synthetic time list over several input files, the two lists of the main
// window and a program folder of its own, for the DVD Contents and chapter tool tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "app/main_window_ids.h"
#include "support/test_paths.h"
#include "ui/dialog.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/display_text.h"
#include "workspace/session.h"

namespace nemra::test {

// VOBU j of a file lies at sector kFirstSector + kSectorsPerVobu * j; a file of v VOBUs has
// kSectorsPerVobu * v + kTailSectors sectors.
constexpr int kFirstSector = 3;
constexpr int kSectorsPerVobu = 10;
constexpr int kTailSectors = 5;

inline std::string InputPath(int file) { return "/media/dvd/VIDEO_TS/VTS_01_" + std::to_string(file + 1) + ".VOB"; }
inline double FileBytes(int vobus) { return (kSectorsPerVobu * vobus + kTailSectors) * 2048.0; }

struct ContentsFixture {
  Session session;
  ui::HeadlessHost host;
  TempDir dir{"contents"};
  ui::Control input{.id = app::kIdTimeList, .kind = ui::ControlKind::ListBox, .multiSelect = true};
  ui::Control contents{.id = app::kIdContents, .kind = ui::ControlKind::ListBox};

  ContentsFixture() {
    SetWorkspaceDefaults(session);
    session.programDir = dir.path() + "/";
    input.source = &session.lines;
  }

  // Files of the given VOBU counts, VOBUs `stepMs` apart, a cell start at each file's first VOBU.
  void LoadFiles(const std::vector<int>& vobusPerFile, uint32_t stepMs = 500) {
    TimeListBlock& tl = session.timeList();
    session.lines.Clear();
    int n = 0;
    tl.TL_FileNum = static_cast<int32_t>(vobusPerFile.size());
    for (size_t f = 0; f < vobusPerFile.size(); ++f) {
      SetFieldText(tl.TL_FName[f], InputPath(static_cast<int>(f)));
      tl.TL_FSize[f] = FileBytes(vobusPerFile[f]);
      for (int j = 0; j < vobusPerFile[f]; ++j, ++n) {
        tl.TL_VobuSector[n] = kFirstSector + kSectorsPerVobu * j;
        tl.TL_VobuFileNo[n] = static_cast<uint8_t>(f);
        tl.TL_VobuFlg[n] = j == 0 ? kVobuCellStart : 0;
      }
    }
    tl.TL_VobuNum = n;
    tl.TL_VobuSector[n] = kSectorsPerVobu * vobusPerFile.back() + kTailSectors;
    tl.TL_VobuFileNo[n] = static_cast<uint8_t>(vobusPerFile.size());
    tl.TL_StartMark = 0;
    tl.TL_EndMark = n - 1;
    for (int i = 0; i < n; ++i) AppendLine(static_cast<uint32_t>(i) * stepMs);
  }

  // A line for the next VOBU with its flags as they stand.
  void AppendLine(uint32_t ms) {
    const size_t i = session.lines.Count();
    const uint8_t flags = session.timeList().TL_VobuFlg[i];
    session.lines.Append(FormatTimeListLine(flags & kVobuChapterStart ? '>' : ' ', flags & kVobuCellStart ? '*' : ' ',
                                            static_cast<int32_t>(i + 1), ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                                            ms % 1000));
  }

  void SetChapterFlag(int i) {
    session.timeList().TL_VobuFlg[i] |= kVobuChapterStart;
    session.lines.SetChar(static_cast<size_t>(i), 1, '>');
  }

  std::vector<int> ChapterVobus() const {
    std::vector<int> v;
    for (int i = 0; i < session.timeList().TL_VobuNum; ++i) {
      const bool flag = (session.timeList().TL_VobuFlg[i] & kVobuChapterStart) != 0;
      EXPECT_EQ(session.lines.Item(static_cast<size_t>(i))[1], flag ? '>' : ' ') << "line " << i;
      if (flag) v.push_back(i);
    }
    return v;
  }

  std::vector<int32_t> Chapters(int t) const {
    const ContentsTables& dc = session.contents();
    return std::vector<int32_t>(dc.DC_ChapterIdxTbl[t], dc.DC_ChapterIdxTbl[t] + dc.DC_ChapterNum[t]);
  }

  // The whole DVD Contents tables as bytes, to show that a refused edit changed nothing.
  std::vector<unsigned char> ContentsBytes() const {
    std::vector<unsigned char> bytes(sizeof(ContentsTables));
    std::memcpy(bytes.data(), &session.contents(), bytes.size());
    return bytes;
  }
};

}  // namespace nemra::test
