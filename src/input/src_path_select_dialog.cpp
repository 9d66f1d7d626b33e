#include "input/src_path_select_dialog.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "input/input_file_list.h"
#include "input/vmgi_title_list.h"
#include "input/vtsi_chapters.h"
#include "input/vtsi_input.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "ui/folder_browser.h"
#include "ui/translate.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using ui::ControlKind;
using ui::Notify;

constexpr int kLabelId = -1;  // labels receive no commands

// Extent bases: the characters each list shows without scrolling.
constexpr int kFolderBase = 26;
constexpr int kFileBase = 22;

// Geometry in dialog units: the path line on top, the folder and file lists below it, and a
// right column with the drive list, the options and the buttons.
constexpr int kWidth = 330, kHeight = 231;
constexpr int kMargin = 7;
// The lists end at 36 + 188 = 224, which is the dialog height less the margin; the bottom buttons,
// at 210 + 14, end on the same line.
constexpr int kLabelY = 26, kListY = 36, kListH = 188;
// The columns keep gaps of 6 units: folders end at 127 and files start at 133, files end at 233
// and the right column starts at 239.
constexpr int kFoldersX = 7, kFoldersW = 120;
constexpr int kFilesX = 133, kFilesW = 100;
constexpr int kRightX = 239, kRightW = kWidth - kMargin - kRightX;  // 84
constexpr int kRadioIndent = 8;
constexpr int kButtonH = 14;

// The selected rows of a multiple-selection list in list order, without repeats or rows the
// list does not have.
std::vector<int> SelectedRows(const ui::Control& list) {
  std::vector<int> rows;
  for (int row : list.selected)
    if (row >= 0 && static_cast<size_t>(row) < list.items.size()) rows.push_back(row);
  // Sorting comes first because std::unique drops only neighbouring repeats: rows 4, 1, 4 become
  // 1, 4, 4 and then 1, 4.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

// A folder the lists can start from: absolute, else the root.
std::string StartFolder(const std::string& folder) {
  return folder.empty() || folder[0] != '/' ? std::string() : folder;
}

}  // namespace

SrcPathSelectDialog::SrcPathSelectDialog(Session& session, ui::Host& host, const std::string& startFolder,
                                         const std::string& caption)
    : session_(session), host_(host), startFolder_(StartFolder(startFolder)) {
  this->caption = caption;
  Layout();
  ShowOptions();
  onInit = [this] { Fill(startFolder_); };
  On(kSrcVtsiReadId, Notify::Clicked, [this] { OnVtsiRead(); });
  On(kSrcBySectorId, Notify::Clicked, [this] {
    CheckRadio(kSrcBySectorId);
    session_.timeList().TL_ChapterByCell = 0;
  });
  On(kSrcByCellId, Notify::Clicked, [this] {
    CheckRadio(kSrcByCellId);
    session_.timeList().TL_ChapterByCell = 1;
  });
  On(kSrcFastReadId, Notify::Clicked,
     [this] { session_.timeList().TL_FastRead = Get(kSrcFastReadId).checked != 0 ? 1 : 0; });
  // A list fill selects its first entry (".."), so choosing that entry again must navigate too.
  for (Notify notify : {Notify::SelChange, Notify::Activate}) {
    On(kSrcFoldersId, notify, [this] { OnFolderSelected(); });
    On(kSrcDrivesId, notify, [this] { OnDriveSelected(); });
  }
  // Enter in the path line goes to the typed folder rather than choosing the files.
  On(kSrcPathId, Notify::Activate, [this] { OnRefresh(); });
  On(kSrcFilesId, Notify::SelChange, [this] { FillVtsiTitles(); });
  On(kSrcRootId, Notify::Clicked, [this] { Fill("/"); });
  On(kSrcRefreshId, Notify::Clicked, [this] { OnRefresh(); });
  On(kSrcTitleInfoId, Notify::Clicked, [this] { OnTitleInfo(); });
  On(ui::kIdOk, Notify::Clicked, [this] { OnOk(); });
  On(ui::kIdCancel, Notify::Clicked, [this] { EndDialog(ui::kIdCancel); });
}

