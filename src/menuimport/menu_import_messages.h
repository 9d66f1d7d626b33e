// Why a menu import stopped, and the one table of the system's texts for it.
#pragma once

#include <string>
#include <vector>

namespace nemra {

enum class ImportStop {
  kNone,
  kDeclined,  // the other-maker question was answered No: no message
  kMenuDirNotFullPath,
  kMainDirNotFullPath,
  kOutDirNotFullPath,
  kMenuDirMissing,
  kMainDirMissing,
  kOutDirCannotCreate,
  kSameFolder,
  kMainVmgiCannotOpen,  // preparation: the main side's VIDEO_TS.IFO
  kMainVmgiAbnormal,
  kMainVtsiAbnormal,  // preparation: the main side's VTS_%02u_0.IFO
  kNotOneTitle,
  kOutVmgiCopyFailed,   // the output's VIDEO_TS.IFO cannot be read back
  kOutVmgiCopyFailedB,  // the same in mode B, with that mode's own text
  kOutVtsiCopyFailed,   // the output's VTS_%02u_0.IFO
  kMenuVmgiCannotOpen,
  kMenuVmgiAbnormal,
  kMenuVtsiCannotOpen,
  kMenuVtsiAbnormal,
  kMenuVobMissing,  // the menu side's VTS_%02u_0.VOB
  kMenuVmgVobCannotOpen,
  kMenuVtsVobCannotOpen,
  kCannotCreate,  // an output file: "%sが作成できません."
  kWriteError,    // an output file: "%sの書き込みでエラーが発生しました."
};

struct ImportFailure {
  ImportStop stop = ImportStop::kNone;
  int titleSet = 0;  // %02u: of the menu side for its files, of the target for output files
  std::string file;  // the output file's name (kCannotCreate, kWriteError)
};

// The system's text for a stop; empty for kNone and kDeclined, which show nothing.
std::string ImportStopText(const ImportFailure& failure);

// The text shown for a stop after files were changed: the stop's text, then the files already
// rewritten or deleted, each with its path, since nothing is rolled back.
std::string ImportFailureMessage(const ImportFailure& failure, const std::vector<std::string>& changed);

inline constexpr char kImportCompleted[] = "正常終了しました.";
inline constexpr char kOtherMakerQuestion[] =
    "本編側が、Nemraシリーズで編集したデータではありません.\n処理を強行しますか（他社製本編ON）？";
inline constexpr char kChangedFilesNote[] = "次のファイルは書き換え済みです（元には戻していません）:";

}  // namespace nemra
