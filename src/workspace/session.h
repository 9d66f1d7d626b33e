// The one session object: every table the system keeps process-wide, created by main and
// passed by reference. Tests create their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/aligned_bytes.h"
#include "workspace/program_table.h"
#include "workspace/project_block.h"
#include "workspace/time_list_lines.h"
#include "workspace/vtsi_title_choice.h"

namespace nemra {

struct AuthoringState;

constexpr size_t kIoBufferSize = 16777216;  // 16 MiB, shared by every file-processing operation

// Texts of the main window's labels that operations update.
struct MainLabels {
  std::string startMark;  // "S:%05d ～"
  std::string endMark;    // "E:%05d"
  std::string inputSize;  // "ｻｲｽﾞ: %d.%03d GB"
  // The DVD Contents side, rewritten by every title list refresh.
  std::string titleLabel;    // "ﾀｲﾄﾙ: %02d / %02d", current title + 1 and the title count (static 204)
  std::string contentsSize;  // "ｻｲｽﾞ: %d.%03d GB" over every entry of every title (static 116)
};

class Session {
 public:
  Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The persisted image and views into it.
  ProjectBlock& project() { return *project_; }
  TimeListBlock& timeList() { return project_->timeList; }
  ContentsTables& contents() { return project_->contents; }
  SettingsRecord& settings() { return project_->settings; }
  MenuImportState& menuImport() { return project_->menuImport; }
  const ProjectBlock& project() const { return *project_; }
  const TimeListBlock& timeList() const { return project_->timeList; }
  const ContentsTables& contents() const { return project_->contents; }
  const MenuImportState& menuImport() const { return project_->menuImport; }

  ProgramTable& programTable() { return *program_; }
  uint8_t* ioBuffer() { return ioBuffer_.get(); }

  TimeListLines lines;
  MainLabels labels;
  std::string programDir;  // with a trailing '/'

  int32_t Busy = 0;
  int32_t AbortReq = 0;
  int32_t BadPackNum = 0;
  int32_t AskBadPack = 0;
  // The VTSI title the next or last load is guided by; cleared by a load without one.
  VtsiTitleChoice vtsiTitle;
  int32_t playResume = 0;  // range playback's resume position, a VOBU index
  // The preview decoder's buffers and state, made by the first preview decode and kept.
  std::shared_ptr<struct DecoderContext> previewDecoder;
  // Disc image creation's work state (several MiB), made by the first AuthoringStateOf
  // (authoring/authoring_state.h) and kept.
  std::shared_ptr<AuthoringState> authoringState;

 private:
  std::unique_ptr<ProjectBlock> project_;
  std::unique_ptr<ProgramTable> program_;
  AlignedBytes ioBuffer_;
};

}  // namespace nemra
