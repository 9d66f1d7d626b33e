// The folder chooser and the two file choosers: a path line, the drive list and the folder
// list (and the file list), navigated by a single selection. The opener sets the caption, runs
// the dialog modally and reads result() after OK.
#pragma once

#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/host.h"
#include "ui/path_chooser.h"

namespace nemra {
class Session;
}

namespace nemra::app {

inline constexpr int kChooserPathId = 101;     // static: the current folder
inline constexpr int kChooserFoldersId = 102;  // list box
inline constexpr int kChooserDrivesId = 103;   // list box, not sorted
inline constexpr int kChooserFilesId = 104;    // list box of the file choosers
inline constexpr int kFolderChooserRootId = 104;
inline constexpr int kFileChooserRootId = 105;

// Shown when a chosen or typed path does not fit a 260-byte path field; paths are never cut.

struct ChooserOptions {
  // File list: only files the user may execute. Programs here carry no ".EXE" to mask on, so
  // the player chooser lists executables under the mask "*" instead.
  bool executablesOnly = false;
  // The drive list; empty means the roots of this machine (ui::DriveItems()).
  std::vector<std::string> drives;
};

// The shared implementation; construct one of the three classes below.
class PathSelectDialog : public ui::Dialog {
 public:
  PathSelectDialog(const PathSelectDialog&) = delete;
  PathSelectDialog& operator=(const PathSelectDialog&) = delete;

  // Valid after the dialog ended with OK: the folder (with a trailing '/') or, in the file
  // choosers, the folder plus the selected file name, or the folder alone without files.
  const std::string& result() const { return result_; }
  // The folder shown in the path line.
  const std::string& currentPath() const { return currentPath_; }
  int rootButtonId() const { return withFiles_ ? kFileChooserRootId : kFolderChooserRootId; }

 protected:
  PathSelectDialog(bool withFiles, std::string startFolder, std::string mask, ChooserOptions options);

 private:
  void Layout();
  void Fill(const std::string& path);
  void ShowUnlistedRoot(const std::string& root);
  void OnFolderSelected();
  void OnDriveSelected();
  void OnOk();

  bool withFiles_;
  std::string startFolder_;
  std::string mask_;
  ChooserOptions options_;
  std::string currentPath_;
  std::string result_;
};

// Chooses a folder; starts at initialFolder ("" or a relative path: at "/").
class DstPathSelectDialog : public PathSelectDialog {
 public:
  explicit DstPathSelectDialog(const std::string& initialFolder, ChooserOptions options = {});
};

// Chooses a file matching mask (without regard to ASCII case); starts in the folder of
// initialFile.
class ViewerSelectDialog : public PathSelectDialog {
 public:
  ViewerSelectDialog(const std::string& initialFile, std::string mask, ChooserOptions options = {});
};

// The same file chooser for the conversion input.
class VroSelectDialog : public PathSelectDialog {
 public:
  VroSelectDialog(const std::string& initialFile, std::string mask, ChooserOptions options = {});
};

// The menu side's folder chooser: the folder chooser with "ﾀｲﾄﾙ情報表示", which shows the
// title list of the VIDEO_TS.IFO in the folder it points at.
inline constexpr int kMenuChooserTitleInfoId = 105;
class MenuPathSelectDialog : public PathSelectDialog {
 public:
  MenuPathSelectDialog(Session& session, ui::Host& host, const std::string& initialFolder, ChooserOptions options = {});
};

// The main window's "参照..." beside the output folder box: the box text goes to ST_OutputDir,
// the folder chooser starts there, and on OK ST_OutputDir and the box take the chosen folder.
// A path too long for ST_OutputDir is refused with a message and changes nothing.
void ChooseOutputFolder(Session& session, ui::Host& host, std::string& outputBoxText);

// The choosers above run modally through the host, for the dialogs of the subsystems.
class DialogPathChooser : public ui::PathChooser {
 public:
  // With a session, ChooseDiscFolder is MenuPathSelectDialog (it reads through the session's
  // buffer); without one, the folder chooser.
  explicit DialogPathChooser(ui::Host& host, Session* session = nullptr) : host_(host), session_(session) {}
  std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& initialFolder) override;
  std::optional<std::string> ChooseDiscFolder(const std::string& caption, const std::string& initialFolder) override;
  std::optional<std::string> ChooseFile(const std::string& caption, const std::string& initialFile,
                                        const std::string& mask) override;

 private:
  ui::Host& host_;
  Session* session_;
};

}  // namespace nemra::app
