// Shared by the project and time list command tests: running nemra-cli in process, synthetic
// input streams and reading back what a command wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_run.h"
#include "persist/project_file.h"
#include "platform/text_file.h"
#include "support/stream_builder.h"

namespace nemra::cli::test {

// A program stream of `vobus` VOBUs 0.5 s apart, one cell; false when it cannot be written.
inline bool WriteStream(const std::string& path, int vobus) {
  StreamBuilder b;
  b.AppendVobus(vobus, {});
  return b.WriteTo(path);
}

// A project file read back; the block is zeroed when the read failed.
struct ReadBack {
  WorkspaceFileResult result = WorkspaceFileResult::kCannotOpen;
  std::unique_ptr<ProjectBlock> prj = std::make_unique<ProjectBlock>();
  TimeListLines lines;
  const ContentsTables& contents() const { return prj->contents; }
};

inline ReadBack ReadProject(const std::string& path) {
  ReadBack back;
  back.result = ReadProjectFile(path, *back.prj, back.lines);
  return back;
}

// The title-relative chapter starts of title t.
inline std::vector<int> TitleChapters(const ContentsTables& dc, int t) {
  return std::vector<int>(dc.DC_ChapterIdxTbl[t], dc.DC_ChapterIdxTbl[t] + dc.DC_ChapterNum[t]);
}

}  // namespace nemra::cli::test
