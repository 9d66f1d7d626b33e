#include "authoring/create_dvd_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "authoring/authoring_state.h"
#include "authoring/debug_dump.h"
#include "authoring/entry_source_check.h"
#include "authoring/iso_image.h"
#include "authoring/output_folder_check.h"
#include "authoring/run_output.h"
#include "authoring/title_standard.h"
#include "authoring/title_vob_writer.h"
#include "authoring/vmgi_writer.h"
#include "authoring/vobu_pointer_pass.h"
#include "authoring/vtsi_writer.h"
#include "contents/source_vtsi.h"
#include "platform/fs.h"
#include "ui/host.h"
#include "ui/long_work_scope.h"
#include "ui/translate.h"
#include "workspace/path_field.h"
#include "workspace/session.h"
#include "workspace/title_layout.h"

namespace nemra {
namespace {

constexpr char kNoContents[] = "DVD Contents がありません.";
constexpr char kNotFullPath[] = "出力先フォルダはフルパス（例：/home/user/VIDEO_TS）で指定してください.";
constexpr char kCannotCreateFolder[] = "出力先フォルダが作成できません.";
constexpr char kSameFolder[] = "入力データのフォルダと出力先フォルダが同じです.";
constexpr char kDeleteQuestion[] =
    "出力先フォルダに『*.VOB,*.IFO,*.BUP』が既に存在します.\nこれらをすべて削除してよいですか？";
constexpr char kTitleTooLarge[] = "１タイトルで16GBを超えています.\n複数タイトルに分割してください.";
constexpr char kOutputTooLarge[] = "出力データサイズが大き過ぎます.";
constexpr char kSingleLayerQuestion[] =
    "片面１層のサイズ（4.3GB）を超えています.\nこのデータは、DVD±R/RWに書き込めません.\n実行を継続しますか？";
constexpr char kCannotCreateVob[] = "VOBファイルが作成できません.";
constexpr char kCannotCreateVtsi[] = "ファイル（VTS_##_0.*）が作成できません.";
constexpr char kPointerPassFailed[] = "VOBファイルの作成に失敗しました（VOBUポインタ設定時）.";
constexpr char kCannotCreateVmgi[] = "ファイル（VIDEO_TS.*）が作成できません.";
constexpr char kCompleted[] = "正常終了しました.";

constexpr char kWritingCaption[] = "DVD-Video Volume作成中";
constexpr char kPointerCaption[] = "VOBUﾎﾟｲﾝﾀ更新中";
constexpr char kIsoCaption[] = "ISOｲﾒｰｼﾞ作成中";
constexpr char kFolderStays[] = "\n出力先フォルダのDVD-Videoは正常に作成されています.";

constexpr int64_t kMaxTitleSectors = 8388592;      // 16 GiB less 16 sectors
constexpr int64_t kMaxOutputSectors = 1073741824;  // 2 TiB
constexpr int64_t kSingleLayerSectors = 2254438;   // what a recordable single-layer disc holds

int64_t EntrySectors(double bytes) {
  if (!(bytes > 0)) return 0;
  return std::llround(std::min(bytes, 1e18) / 2048.0);
}

std::string AttributeQuestion(int title) {
  char buf[64];
  std::snprintf(buf, sizeof buf, ui::Translate("タイトル%dの属性が設定されていません.\n"), title);
  return std::string(buf) +
         ui::Translate(
             "属性が設定されていないタイトルは、『4:3, Dolby Digital 2Ch, 第１音声のみ, 字幕なし』と見なします.\n"
             "実行を継続しますか？");
}

// Why a run stops; ImageRun::Message holds the text of each.
enum class ImageStop {
  kNone,
  kDeclined,  // a question answered No, or tables no disc can hold: no message
  kNoContents,
  kMixedStandards,  // in title stopTitle_
  kPathTooLong,
  kNotFullPath,
  kCannotCreateFolder,
  kSameFolder,
  kStaleEntry,        // stale_
  kOldEntryIsFolder,  // stopPath_
  kCannotDeleteOld,   // stopPath_
  kTitleTooLarge,
  kOutputTooLarge,
  kCannotCreateVob,
  kVobWrite,  // vobResult_ while copying stopPath_
  kCannotCreateVtsi,
  kPointerPassFailed,
  kCannotCreateVmgi,
  kIsoTarget,  // isoResult_ for isoPath_
};

// Runs the checks and the writers; the public function adds nothing but the result.
class ImageRun {
 public:
  ImageRun(Session& s, ui::Host& host)
      : s_(s), dc_(s.contents()), au_(AuthoringStateOf(s)), host_(host), work_(host, s.Busy, s.AbortReq) {}

