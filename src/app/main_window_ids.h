// Control and menu ids of the main window. The operations behind them use these names.
#pragma once

#include "ui/dialog.h"

namespace nemra::app {

// Client dialog controls.
inline constexpr int kIdLoad = 101;             // "入力ﾌｧｲﾙ..."
inline constexpr int kIdPlayFromCaret = 102;    // "ｶｰｿﾙ位置再生"
inline constexpr int kIdSetStart = 103;         // "開始位置設定"
inline constexpr int kIdSetEnd = 104;           // "終了位置設定"
inline constexpr int kIdChapterToggle = 105;    // "ﾁｬﾌﾟﾀｰON/OFF"
inline constexpr int kIdAppendRange = 106;      // "⇒ 追加 ⇒"
inline constexpr int kIdOptions = 107;          // "設定..."
inline constexpr int kIdPrevTitle = 108;        // "←"
inline constexpr int kIdNextTitle = 109;        // "→"
inline constexpr int kIdDeleteTitle = 110;      // "ﾀｲﾄﾙ削除"
inline constexpr int kIdBrowseOutput = 111;     // "参照..."
inline constexpr int kIdCreateImage = 112;      // "DVDｲﾒｰｼﾞ作成(&G)"
inline constexpr int kIdOutputDir = 113;        // edit: the output folder
inline constexpr int kIdTimeList = 114;         // list box, extended selection
inline constexpr int kIdContents = 115;         // list box: entries of the current title
inline constexpr int kIdContentsSize = 116;     // "ｻｲｽﾞ: %d.%03d GB"
inline constexpr int kIdTitleAttributes = 117;  // "属性..."
inline constexpr int kIdChapterClear = 118;     // "ﾁｬﾌﾟﾀｰ全削除"
inline constexpr int kIdPrevChapter = 119;      // "↑"
inline constexpr int kIdNextChapter = 120;      // "↓"
inline constexpr int kIdHelp = 121;             // "ﾍﾙﾌﾟ(&H)"
inline constexpr int kIdPlayEntry = 122;        // "再生"
inline constexpr int kIdPrevCell = 123;         // "∧"
inline constexpr int kIdNextCell = 124;         // "∨"
inline constexpr int kIdPlayOn = 125;           // "≫"
inline constexpr int kIdMenuImport = 126;       // "ﾒﾆｭｰ(&M)..."
inline constexpr int kIdAppendCell = 127;       // "⇒   ｾﾙ   ⇒"
inline constexpr int kIdAppendChapter = 128;    // "⇒ ﾁｬﾌﾟﾀｰ ⇒"
inline constexpr int kIdCut = 129;              // "切取"
inline constexpr int kIdCopy = 130;             // "ｺﾋﾟｰ"
inline constexpr int kIdPasteBefore = 131;      // "挿入"
inline constexpr int kIdPasteAfter = 132;       // "追加"
inline constexpr int kIdPasteTitle = 133;       // "ﾀｲﾄﾙ挿入"
inline constexpr int kIdPlaySelection = 134;    // "A-B間"
inline constexpr int kIdPlayEntryMax = 135;     // "MAX"
inline constexpr int kIdAppendSelection = 136;  // "⇒ A-B間  ⇒"
inline constexpr int kIdStartLabel = 201;       // "S:%05d ～"
inline constexpr int kIdEndLabel = 202;         // "E:%05d"
inline constexpr int kIdInputSize = 203;        // "ｻｲｽﾞ: %d.%03d GB"
inline constexpr int kIdTitleLabel = 204;       // "ﾀｲﾄﾙ: %02d / %02d"
inline constexpr int kIdQuit = ui::kIdCancel;   // "終了(&X)"

// Group boxes and the captions of the navigation buttons.
inline constexpr int kIdInputGroup = 301;
inline constexpr int kIdEditGroup = 302;
inline constexpr int kIdOptionGroup = 303;
inline constexpr int kIdContentsGroup = 304;
inline constexpr int kIdOutputGroup = 305;
inline constexpr int kIdCellNavCaption = 311;
inline constexpr int kIdChapterNavCaption = 312;

// Menu items.
inline constexpr int kMenuOpenInput = 1010;
inline constexpr int kMenuOpenTimeList = 1020;
inline constexpr int kMenuSaveTimeList = 1030;
inline constexpr int kMenuQuit = 1050;
inline constexpr int kMenuOpenProject = 1110;
inline constexpr int kMenuSaveProject = 1120;
inline constexpr int kMenuMenuImport = 1210;
inline constexpr int kMenuVroConvert = 1220;
inline constexpr int kMenuSavePreview43 = 1230;
inline constexpr int kMenuSavePreview169 = 1240;
inline constexpr int kMenuSavePreviewRaw = 1250;
inline constexpr int kMenuAppendChosenTitle = 1260;
inline constexpr int kMenuChaptersByInterval = 1310;
inline constexpr int kMenuChaptersFromListNew = 1320;
inline constexpr int kMenuChaptersFromListAdd = 1330;
inline constexpr int kMenuHelp = 1910;
inline constexpr int kMenuVersion = 1920;

}  // namespace nemra::app
