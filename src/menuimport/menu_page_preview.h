// Playing a menu page: the VOBU where a jump table row's button group was first seen, copied
// from the menu side's menu VOB to a work file and handed to the player.
#pragma once

#include <cstdint>
#include <string>

namespace nemra {

class Session;
namespace ui {
class Host;
}

enum class MenuPreviewResult {
  kPlayed,            // the player was asked to start; whether it did is not reported
  kNoRow,             // the row has no command: nothing happens
  kCannotOpen,        // "再生できません（ファイルが開けません）."
  kSeekError,         // "再生できません（シークエラー）."
  kReadError,         // "再生できません（リードエラー）."
  kNotVobuStart,      // "再生できません（VOBU境界でない）."
  kCannotCreateWork,  // "再生できません（作業用ファイル作成エラー(%s)）." with the second work file
  kWriteError,        // "再生できません（作業用ファイルの書き込みでエラー）."
};

// The message of a result, "" for kPlayed and kNoRow; `workFile` names the work file.
std::string MenuPreviewMessage(MenuPreviewResult result, const std::string& workFile);

// Plays row `row` (0 ... 9) of the page the dialog shows; every message has been shown by then.
MenuPreviewResult PlayMenuPage(Session& session, ui::Host& host, int32_t row);

}  // namespace nemra