  CreateImageResult Run(const std::string& folderText, const std::optional<std::string>& isoPath) {
    iso_ = isoPath;
    if (s_.Busy == 1) return CreateImageResult::kNotStarted;
    if (const ImageStop stop = CheckBeforeWriting(folderText); stop != ImageStop::kNone) {
      if (stop != ImageStop::kDeclined) ui::ShowError(host_, Message(stop));
      return CreateImageResult::kNotStarted;
    }

    work_.OpenProgress(kWritingCaption);
    if (const ImageStop stop = SetUpSizes(); stop != ImageStop::kNone) return Fail(stop);
    if (au_.PackTotal > kSingleLayerSectors && !ui::AskYesNo(host_, kSingleLayerQuestion)) {
      work_.CloseProgress();
      return CreateImageResult::kNotStarted;
    }

    work_.MarkBusy();
    au_.CurEntry = 0;
    runStart_ = ListRunOutput(au_.OutDir, dc_.DC_TitleNum);
    writing_ = true;
    for (int t = 0; t < dc_.DC_TitleNum; ++t)
      if (const ImageStop stop = WriteTitle(t); stop != ImageStop::kNone) return Fail(stop);
    if (WriteVmgi(s_, au_.OutDir) != VmgiResult::kOk) return Fail(ImageStop::kCannotCreateVmgi);
    writing_ = false;  // the folder is a whole disc now: nothing below takes it away

    std::string done = kCompleted;
    if (s_.BadPackNum != 0) {
      char buf[96];
      std::snprintf(buf, sizeof buf, ui::Translate("正常終了しました（NG PACK数=%d）."), s_.BadPackNum);
      done = buf;
    }
    if (iso_) {
      if (const IsoImageResult iso = WriteIso(); iso != IsoImageResult::kWritten) {
        work_.Finish();
        host_.MessageBox(IsoImageMessage(iso, isoPath_, toolOutput_) + ui::Translate(kFolderStays), ui::kCaptionInfo,
                         ui::MsgIcon::Exclamation, ui::MsgButtons::Ok);
        return CreateImageResult::kFailed;
      }
      done += "\n" + IsoImageMessage(IsoImageResult::kWritten, isoPath_);
    }
    work_.Finish();
    ui::ShowInfo(host_, done);
    WriteDebugDump(s_);
    return CreateImageResult::kCompleted;
  }

 private:
  std::string Message(ImageStop stop) const {
    switch (stop) {
      case ImageStop::kNone:
      case ImageStop::kDeclined:
        break;
      case ImageStop::kNoContents:
        return kNoContents;
      case ImageStop::kMixedStandards:
        return MixedStandardsMessage(stopTitle_);
      case ImageStop::kPathTooLong:
        return kPathTooLongMessage;
      case ImageStop::kNotFullPath:
        return kNotFullPath;
      case ImageStop::kCannotCreateFolder:
        return kCannotCreateFolder;
      case ImageStop::kSameFolder:
        return kSameFolder;
      case ImageStop::kStaleEntry:
        return EntrySourceMessage(stale_);
      case ImageStop::kOldEntryIsFolder:
        return stopPath_ + ui::Translate(" はフォルダです。削除できません.");
      case ImageStop::kCannotDeleteOld:
        return stopPath_ + ui::Translate(" を削除できません.");
      case ImageStop::kTitleTooLarge:
        return kTitleTooLarge;
      case ImageStop::kOutputTooLarge:
        return kOutputTooLarge;
      case ImageStop::kCannotCreateVob:
        return kCannotCreateVob;
      case ImageStop::kVobWrite:
        return TitleVobFailureMessage(vobResult_, stopPath_);
      case ImageStop::kCannotCreateVtsi:
        return kCannotCreateVtsi;
      case ImageStop::kPointerPassFailed:
        return kPointerPassFailed;
      case ImageStop::kCannotCreateVmgi:
        return kCannotCreateVmgi;
      case ImageStop::kIsoTarget:
        return IsoImageMessage(isoResult_, isoPath_);
    }
    return {};
  }

