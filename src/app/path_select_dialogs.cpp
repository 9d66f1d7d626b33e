#include "app/path_select_dialogs.h"

#include <utility>

#include "input/vmgi_title_list.h"
#include "platform/exec_path.h"
#include "platform/fs.h"
#include "ui/folder_browser.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::app {
namespace {

using ui::ControlKind;
using ui::DialogRect;
using ui::Notify;

constexpr int kLabelId = -1;  // labels receive no commands

// Extent bases: the number of characters each list shows without scrolling.
constexpr int kFolderBaseFolderChooser = 30;
// Smaller than the folder chooser's base because the folder list is 120 units wide here instead of
// 130.
constexpr int kFolderBaseFileChooser = 26;
constexpr int kFileBase = 22;

constexpr char kResourceTitle[] = "パスの選択";
constexpr char kOutputFolderCaption[] = "出力先フォルダ選択";

// Geometry in dialog units. The right column holds the drive list and the buttons; the lists
// run down to the bottom margin.
struct ChooserGeometry {
  int width;
  int folderW;
  int filesX, filesW;  // filesW = 0: no file list
  int rightX;
};
constexpr ChooserGeometry kFolderChooserGeometry{240, 130, 0, 0, 143};
// The columns keep gaps of 6 units: the folders end at 7 + 120 = 127, the files run from 133 to
// 233, and the right column starts at 239.
constexpr ChooserGeometry kFileChooserGeometry{330, 120, 133, 100, 239};
constexpr int kMargin = 7;
constexpr int kHeight = 169;
// The lists end at 30 + 132 = 162, which is kHeight less kMargin, so a change to one of these
// values needs the others adjusted.
constexpr int kLabelY = 20, kListY = 30, kListH = 132;
constexpr int kDrivesH = 72;
constexpr int kButtonW = 50, kButtonH = 14;

// A folder the lists can be built from: absolute, else the root.
std::string StartFolder(const std::string& folder) {
  return folder.empty() || folder[0] != '/' ? std::string() : folder;
}

// The folder part of a file path, with its trailing '/'.
std::string FolderOf(const std::string& filePath) {
  // "/a/b.vob" gives "/a/" and "/b.vob" gives "/", while "b.vob" has no slash and gives "", which
  // makes the chooser start at the root.
  const size_t slash = filePath.rfind('/');
  return slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1);
}

}  // namespace

PathSelectDialog::PathSelectDialog(bool withFiles, std::string startFolder, std::string mask, ChooserOptions options)
    : withFiles_(withFiles),
      startFolder_(StartFolder(startFolder)),
      mask_(std::move(mask)),
      options_(std::move(options)) {
  caption = kResourceTitle;
  Layout();
  onInit = [this] { Fill(startFolder_); };
  // A list fill selects its first entry (".."), so choosing that entry again must navigate too.
  for (Notify notify : {Notify::SelChange, Notify::Activate}) {
    On(kChooserFoldersId, notify, [this] { OnFolderSelected(); });
    On(kChooserDrivesId, notify, [this] { OnDriveSelected(); });
  }
  On(rootButtonId(), Notify::Clicked, [this] { Fill("/"); });
  On(ui::kIdOk, Notify::Clicked, [this] { OnOk(); });
  On(ui::kIdCancel, Notify::Clicked, [this] { EndDialog(ui::kIdCancel); });
}