const std::string& SrcPathSelectDialog::folder() const { return folder_; }

void SrcPathSelectDialog::Layout() {
  width = kWidth;
  height = kHeight;
  const int right = kWidth - kMargin;
  Add({.id = kLabelId, .kind = ControlKind::Static, .text = "ﾊﾟｽ名:", .rect = {kMargin, 9, 26, 8}});
  Add({.id = kSrcPathId, .kind = ControlKind::Edit, .rect = {35, 7, 196, 12}});
  Add({.id = kSrcRefreshId,
       .kind = ControlKind::PushButton,
       .text = "最新の状態に更新(&N)",
       .rect = {right - 86, 6, 86, kButtonH}});

  Add({.id = kLabelId, .kind = ControlKind::Static, .text = "ﾌｫﾙﾀﾞ(&P):", .rect = {kFoldersX, kLabelY, 60, 8}});
  Add({.id = kSrcFoldersId, .kind = ControlKind::ListBox, .rect = {kFoldersX, kListY, kFoldersW, kListH}});
  Add({.id = kLabelId, .kind = ControlKind::Static, .text = "ﾌｧｲﾙ(&F):", .rect = {kFilesX, kLabelY, 60, 8}});
  Add({.id = kSrcFilesId,
       .kind = ControlKind::ListBox,
       .rect = {kFilesX, kListY, kFilesW, kListH},
       .multiSelect = true});

  Add({.id = kLabelId, .kind = ControlKind::Static, .text = "ﾄﾞﾗｲﾌﾞ(&D):", .rect = {kRightX, kLabelY, kRightW, 8}});
  Add({.id = kSrcDrivesId, .kind = ControlKind::ListBox, .rect = {kRightX, kListY, kRightW, 56}});
  Add({.id = kSrcRootId, .kind = ControlKind::PushButton, .text = "&\\:", .rect = {kRightX, 96, 24, kButtonH}});
  Add({.id = kSrcVtsiReadId,
       .kind = ControlKind::CheckBox,
       .text = "VTSI情報でﾘｰﾄﾞ",
       .rect = {kRightX, 114, kRightW, 10}});
  Add({.id = kLabelId, .kind = ControlKind::Static, .text = "ﾁｬﾌﾟﾀｰ検出方法：", .rect = {kRightX, 126, kRightW, 8}});
  Add({.id = kSrcBySectorId,
       .kind = ControlKind::RadioButton,
       .text = "ｾｸﾀ情報一致",
       .rect = {kRightX + kRadioIndent, 135, kRightW - kRadioIndent, 10},
       .groupStart = true});
  Add({.id = kSrcByCellId,
       .kind = ControlKind::RadioButton,
       .text = "ｾﾙ数をｶｳﾝﾄ",
       .rect = {kRightX + kRadioIndent, 146, kRightW - kRadioIndent, 10}});
  Add({.id = kLabelId, .kind = ControlKind::Static, .text = "ﾀｲﾄﾙ:", .rect = {kRightX, 161, 24, 8}});
  Add({.id = kSrcVtsiTitleId, .kind = ControlKind::ComboBox, .rect = {kRightX + 24, 159, kRightW - 24, 12}});
  Add({.id = kSrcFastReadId,
       .kind = ControlKind::CheckBox,
       .text = "高速読み込み",
       .rect = {kRightX, 176, kRightW, 10}});
  Add({.id = kSrcTitleInfoId,
       .kind = ControlKind::PushButton,
       .text = "ﾀｲﾄﾙ情報表示",
       .rect = {kRightX, 190, kRightW, kButtonH}});
  Add({.id = ui::kIdOk, .kind = ControlKind::DefPushButton, .text = "選択(&S)", .rect = {kRightX, 210, 40, kButtonH}});
  Add({.id = ui::kIdCancel,
       .kind = ControlKind::PushButton,
       .text = "ｷｬﾝｾﾙ(&C)",
       .rect = {right - 40, 210, 40, kButtonH}});
}

