// Message box vocabulary shared by every operation and front end.
#pragma once

namespace nemra::ui {

enum class MsgIcon { Exclamation, Question, Information, Warning };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

// The four captions of the system's message boxes.
inline constexpr const char kCaptionError[] = "エラー";
inline constexpr const char kCaptionConfirm[] = "確認";
inline constexpr const char kCaptionInfo[] = "情報";
inline constexpr const char kCaptionWarning[] = "警告";

// Added to a failed save's message when the file it was to replace is still there: saves
// replace a file only once the new one is complete.
inline constexpr const char kOldFileKeptNote[] = "\n保存前のファイルはそのまま残っています.";

}  // namespace nemra::ui