void PathSelectDialog::Layout() {
  const ChooserGeometry& g = withFiles_ ? kFileChooserGeometry : kFolderChooserGeometry;
  width = g.width;
  height = kHeight;
  const int right = g.width - kMargin;
  Add({.id = kLabelId, .kind = ControlKind::Static, .text = "ﾊﾟｽ名:", .rect = {kMargin, 7, 28, 8}});
  Add({.id = kChooserPathId, .kind = ControlKind::Static, .rect = {37, 7, right - 37, 8}});
  Add({.id = kLabelId, .kind = ControlKind::Static, .text = "ﾌｫﾙﾀﾞ(&P):", .rect = {kMargin, kLabelY, 60, 8}});
  Add({.id = kChooserFoldersId, .kind = ControlKind::ListBox, .rect = {kMargin, kListY, g.folderW, kListH}});
  // The file list exists only in the file choosers. Code that gets kChooserFilesId must test
  // withFiles_ first, since the same id names the root button in the folder chooser.
  if (withFiles_) {
    Add({.id = kLabelId, .kind = ControlKind::Static, .text = "ﾌｧｲﾙ(&F):", .rect = {g.filesX, kLabelY, 60, 8}});
    Add({.id = kChooserFilesId, .kind = ControlKind::ListBox, .rect = {g.filesX, kListY, g.filesW, kListH}});
  }
  const int rightW = right - g.rightX;
  Add({.id = kLabelId, .kind = ControlKind::Static, .text = "ﾄﾞﾗｲﾌﾞ(&D):", .rect = {g.rightX, kLabelY, rightW, 8}});
  Add({.id = kChooserDrivesId, .kind = ControlKind::ListBox, .rect = {g.rightX, kListY, rightW, kDrivesH}});
  Add({.id = rootButtonId(), .kind = ControlKind::PushButton, .text = "&\\:", .rect = {g.rightX, 108, 24, kButtonH}});
  Add({.id = ui::kIdOk,
       .kind = ControlKind::DefPushButton,
       .text = "選択(&S)",
       .rect = {right - kButtonW, 130, kButtonW, kButtonH}});
  Add({.id = ui::kIdCancel,
       .kind = ControlKind::PushButton,
       .text = "ｷｬﾝｾﾙ(&C)",
       .rect = {right - kButtonW, 148, kButtonW, kButtonH}});
}

// Every list is derived from currentPath_, so it is set before them and the path line always
// matches what they were built from.
void PathSelectDialog::Fill(const std::string& path) {
  currentPath_ = ui::ChooserPath(path);
  Get(kChooserPathId).text = currentPath_;
  ui::SetListItems(Get(kChooserFoldersId), ui::FolderItems(currentPath_),
                   withFiles_ ? kFolderBaseFileChooser : kFolderBaseFolderChooser);
  if (withFiles_) {
    std::vector<std::string> files = ui::FileItems(currentPath_, mask_);
    // The mask has already been applied; this drops the names for which FindExecutable finds
    // nothing. The plain concatenation relies on currentPath_ ending in '/'.
    if (options_.executablesOnly)
      std::erase_if(files, [this](const std::string& name) { return FindExecutable(currentPath_ + name).empty(); });
    ui::SetListItems(Get(kChooserFilesId), std::move(files), kFileBase);
  }
  ui::Control& drives = Get(kChooserDrivesId);
  // Without a list in the options the drives are asked for again on every Fill, so the list can
  // change while the dialog is open. The selection is an index into the new items and has to be
  // computed after them.
  drives.items = options_.drives.empty() ? ui::DriveItems() : options_.drives;
  drives.topIndex = 0;
  drives.selection = ui::DriveIndexFor(drives.items, currentPath_);
}

// A root that cannot be listed (a medium gone without being unmounted) shows in the path line
// over empty lists; the file list is emptied too so that OK cannot pair the root with a name
// from another folder.
void PathSelectDialog::ShowUnlistedRoot(const std::string& root) {
  currentPath_ = ui::ChooserPath(root);
  Get(kChooserPathId).text = currentPath_;
  // The drive list is left alone, so the drive just picked stays selected.
  ui::ClearListItems(Get(kChooserFoldersId));
  if (withFiles_) ui::ClearListItems(Get(kChooserFilesId));
}

void PathSelectDialog::OnFolderSelected() {
  const std::string* item = ui::SelectedListItem(Get(kChooserFoldersId));
  if (item == nullptr) return;
  // Fill rebuilds the list that item points into, so item must not be used after this call.
  Fill(ui::EnterFolder(currentPath_, *item));
}

void PathSelectDialog::OnDriveSelected() {
  const std::string* item = ui::SelectedListItem(Get(kChooserDrivesId));
  if (item == nullptr) return;
  const std::string root = *item;  // Fill replaces the items
  if (DirectoryExists(root))
    Fill(root);
  else
    ShowUnlistedRoot(root);
}