void SrcPathSelectDialog::ShowOptions() {
  const TimeListBlock& tl = session_.timeList();
  const bool vtsi = tl.TL_VtsiRead == 1;
  Get(kSrcVtsiReadId).checked = vtsi ? 1 : 0;
  CheckRadio(tl.TL_ChapterByCell == 1 ? kSrcByCellId : kSrcBySectorId);
  Get(kSrcBySectorId).enabled = vtsi;
  Get(kSrcByCellId).enabled = vtsi;
  Get(kSrcVtsiTitleId).enabled = vtsi;
  Get(kSrcFastReadId).checked = tl.TL_FastRead == 1 ? 1 : 0;
}

void SrcPathSelectDialog::Fill(const std::string& path) {
  currentPath_ = ui::ChooserPath(path);
  Get(kSrcPathId).text = currentPath_;
  ui::SetListItems(Get(kSrcFoldersId), ui::FolderItems(currentPath_), kFolderBase);
  ui::SetListItems(Get(kSrcFilesId), InputFileItems(currentPath_, session_.timeList().TL_VtsiRead == 1), kFileBase);
  ui::Control& drives = Get(kSrcDrivesId);
  drives.items = ui::DriveItems();
  drives.topIndex = 0;
  drives.selection = ui::DriveIndexFor(drives.items, currentPath_);
  FillVtsiTitles();
}

// Every title, then each title of the first selected VTSI; every title when it cannot be read
// (confirming then says why).
void SrcPathSelectDialog::FillVtsiTitles() {
  ui::Control& titles = Get(kSrcVtsiTitleId);
  const int kept = titles.selection;
  titles.items = {"全ﾀｲﾄﾙ"};
  const ui::Control& files = Get(kSrcFilesId);
  const std::vector<int> rows = SelectedRows(files);
  if (session_.timeList().TL_VtsiRead == 1 && !rows.empty()) {
    VtsiChapters chapters;
    if (ReadVtsiChapters(session_, currentPath_ + files.items[static_cast<size_t>(rows.front())], chapters) ==
        VtsiRead::kOk) {
      char item[32];
      for (int32_t t = 1; t <= chapters.choice.titleCount; ++t) {
        std::snprintf(item, sizeof item, ui::Translate("ﾀｲﾄﾙ%02d"), t);
        titles.items.push_back(item);
      }
    }
  }
  titles.selection = kept > 0 && static_cast<size_t>(kept) < titles.items.size() ? kept : 0;
}

// A root that cannot be listed (a medium gone without being unmounted) shows in the path line
// over empty lists. The file list is emptied too, so that OK cannot pair the root with names
// from the folder shown before.
void SrcPathSelectDialog::ShowUnlistedRoot(const std::string& root) {
  // The drive list is left alone here, so the drive just chosen stays marked.
  currentPath_ = ui::ChooserPath(root);
  Get(kSrcPathId).text = currentPath_;
  ui::ClearListItems(Get(kSrcFoldersId));
  ui::ClearListItems(Get(kSrcFilesId));
}

// A title chosen in the title list is loaded by its title set's VTSI: VTSI mode, the VTSI
// selected, the title chosen.
void SrcPathSelectDialog::OnTitleInfo() {
  std::optional<TitleSearchEntry> chosen;
  if (ShowTitleInfo(session_, host_, currentPath_, &chosen) != TitleListRead::kOk || !chosen) return;
  char name[16];
  std::snprintf(name, sizeof name, "VTS_%02d_0.IFO", chosen->titleSet);
  if (session_.timeList().TL_VtsiRead != 1) {
    session_.timeList().TL_VtsiRead = 1;
    ShowOptions();
    Fill(currentPath_);
  }
  ui::Control& files = Get(kSrcFilesId);
  for (size_t i = 0; i < files.items.size(); ++i) {
    if (!EqualsNoCase(files.items[i], name)) continue;
    files.selected = {static_cast<int>(i)};
    files.selection = static_cast<int>(i);
    FillVtsiTitles();
    ui::Control& titles = Get(kSrcVtsiTitleId);
    if (chosen->titleInSet > 0 && static_cast<size_t>(chosen->titleInSet) < titles.items.size())
      titles.selection = chosen->titleInSet;
    return;
  }
}