  // Everything asked and checked before the output folder is touched, then the old output
  // cleared.
  ImageStop CheckBeforeWriting(const std::string& folderText) {
    const int titles = dc_.DC_TitleNum;
    if (titles <= 0) return ImageStop::kNoContents;
    // The tables never hold more titles than a disc can; a damaged table is not written.
    if (titles > kMaxTitles) return ImageStop::kDeclined;
    for (int t = 0; t < titles; ++t) {
      if (dc_.DC_AttCheck[t] != 0) continue;
      if (!ui::AskYesNo(host_, AttributeQuestion(t + 1))) return ImageStop::kDeclined;
      break;
    }
    // A title set has one TV system: refused before anything is written or deleted.
    for (int t = 0; t < titles; ++t) {
      if (SurveyTitleStandard(dc_, t, FirstEntryOfTitle(dc_, t)).mixed) {
        stopTitle_ = t;
        return ImageStop::kMixedStandards;
      }
    }
    std::string outDir;
    if (const ImageStop stop = PrepareOutputFolder(folderText, outDir); stop != ImageStop::kNone) return stop;
    au_.OutDir = outDir;
    if (SourceInOutputFolder(dc_, au_.OutDir)) return ImageStop::kSameFolder;
    stale_ = CheckEntrySources(dc_);
    if (stale_.result != EntrySourceResult::kOk) return ImageStop::kStaleEntry;
    if (const ImageStop stop = CheckIso(); stop != ImageStop::kNone) return stop;
    return ClearOldOutput();
  }

  // The image's path is settled and checked, and an old image's replacement agreed, before
  // anything is deleted or written.
  ImageStop CheckIso() {
    if (!iso_) return ImageStop::kNone;
    isoPath_ = iso_->empty() ? IsoPathBeside(au_.OutDir) : *iso_;
    isoResult_ = CheckIsoTarget(dc_, au_.OutDir, isoPath_);
    if (isoResult_ != IsoImageResult::kWritten) return ImageStop::kIsoTarget;
    if (Stat(isoPath_) && !ui::AskYesNo(host_, isoPath_ + ui::Translate(" は既に存在します.\n上書きしてよいですか？")))
      return ImageStop::kDeclined;
    return ImageStop::kNone;
  }

  // The ISO image of the finished folder; the bar follows the tool's own count, and a cancel
  // stops the tool and leaves any older image as it was.
  IsoImageResult WriteIso() {
    work_.OpenProgress(kIsoCaption);
    work_.DrawProgress(0, 1000);
    return WriteIsoImage(
        au_.OutDir, dc_.DC_TitleNum, isoPath_,
        [this](int perMille) {
          if (perMille >= 0) work_.DrawProgress(perMille, 1000);
          host_.Pump();
          return s_.AbortReq == 0;
        },
        toolOutput_);
  }

  // A run that wrote files and then failed or was cancelled takes them away again, so that no
  // half-written disc is left that looks like a whole one.
  CreateImageResult Fail(ImageStop stop) {
    std::string text = Message(stop);
    if (writing_) {
      au_.VobFile.Close();
      text += RunOutputCleanupNote(RemoveRunOutput(au_.OutDir, dc_.DC_TitleNum, runStart_));
    }
    work_.Finish();
    host_.MessageBox(text, ui::kCaptionInfo, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok);
    return CreateImageResult::kFailed;
  }

  // The box's text as an absolute folder with a trailing '/', created when missing.
  static ImageStop PrepareOutputFolder(const std::string& text, std::string& outDir) {
    if (text.size() >= kPathFieldSize) return ImageStop::kPathTooLong;
    outDir = text;
    if (outDir.empty() || outDir.back() != '/') outDir += '/';
    // An empty box is no path at all, not the root.
    if (text.empty() || outDir.front() != '/') return ImageStop::kNotFullPath;
    // The root is taken as it is, like a drive's root.
    if (outDir.size() > 1) {
      const std::string folder = outDir.substr(0, outDir.size() - 1);
      if (!DirectoryExists(folder)) MakeAllDirectories(folder);
      if (!DirectoryExists(folder)) return ImageStop::kCannotCreateFolder;
    }
    return ImageStop::kNone;
  }

