// Shared set-up of the loader tests: a session with files to load and a scripted host.
#pragma once

#include <string>
#include <vector>

#include "input/loader.h"
#include "support/stream_builder.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra {

struct LoadFixture {
  Session session;
  ui::HeadlessHost host;

  LoadFixture() { SetWorkspaceDefaults(session); }

  void SetFiles(const std::vector<std::string>& paths) {
    TimeListBlock& tl = session.timeList();
    tl.TL_FileNum = static_cast<int32_t>(paths.size());
    for (size_t j = 0; j < paths.size(); ++j) SetFieldText(tl.TL_FName[j], paths[j]);
  }
  LoadResult Run(const std::vector<std::string>& paths, bool fast) {
    SetFiles(paths);
    session.timeList().TL_FastRead = fast ? 1 : 0;
    return LoadInput(session, host);
  }
  bool Load(const std::vector<std::string>& paths, bool fast) { return Run(paths, fast) == LoadResult::kLoaded; }
  std::string Line(size_t i) const { return std::string(session.lines.Item(i)); }
  // The two mark characters of every line, e.g. ">*", "  ", "X".
  std::vector<std::string> Marks() const {
    std::vector<std::string> marks;
    for (size_t i = 0; i < session.lines.Count(); ++i) marks.push_back(Line(i).substr(1, 2));
    return marks;
  }
};

}  // namespace nemra