void SrcPathSelectDialog::OnVtsiRead() {
  // Stored first, because both calls below read the mode from the time list block and not from the
  // check box.
  session_.timeList().TL_VtsiRead = Get(kSrcVtsiReadId).checked != 0 ? 1 : 0;
  ShowOptions();
  Fill(currentPath_);
}

void SrcPathSelectDialog::OnFolderSelected() {
  const std::string* item = ui::SelectedListItem(Get(kSrcFoldersId));
  if (item == nullptr) return;
  // EnterFolder builds a new string before Fill runs, so it does not matter that Fill replaces the
  // list that item points into.
  Fill(ui::EnterFolder(currentPath_, *item));
}

void SrcPathSelectDialog::OnDriveSelected() {
  const std::string* item = ui::SelectedListItem(Get(kSrcDrivesId));
  if (item == nullptr) return;
  const std::string root = *item;  // Fill replaces the items
  if (DirectoryExists(root))
    Fill(root);
  else
    ShowUnlistedRoot(root);
}

void SrcPathSelectDialog::OnRefresh() {
  // A copy is edited, so after an error the path line still shows what was typed.
  std::string path = Get(kSrcPathId).text;
  Trim(path);
  EnsureTrailingSeparator(path);
  // A relative path such as "VIDEO_TS" stops here with the message about the form, before the disk
  // is asked whether it exists.
  if (path[0] != '/') {
    ui::ShowError(host_, kMalformedPathMessage);
    return;
  }
  if (!DirectoryExists(path)) {
    ui::ShowError(host_, kMissingPathMessage);
    return;
  }
  Fill(path);
}

void SrcPathSelectDialog::OnOk() {
  const ui::Control& files = Get(kSrcFilesId);
  const std::vector<int> rows = SelectedRows(files);
  if (rows.empty()) {
    ui::ShowError(host_, kNoFileSelectedMessage);
    return;
  }
  if (session_.timeList().TL_VtsiRead == 1) {
    if (TakeVtsiInput(session_, host_, currentPath_ + files.items[static_cast<size_t>(rows.front())],
                      std::max(Get(kSrcVtsiTitleId).selection, 0)) != VtsiInputResult::kTaken)
      return;
  } else if (!TakePlainFiles(rows)) {
    return;
  }
  folder_ = currentPath_;
  EndDialog(ui::kIdOk);
}

// Works in two passes: all paths are built and checked before the time list is touched, so a path
// that is too long leaves the previous input intact.
bool SrcPathSelectDialog::TakePlainFiles(const std::vector<int>& rows) {
  const ui::Control& files = Get(kSrcFilesId);
  std::vector<std::string> paths;
  for (int row : rows) {
    // Rows after the first kMaxInputFiles are not taken.
    if (paths.size() == static_cast<size_t>(kMaxInputFiles)) break;
    paths.push_back(currentPath_ + files.items[static_cast<size_t>(row)]);
    // The length is in bytes, and a Japanese character usually takes three in UTF-8. The longest
    // path accepted is kPathFieldSize - 1 bytes.
    if (paths.back().size() >= kPathFieldSize) {
      ui::ShowError(host_, std::string(kPathTooLongMessage) + "\n" + paths.back());
      return false;
    }
  }
  TimeListBlock& tl = session_.timeList();
  for (size_t i = 0; i < paths.size(); ++i) SetFieldText(tl.TL_FName[i], paths[i]);
  // Slots after the last new path keep their old names, so this count decides which entries are in
  // use.
  tl.TL_FileNum = static_cast<int32_t>(paths.size());
  return true;
}

}  // namespace nemra
