/*
 * Turns the reason an import stopped into the text shown to the user. Fixed sentences are returned
 * as they stand, while sentences that carry a number or file name pass through Translate before
 * the value goes in, so Translate is given the constant text. ImportFailureMessage builds on
 * ImportStopText and adds the list of changed files.
 */
#include "menuimport/menu_import_messages.h"

#include <cstdio>

#include "ui/translate.h"

namespace nemra {
namespace {

// Formats with one %02u use only the first n, since printf ignores surplus arguments; title set 3
// gives "VTS_03_0.IFO". Text beyond 255 bytes is cut off.
std::string WithNumber(const char* format, int n) {
  char text[256];
  std::snprintf(text, sizeof text, ui::Translate(format), static_cast<unsigned>(n), static_cast<unsigned>(n));
  return text;
}

}  // namespace

std::string ImportStopText(const ImportFailure& f) {
  switch (f.stop) {
    case ImportStop::kNone:
    case ImportStop::kDeclined:
      return {};
    case ImportStop::kMenuDirNotFullPath:
      return "入力元フォルダ（ﾒﾆｭｰ側）はフルパス（例：/home/user/VIDEO_TS）で指定してください.";
    case ImportStop::kMainDirNotFullPath:
      return "入力元フォルダ（本編側）はフルパス（例：/home/user/VIDEO_TS）で指定してください.";
    case ImportStop::kOutDirNotFullPath:
      return "入力先フォルダはフルパス（例：/home/user/VIDEO_TS）で指定してください.";
    case ImportStop::kMenuDirMissing:
      return "入力元フォルダ（ﾒﾆｭｰ側）が存在しません.";
    case ImportStop::kMainDirMissing:
      return "入力元フォルダ（本編側）が存在しません.";
    case ImportStop::kOutDirCannotCreate:
      return "出力先フォルダが作成できません.";
    case ImportStop::kSameFolder:
      return "入力元フォルダ（メニュー側）と出力先フォルダが同じです.";
    case ImportStop::kMainVmgiCannotOpen:
      return "本編側のVIDEO_TS.IFOが開けません.";
    case ImportStop::kMainVmgiAbnormal:
      return "本編側のVIDEO_TS.IFOが異常です.";
    case ImportStop::kMainVtsiAbnormal:
      return WithNumber("本編側のVTS_%02u_0.IFOが異常です.", f.titleSet);
    case ImportStop::kNotOneTitle:
      return "タイトル数が１個ではありません.";
    case ImportStop::kOutVmgiCopyFailed:
      return "本編側のVIDEO_TS.IFOの複写に失敗しました.";
    case ImportStop::kOutVmgiCopyFailedB:
      return "本編側のVIDEO_TS.IFOがの複写に失敗しました.";
    case ImportStop::kOutVtsiCopyFailed:
      return WithNumber("本編側のVTS_%02u_0.IFOの複写に失敗しました.", f.titleSet);
    case ImportStop::kMenuVmgiCannotOpen:
      return "メニュー側のVIDEO_TS.IFOが開けません.";
    case ImportStop::kMenuVmgiAbnormal:
      return "メニュー側のVIDEO_TS.IFOが異常です.";
    case ImportStop::kMenuVtsiCannotOpen:
      return WithNumber("メニュー側のVTS_%02u_0.IFOが開けません.", f.titleSet);
    case ImportStop::kMenuVtsiAbnormal:
      return WithNumber("メニュー側のVTS_%02u_0.IFOが異常です.", f.titleSet);
    case ImportStop::kMenuVobMissing:
      return WithNumber("メニュー側のVTS_%02u_0.VOBが見つかりません.", f.titleSet);
    case ImportStop::kMenuVmgVobCannotOpen:
      return "メニュー側のVIDEO_TS.VOBが開けません.";
    case ImportStop::kMenuVtsVobCannotOpen:
      return WithNumber("メニュー側のVTS_%02u_0.VOBが開けません.", f.titleSet);
    case ImportStop::kCannotCreate:
      // The name is joined on, not formatted, so the 256-byte buffer does not limit it and a
      // percent sign in it stays literal.
      return f.file + ui::Translate("が作成できません.");
    case ImportStop::kWriteError:
      return f.file + ui::Translate("の書き込みでエラーが発生しました.");
  }
  // Reached only by a value outside the enum; without a default case, compilers can warn when a
  // new stop has no text.
  return {};
}

// Two changed files give four lines: the stop's text, the note and one path each, with no newline
// at the end.
std::string ImportFailureMessage(const ImportFailure& failure, const std::vector<std::string>& changed) {
  std::string text = ImportStopText(failure);
  if (changed.empty()) return text;
  text += "\n";
  text += kChangedFilesNote;
  for (const std::string& path : changed) text += "\n" + path;
  return text;
}

}  // namespace nemra
