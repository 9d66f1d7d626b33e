// One menu import: the menus of another DVD-Video folder grafted onto a disc this system wrote,
// as the menu import dialog's "実行(&G)" runs it. The request is the session's menu-import state
// (MenuImportState), which the dialog (or nemra-cli menu-import) fills before the run: the mode
// and option, the three folders, first play, first title, play mode, key locks, and the jump
// tables as the last information fetch collected them and the user edited them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nemra {

class Session;
namespace ui {
class Host;
}

// MI_Mode
enum class MenuImportMode : int32_t {
  kTitleMenu = 0,           // A: the menu side's title menu becomes the title menu
  kSubMenuAsTitleMenu = 1,  // B: the menus of one menu-side title set become the title menu
  kTitleAndSubMenu = 2,     // C: A, and one title set's menus into one title set of the disc
  kBulk = 3,                // D: A, then every menu-side title set n into title set n
};
// Modes C and D graft a title set's menus into a title set of the disc.
constexpr bool GraftsSubMenus(int32_t mode) {
  return mode == static_cast<int32_t>(MenuImportMode::kTitleAndSubMenu) ||
         mode == static_cast<int32_t>(MenuImportMode::kBulk);
}

// MI_SubOption: 0 replaces every menu; in A and B 1 changes the title menu only; in C and D
// n = 1 … 99 changes only the menus of title set n.
constexpr int32_t kSubOptionReplaceAll = 0;
constexpr int32_t kSubOptionTitleMenuOnly = 1;
constexpr int32_t kMaxTitleSetOption = 99;

// MI_FirstPlay
enum class FirstPlaySetting : int32_t {
  kKeepMenuSide = 0,  // "元のﾒﾆｭｰ設定利用"
  kShowMenu = 1,      // "最初にﾒﾆｭｰを表示"
  kPlayTitle = 2,     // "最初に本編を再生"
  kNoAutoPlay = 3,    // "自動再生なし"
};

// MI_PlayMode: what follows the end of a title.
enum class TitlePlayMode : int32_t {
  kNextTitle = 0,   // "次のﾀｲﾄﾙを連続再生(最後はﾒﾆｭｰ)"
  kEndless = 1,     // "ｴﾝﾄﾞﾚｽ再生(ﾒﾆｭｰには戻らない)"
  kBackToMenu = 2,  // "ﾀｲﾄﾙ毎にﾒﾆｭｰに戻る"
  kRepeat = 3,      // "ﾀｲﾄﾙ内ﾘﾋﾟｰﾄ(ﾒﾆｭｰには戻らない)"
};

enum class MenuImportResult {
  kCompleted,   // every file written and "正常終了しました." shown
  kNotStarted,  // a folder check refused or a question was answered No: nothing was written
  kFailed,      // stopped after a message; that message names the files already rewritten
};

// Runs one import (mode D: the bulk import) with the session's menu-import state as it stands.
// Every message has been shown through host by the time it returns; the wait cursor is on
// while files are written. The main side's title VOBs are only measured, never opened for
// writing, deleted or copied. A bulk import empties both jump tables when it ends; the caller
// rebuilds its view of them.
MenuImportResult ExecuteMenuImport(Session& session, ui::Host& host);

// Which folder CheckImportFolder looks at.
enum class ImportFolderKind { kMenuSide = 0, kMainSide = 1, kOutput = 2 };
enum class ImportFolderResult {
  kOk = 0,
  kNotFullPath = 1,  // not an absolute path
  kMissing = 2,      // not a folder (the output folder: could not be created)
};
// The folder check of the import and of "情報取得": path must be absolute and name a folder;
// a missing output folder is created with its parents. Shows its message on failure.
ImportFolderResult CheckImportFolder(ui::Host& host, const std::string& path, ImportFolderKind kind);

}  // namespace nemra