  // Asks before deleting the VOB, IFO and BUP entries already in the output folder. A folder
  // among them refuses the run before anything is deleted, so a refused run leaves the folder
  // as it was.
  ImageStop ClearOldOutput() {
    const std::vector<DirEntry> old = OldOutputEntries(au_.OutDir);
    if (old.empty()) return ImageStop::kNone;
    if (!ui::AskYesNo(host_, kDeleteQuestion)) return ImageStop::kDeclined;
    for (const DirEntry& e : old) {
      if (e.isDirectory) {
        stopPath_ = au_.OutDir + e.name;
        return ImageStop::kOldEntryIsFolder;
      }
    }
    for (const DirEntry& e : old) {
      const std::string path = au_.OutDir + e.name;
      const std::optional<FileInfo> info = Stat(path);
      if (info && info->readOnly) SetReadOnly(path, false);
      if (!RemoveFile(path)) {
        stopPath_ = path;
        return ImageStop::kCannotDeleteOld;
      }
    }
    return ImageStop::kNone;
  }

  // The progress total and the VOB file size; a limit's stop when the disc is too big.
  ImageStop SetUpSizes() {
    au_.PackTotal = 0;
    au_.PackDone = 0;
    s_.BadPackNum = 0;
    s_.AskBadPack = 1;
    au_.CutShortVobus = 0;
    au_.VobSectorLimit = kVobSectorLimitSmall;
    int64_t total = 0;
    int k = 0;
    for (int t = 0; t < dc_.DC_TitleNum; ++t) {
      int64_t title = 0;
      for (int i = 0; i < dc_.DC_ListNum[t] && k < kListSlots; ++i, ++k) {
        const int64_t sectors = EntrySectors(dc_.DC_TotalSize[k]);
        title += sectors;
        total += sectors;
        if (title >= kLargeTitleSectors) au_.VobSectorLimit = kVobSectorLimitLarge;
        if (title > kMaxTitleSectors) return ImageStop::kTitleTooLarge;
        if (total > kMaxOutputSectors) return ImageStop::kOutputTooLarge;
      }
    }
    au_.PackTotal = static_cast<int32_t>(total);
    return ImageStop::kNone;
  }

  // One title's VOB files, its title set information and its VOBU pointers.
  ImageStop WriteTitle(int t) {
    if (!BeginTitleVob(s_, t)) return ImageStop::kCannotCreateVob;
    vobResult_ = WriteTitleVob(s_, host_, t);
    if (vobResult_ != VobWriteResult::kOk) {
      au_.VobFile.Close();
      stopPath_ = FieldText(dc_.DC_SrcFName[std::clamp(au_.CurEntry, 0, kListSlots - 1)]);
      return ImageStop::kVobWrite;
    }
    EndTitleVob(s_, t);
    FinishTitle(s_, t);
    au_.SourceAtrValid = TakeSourceVtsiAttributes(s_, t, au_.SourceAtrImage) ? 1 : 0;
    if (WriteVtsi(s_, t) != VtsiWriteResult::kOk) return ImageStop::kCannotCreateVtsi;
    const NavPassFields nav = NavPassFieldsFor(dc_, t);
    if (nav.searchPointers || nav.vobVideoTimes) {
      if (nav.searchPointers) {
        work_.OpenProgress(kPointerCaption);
        work_.DrawProgress(0, 1, ui::ProgressColor::Cyan);
      }
      const VobuPointerResult pointers = UpdateVobuPointers(s_, t, host_);
      if (nav.searchPointers) work_.OpenProgress(kWritingCaption);
      work_.DrawProgress(au_.PackDone, au_.PackTotal);
      if (pointers != VobuPointerResult::kOk) return ImageStop::kPointerPassFailed;
    }
    return ImageStop::kNone;
  }

  Session& s_;
  ContentsTables& dc_;
  AuthoringState& au_;
  ui::Host& host_;
  ui::LongWorkScope work_;             // Busy, the progress window and the cursor of this run
  bool writing_ = false;               // the writers have started
  std::vector<std::string> runStart_;  // the run's names the folder held before that
  int stopTitle_ = 0;                  // what the stop's message names
  std::string stopPath_;
  VobWriteResult vobResult_ = VobWriteResult::kOk;
  EntrySourceCheck stale_;
  std::optional<std::string> iso_;  // the image asked for: "" beside the output folder
  std::string isoPath_;
  IsoImageResult isoResult_ = IsoImageResult::kWritten;
  std::string toolOutput_;
};

}  // namespace

CreateImageResult CreateDvdImage(Session& session, ui::Host& host, const std::string& outputFolderText,
                                 const std::optional<std::string>& isoPath) {
  ImageRun run(session, host);
  return run.Run(outputFolderText, isoPath);
}

}  // namespace nemra
