/*
 * Takes a conversion from the settings to the closing message. The checks of the input, the marks
 * and the folder come before the output folder is emptied, and only then does the converter start.
 * The marks go into a table of their own, since reading the manager and converting both use the
 * session's I/O buffer. Each refusal returns its own result.
 */
#include "dvdvr/vro_conversion_run.h"

#include <memory>
#include <vector>

#include "dvdvr/output_vob_clear.h"
#include "dvdvr/vr_manager_reader.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "preview/input_file_set.h"
#include "ui/host.h"
#include "ui/long_work_scope.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr char kProgressCaption[] = "VRO→VOB変換中";

}  // namespace

// The manager's path is added whether or not such a file exists.
std::vector<std::string> VroRecordingFiles(const std::string& input, bool following) {
  InputFileSet set;
  BuildInputFileSet(set, input, following);
  std::vector<std::string> files(set.paths, set.paths + set.fileCount);
  files.push_back(VrManagerPathBeside(input));
  return files;
}

int64_t VroInputTotalSectors(const std::string& input, bool following) {
  InputFileSet set;
  BuildInputFileSet(set, input, following);
  return set.totalSectors;
}

VroRunOutcome RunVroConversion(Session& session, ui::Host& host) {
  SettingsRecord& st = session.settings();
  const std::string input = FieldText(st.ST_VroInput);
  if (!FileExists(input)) {
    ui::ShowError(host, "入力ファイルが存在しません.");
    return {VroRunResult::kInputMissing};
  }
  const int64_t total = VroInputTotalSectors(input, st.ST_Following == 1);

  auto marks = std::make_unique<ChapterMarkTable>();
  // With a cut-out no marks are read: the converter pairs the table's cells with the cells it
  // meets by counting from the first, which a cut could shift.
  if (st.ST_InheritChapters == 1 && st.ST_CutOn == 0 &&
      ReadVrManager(session, host, *marks) != VrManagerResult::kRead) {
    if (!ui::AskYesNo(host, "チャプター継承機能なしで処理を継続しますか？")) return {VroRunResult::kChaptersDeclined};
    marks->Clear();
  }

  std::string outDir = FieldText(st.ST_VroOutput);
  if (outDir.empty() || outDir[0] != '/') {
    ui::ShowError(host, "出力先フォルダはフルパス（例：/home/user/VR_DATA）で指定してください.");
    return {VroRunResult::kOutputNotFullPath};
  }
  if (outDir != "/" && !DirectoryExists(outDir)) {
    MakeAllDirectories(outDir);
    if (!DirectoryExists(outDir)) {
      ui::ShowError(host, "出力先フォルダが作成できません.");
      return {VroRunResult::kOutputNotCreated};
    }
  }
  // VroOutputPath joins folder and name without adding a separator.
  EnsureTrailingSeparator(outDir);
  const std::vector<std::string> inputs = VroRecordingFiles(input, st.ST_Following == 1);
  if (ClearOutputVobs(host, outDir, inputs) != OutputClearResult::kClear) return {VroRunResult::kOutputNotCleared};

  VroConvertResult converted;
  {
    ui::LongWorkScope work(host, session.Busy, session.AbortReq);
    work.MarkBusy();
    work.OpenProgress(kProgressCaption);
    // The converter only counts BadPackNum up, and clears AskBadPack after a Yes, so both are set
    // anew for each run.
    session.BadPackNum = 0;
    session.AskBadPack = 1;
    converted = ConvertVroToVob(session, host, work, *marks, total);
    work.Finish();
  }
  const std::string message = VroConvertMessage(converted, input, session.BadPackNum);
  if (converted == VroConvertResult::kConverted)
    ui::ShowInfo(host, message);
  else
    host.MessageBox(message, ui::kCaptionInfo, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok);
  return {VroRunResult::kRan, converted};
}

}  // namespace nemra
