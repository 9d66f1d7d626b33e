// Shared set-up of the range playback tests: synthetic input files loaded into the time list,
// the two lists of the main window, a program folder of its own and a scripted host.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window_ids.h"
#include "input/loader.h"
#include "platform/text_file.h"
#include "support/stream_builder.h"
#include "ui/dialog.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::test {

inline constexpr char kStubPlayer[] = "/opt/player/bin/play";
inline constexpr int32_t kPlayTime10s = 10;  // play-time index of "10": 20 VOBUs

struct PlaybackFixture {
  Session session;
  ui::HeadlessHost host;
  TempDir dir{"playback"};
  ui::Control input{.id = app::kIdTimeList, .kind = ui::ControlKind::ListBox, .multiSelect = true};
  ui::Control contents{.id = app::kIdContents, .kind = ui::ControlKind::ListBox};
  std::vector<std::string> paths;
  std::vector<StreamBuilder> streams;
  std::vector<std::vector<size_t>> navs;  // NAV pack sectors per file

  PlaybackFixture() {
    SetWorkspaceDefaults(session);
    session.programDir = dir.path() + "/";
    SetFieldText(session.settings().ST_Player, kStubPlayer);
    session.settings().ST_PlayTime = kPlayTime10s;
    input.source = &session.lines;
  }

  // Writes one file per entry, of that many VOBUs with `packs` packs after each NAV pack.
  void WriteFiles(const std::vector<int>& vobusPerFile, uint32_t packs = 1) {
    for (size_t f = 0; f < vobusPerFile.size(); ++f) {
      StreamBuilder b;
      VobuPlan plan;
      plan.packsPerVobu = packs;
      plan.firstScr = static_cast<uint32_t>(f) * 10000000u;
      navs.push_back(b.AppendVobus(vobusPerFile[f], plan));
      paths.push_back(dir.File("in" + std::to_string(f + 1) + ".vob"));
      ASSERT_TRUE(b.WriteTo(paths.back()));
      streams.push_back(std::move(b));
    }
  }

  // Writes the files and loads them as the load command does.
  void Load(const std::vector<int>& vobusPerFile, uint32_t packs = 1) {
    WriteFiles(vobusPerFile, packs);
    TimeListBlock& tl = session.timeList();
    tl.TL_FileNum = static_cast<int32_t>(paths.size());
    for (size_t j = 0; j < paths.size(); ++j) ASSERT_TRUE(SetFieldText(tl.TL_FName[j], paths[j]));
    tl.TL_FastRead = 1;
    ASSERT_EQ(LoadInput(session, host), LoadResult::kLoaded);
    host.messages.clear();
    host.progressOpened = host.progressClosed = host.progressDraws = host.pumps = 0;
  }

  // Bytes of file f from the NAV pack of VOBU `from` up to the one of VOBU `to` (the end of the
  // file when `to` is past its last VOBU).
  std::string Slice(size_t f, size_t from, size_t to) const {
    const std::vector<uint8_t>& bytes = streams[f].bytes();
    const size_t begin = navs[f][from] * kSectorSize;
    const size_t end = to < navs[f].size() ? navs[f][to] * kSectorSize : bytes.size();
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                       bytes.begin() + static_cast<std::ptrdiff_t>(end));
  }

  std::string InProgramDir(const std::string& name) const { return session.programDir + name; }
  std::string Read(const std::string& path) const { return ReadWholeFile(path, size_t{1} << 26).value_or("<missing>"); }

  void Select(int first, int last) {
    input.selected.clear();
    for (int i = first; i <= last; ++i) input.selected.push_back(i);
    input.selection = last;
  }
};

}  // namespace nemra::test
