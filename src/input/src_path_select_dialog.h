// The input chooser: picks the input folder and its VOB files, or a title set's VTS_xx_0.IFO
// whose chapter and cell starts guide the load. On OK the time list block holds the chosen
// files and, in VTSI mode, the chapter starts of every title or of the one chosen; the options are stored as they
// change, even when the dialog is then cancelled.
#pragma once

#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/host.h"

namespace nemra {

class Session;

// Control ids.
inline constexpr int kSrcFoldersId = 102;    // list box
inline constexpr int kSrcDrivesId = 103;     // list box
inline constexpr int kSrcFilesId = 104;      // list box, multiple selection
inline constexpr int kSrcRootId = 105;       // "&\:"
inline constexpr int kSrcVtsiReadId = 106;   // check box: TL_VtsiRead
inline constexpr int kSrcBySectorId = 107;   // radio: TL_ChapterByCell = 0
inline constexpr int kSrcByCellId = 108;     // radio: TL_ChapterByCell = 1
inline constexpr int kSrcTitleInfoId = 109;  // "ﾀｲﾄﾙ情報表示"
inline constexpr int kSrcFastReadId = 110;   // check box: TL_FastRead
inline constexpr int kSrcPathId = 111;       // edit: the current folder
inline constexpr int kSrcRefreshId = 112;    // "最新の状態に更新(&N)": take the typed path
inline constexpr int kSrcVtsiTitleId = 113;  // combo box: every title, or one title of the selected VTSI

inline constexpr char kNoFileSelectedMessage[] = "ファイルが選択されていません.";
inline constexpr char kMalformedPathMessage[] =
    "パス名の形式が正しくありません.\nフルパス（例：/home/user/VIDEO_TS）で指定してください.";
inline constexpr char kMissingPathMessage[] = "パス名が存在しません.";

class SrcPathSelectDialog : public ui::Dialog {
 public:
  SrcPathSelectDialog(Session& session, ui::Host& host, const std::string& startFolder,
                      const std::string& caption = "入力ﾌｧｲﾙ選択");
  SrcPathSelectDialog(const SrcPathSelectDialog&) = delete;
  SrcPathSelectDialog& operator=(const SrcPathSelectDialog&) = delete;

  // The folder the files were chosen in (trailing '/'); valid after the dialog ended with OK.
  const std::string& folder() const;

 private:
  void Layout();
  void ShowOptions();
  void Fill(const std::string& path);
  void ShowUnlistedRoot(const std::string& root);
  void OnVtsiRead();
  void FillVtsiTitles();
  void OnTitleInfo();
  void OnFolderSelected();
  void OnDriveSelected();
  void OnRefresh();
  void OnOk();
  bool TakePlainFiles(const std::vector<int>& rows);

  Session& session_;
  ui::Host& host_;
  std::string startFolder_;
  std::string currentPath_;
  std::string folder_;
};

}  // namespace nemra
