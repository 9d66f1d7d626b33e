#include "app/main_window.h"

#include "app/help.h"
#include "app/logo_dialog.h"
#include "app/path_select_dialogs.h"
#include "app/setting_dialog.h"
#include "app/version_dialog.h"
#include "contents/contents_view.h"
#include "dvdvr/vro_to_vob_dialog.h"
#include "input/loader.h"
#include "input/playback_files.h"
#include "input/src_path_select_dialog.h"
#include "menuimport/menu_import_dialog.h"
#include "persist/history.h"
#include "persist/settings_defaults.h"
#include "platform/fs.h"
#include "platform/program_dir.h"
#include "platform/strings.h"
#include "ui/long_work_scope.h"
#include "workspace/defaults.h"
#include "workspace/display_text.h"
#include "workspace/session.h"

namespace nemra::app {

// ---- client ----

MyDialog::MyDialog(Session& session, ui::Host& host, std::function<void()> requestClose)
    : session_(session), host_(host), requestClose_(std::move(requestClose)) {
  // The order matters: SetUp looks up controls with Get, so AddControls must have created them.
  AddControls();
  MapCommands();
  SetUp();
}

void MyDialog::MapCommands() {
  using ui::Notify;
  auto click = [this](int id, void (MyDialog::*op)()) { On(id, Notify::Clicked, [this, op] { (this->*op)(); }); };

  click(kIdLoad, &MyDialog::LoadCommand);
  click(kMenuOpenInput, &MyDialog::LoadCommand);
  click(kIdQuit, &MyDialog::Quit);
  click(kMenuQuit, &MyDialog::Quit);
  click(kIdHelp, &MyDialog::Help);
  click(kMenuHelp, &MyDialog::Help);
  click(kMenuVersion, &MyDialog::ShowVersion);
  click(kIdBrowseOutput, &MyDialog::ChooseOutput);
  click(kIdOptions, &MyDialog::OpenOptionsDialog);
  click(kMenuVroConvert, &MyDialog::ConvertVro);
  On(kIdTimeList, Notify::SelChange, [this] { UpdatePreview(); });

  MapEditCommands();
  MapPreviewCommands();
  MapPlaybackCommands();

  for (int id : {kMenuMenuImport, kIdMenuImport}) On(id, Notify::Clicked, [this] { OpenMenuImportDialog(); });
}

void MyDialog::OpenMenuImportDialog() {
  OpenMenuImport(session_, host_, chooser_, Get(kIdOutputDir).text, MenuImportEngineCalls());
}

void MyDialog::SetUp() {
  SetWorkspaceDefaults(session_);
  // The menu import's start-up values join here once that subsystem exists.
  session_.project().ChapterInterval = 180;

  // The texts go into session_.labels first, since ShowLabels copies from there; the call to
  // RefreshContentsView must also come before it.
  session_.labels.startMark = StartMarkLabel(0);
  session_.labels.endMark = EndMarkLabel(0);
  session_.labels.inputSize = FormatGbSize(0);
  RefreshContentsView(session_, Get(kIdContents));  // title 01 of 00, size 0.000 GB
  ShowLabels();
  Get(kIdOutputDir).text = FieldText(session_.settings().ST_OutputDir);

  // These hooks are how the window's owner reaches the client; MyFrameWindow::RequestClose calls
  // onClose itself when no renderer is attached.
  onDrop = [this](const std::vector<std::string>& paths) { Drop(paths); };
  onClose = [this] { return ConfirmClose(); };
}

void MyDialog::ShowLabels() {
  Get(kIdStartLabel).text = session_.labels.startMark;
  Get(kIdEndLabel).text = session_.labels.endMark;
  Get(kIdInputSize).text = session_.labels.inputSize;
  Get(kIdTitleLabel).text = session_.labels.titleLabel;
  Get(kIdContentsSize).text = session_.labels.contentsSize;
  ++revision;
}

void MyDialog::LoadCommand() {
  if (session_.Busy == 1) return;
  SettingsRecord& st = session_.settings();
  SrcPathSelectDialog dialog(session_, host_, FieldText(st.ST_InputDir), kLoadDialogCaption);
  if (host_.RunModal(dialog) != ui::kIdOk) return;
  // The chooser's folder came from a listing; one too long for the field keeps the old one.
  SetFieldText(st.ST_InputDir, dialog.folder());

  {
    ui::LongWorkScope work(host_, session_.Busy, session_.AbortReq);
    work.MarkBusy();
    LoadInput(session_, host_);  // reports its own failures and empties the list then
  }

  ShowLabels();  // the loader sets the label texts on success only
  ShowRefilledTimeList();
}

void MyDialog::ShowRefilledTimeList() {
  ui::Control& list = Get(kIdTimeList);
  const bool any = list.ItemCount() > 0;
  list.selected = any ? std::vector<int>{0} : std::vector<int>{};
  list.selection = any ? 0 : -1;
  list.topIndex = 0;
  ++revision;
  // The preview follows the refilled list, whose caret is on line 0 whatever line it was on before.
  UpdatePreview();
}

void MyDialog::ConvertVro() {
  // A run that fills the time list sets the labels too; both show behind the dialog.
  OpenVroConversion(session_, host_, chooser_, [this] {
    ShowLabels();
    ShowRefilledTimeList();
  });
}

// Only the first path counts. A directory is used itself, a file gives its parent folder, and
// LoadCommand then picks the folder up through ST_InputDir, so the user still confirms in the
// input dialog.
void MyDialog::Drop(const std::vector<std::string>& paths) {
  if (session_.Busy == 1 || paths.empty()) return;
  const std::string& path = paths.front();
  if (path.empty() || path[0] != '/') return;  // drops name absolute paths; anything else is not ours
  const std::optional<FileInfo> info = Stat(path);
  if (!info) return;  // vanished before the drop arrived
  std::string folder = path;
  if (info->isDirectory)
    EnsureTrailingSeparator(folder);
  else
    folder = ParentFolder(path);
  // A folder too long for the field ends the drop here; going on would open the dialog on the
  // previous folder.
  if (!SetFieldText(session_.settings().ST_InputDir, folder)) return;
  LoadCommand();
  host_.BringToFront();
}

bool MyDialog::ConfirmClose() {
  if (session_.Busy == 1) return false;
  if (session_.timeList().TL_FileNum > 0) return ui::AskYesNo(host_, kQuitQuestion);
  return true;
}

// Only a request: it runs the frame's RequestClose, and ConfirmClose can still refuse.
void MyDialog::Quit() { requestClose_(); }

void MyDialog::Help() { ShowHelp(session_, host_); }

void MyDialog::ShowVersion() {
  VersionDialog dialog;
  host_.RunModal(dialog);
}

void MyDialog::ChooseOutput() {
  ChooseOutputFolder(session_, host_, Get(kIdOutputDir).text);
  ++revision;
}

void MyDialog::OpenOptionsDialog() {
  // The callback lets a changed ST_Preview take effect: UpdatePreview opens the window or asks it
  // to close.
  OpenOptions(session_, host_, [this] { UpdatePreview(); });
}

// ---- frame ----

MyFrameWindow::MyFrameWindow(Session& session, ui::Host& host) : session_(session), host_(host) {
  session.Busy = 0;
  session.AbortReq = 0;
  session.timeList().TL_VtsiRead = 0;
  session.timeList().TL_ChapterByCell = 0;
  session.timeList().TL_FastRead = 1;
  session.project().IlvFound = 0;

  // The settings must be in place before the client shows them.
  LoadHistory(session.settings(), HistoryFilePath(session.programDir), DetectStartupPaths());

  window_.caption = kProgramTitle;
  window_.className = kMainClassName;
  window_.clientWidth = kMainClientWidth;
  window_.clientHeight = kMainClientHeight;
  window_.fixedSize = true;
  window_.menu = MainMenu();
  // client_ owns the dialog while window_ gets a plain pointer, so the dialog must stay alive as
  // long as the window uses it.
  client_ = std::make_unique<MyDialog>(session, host, [this] { RequestClose(); });
  window_.client = client_.get();
  window_.onDestroy = [this] { Destroy(); };
}

void MyFrameWindow::ShowLogo() {
  LogoDialog logo(session_.programDir);
  host_.RunModal(logo);
}

// With a renderer, this only passes the request on, and Destroy follows from onDestroy once the
// window goes. Without one, the client's onClose decides and Destroy is called directly.
void MyFrameWindow::RequestClose() {
  if (destroyed_) return;
  if (window_.requestClose) {
    window_.requestClose();
    return;
  }
  if (client_->onClose && !client_->onClose()) return;
  Destroy();
}

void MyFrameWindow::Destroy() {
  if (destroyed_) return;
  // Set before the work, so a second call, such as onDestroy after a direct close, does nothing.
  // The settings go to the same path the constructor loaded them from.
  destroyed_ = true;
  SaveHistory(session_.settings(), HistoryFilePath(session_.programDir));
  DeletePlaybackWorkFiles(session_.programDir);
}

}  // namespace nemra::app