void PathSelectDialog::OnOk() {
  result_ = currentPath_;
  if (withFiles_) {
    // Without a selected file OK is still accepted: "/v/" with "a.vob" gives "/v/a.vob", but "/v/"
    // alone is returned as it is, and callers must expect a result that is only a folder.
    if (const std::string* name = ui::SelectedListItem(Get(kChooserFilesId))) result_ += *name;
  }
  EndDialog(ui::kIdOk);
}

// The mask can stay empty because Fill reads it only when there is a file list.
DstPathSelectDialog::DstPathSelectDialog(const std::string& initialFolder, ChooserOptions options)
    : PathSelectDialog(false, initialFolder, std::string(), std::move(options)) {}

ViewerSelectDialog::ViewerSelectDialog(const std::string& initialFile, std::string mask, ChooserOptions options)
    : PathSelectDialog(true, FolderOf(initialFile), std::move(mask), std::move(options)) {}

VroSelectDialog::VroSelectDialog(const std::string& initialFile, std::string mask, ChooserOptions options)
    : PathSelectDialog(true, FolderOf(initialFile), std::move(mask), std::move(options)) {}

void ChooseOutputFolder(Session& session, ui::Host& host, std::string& outputBoxText) {
  SettingsRecord& st = session.settings();
  // The typed text is stored before the chooser runs, so ST_OutputDir keeps it even when the user
  // cancels.
  if (!SetFieldText(st.ST_OutputDir, outputBoxText)) {
    ui::ShowError(host, kPathTooLongMessage);
    return;
  }
  DstPathSelectDialog chooser(outputBoxText);
  chooser.caption = kOutputFolderCaption;
  if (host.RunModal(chooser) != ui::kIdOk) return;
  if (!SetFieldText(st.ST_OutputDir, chooser.result())) {
    ui::ShowError(host, kPathTooLongMessage);
    return;
  }
  // The box is updated last, after the field has accepted the path, so a refused path leaves the
  // two in agreement.
  outputBoxText = chooser.result();
}

MenuPathSelectDialog::MenuPathSelectDialog(Session& session, ui::Host& host, const std::string& initialFolder,
                                           ChooserOptions options)
    : PathSelectDialog(false, initialFolder, "", std::move(options)) {
  const ChooserGeometry& g = kFolderChooserGeometry;
  const int rightW = g.width - kMargin - g.rightX;
  Add({.id = kMenuChooserTitleInfoId,
       .kind = ControlKind::PushButton,
       .text = "ﾀｲﾄﾙ情報表示",
       .rect = {g.rightX + 28, 108, rightW - 28, kButtonH}});
  On(kMenuChooserTitleInfoId, Notify::Clicked,
     [this, &session, &host] { ShowTitleInfo(session, host, currentPath()); });
}

std::optional<std::string> DialogPathChooser::ChooseFolder(const std::string& caption,
                                                           const std::string& initialFolder) {
  DstPathSelectDialog chooser(initialFolder);
  chooser.caption = caption;
  if (host_.RunModal(chooser) != ui::kIdOk) return std::nullopt;
  // The result is copied out here, before the local dialog that owns the string is destroyed.
  return chooser.result();
}

std::optional<std::string> DialogPathChooser::ChooseDiscFolder(const std::string& caption,
                                                               const std::string& initialFolder) {
  if (session_ == nullptr) return ChooseFolder(caption, initialFolder);
  MenuPathSelectDialog chooser(*session_, host_, initialFolder);
  chooser.caption = caption;
  if (host_.RunModal(chooser) != ui::kIdOk) return std::nullopt;
  return chooser.result();
}

std::optional<std::string> DialogPathChooser::ChooseFile(const std::string& caption, const std::string& initialFile,
                                                         const std::string& mask) {
  // The default options apply, so files are filtered by mask alone; a caller that wants only
  // executables has to construct the dialog itself, as SettingDialog::Browse does.
  ViewerSelectDialog chooser(initialFile, mask);
  chooser.caption = caption;
  if (host_.RunModal(chooser) != ui::kIdOk) return std::nullopt;
  return chooser.result();
}

}  // namespace nemra::app
