// The desktop program end to end under the offscreen platform: started as main() starts it,
// a folder dropped on the main window, the input dialog answered through its widgets, the
// load with its progress window, the time list and labels it leaves, and the quit question.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window_ids.h"
#include "app/my_app.h"
#include "gui/dialog_view.h"
#include "gui/dialog_window.h"
#include "gui/frame_window_view.h"
#include "gui/gui_test_helpers.h"
#include "gui/qt_host.h"
#include "gui/qt_text.h"
#include "input/src_path_select_dialog.h"
#include "persist/history.h"
#include "platform/fs.h"
#include "support/test_paths.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::gui {
namespace {

using testing::WaitUntil;

// Bounds for the waits: generous, since only a broken program comes near them.
constexpr int kStepDeadlineMs = 15000;
constexpr int kWaitMs = 10000;

// Points NEMRA_HOME at a folder for the lifetime of the object.
class ScopedHome {
 public:
  explicit ScopedHome(const std::string& dir) {
    if (const char* old = getenv("NEMRA_HOME")) saved_ = old;
    setenv("NEMRA_HOME", dir.c_str(), 1);
  }
  ~ScopedHome() {
    if (saved_)
      setenv("NEMRA_HOME", saved_->c_str(), 1);
    else
      unsetenv("NEMRA_HOME");
  }
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

 private:
  std::optional<std::string> saved_;
};

// The real host, with a record of the progress calls: a load of a small file is over in
// milliseconds, so what the window showed is noted at each call rather than looked at later.
class RecordingHost : public QtHost {
 public:
  struct Draw {
    int64_t done = 0;
    int64_t total = 0;
    bool visible = false;   // the progress window was on screen
    int64_t shownDone = 0;  // what the window took
    QString caption;
  };

  void OpenProgress(const std::string& caption, int32_t* abortFlag) override {
    QtHost::OpenProgress(caption, abortFlag);
    ++opened;
    openCaptions.push_back(ToQt(caption));
    window = Progress();
    openedVisible = window && window->isVisible();
  }
  void DrawProgress(int64_t done, int64_t total, ui::ProgressColor color) override {
    QtHost::DrawProgress(done, total, color);
    ProgressWindow* shown = Progress();
    draws.push_back({done, total, shown && shown->isVisible(), shown ? shown->Done() : -1,
                     shown ? shown->windowTitle() : QString()});
  }
  void CloseProgress() override {
    if (Progress()) ++closed;
    QtHost::CloseProgress();
  }

  int opened = 0;
  int closed = 0;
  bool openedVisible = false;
  std::vector<QString> openCaptions;
  std::vector<Draw> draws;
  QPointer<ProgressWindow> window;
};

// Acts on modal windows from inside their own event loops: every few milliseconds the active
// modal widget goes to the next step, which returns true once it has done its part. A modal
// window that comes after the last step is noted and rejected; past the deadline whatever is
// left open is rejected too, so a step that never comes fails the test instead of hanging it.
class ModalScript {
 public:
  using Step = std::function<bool(QWidget* modal)>;

  explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Tick(); });
    timer_.start(5);
  }

  bool Finished() const { return next_ == steps_.size(); }
  const std::vector<QString>& Unexpected() const { return unexpected_; }

 private:
  static QString Describe(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) return box->windowTitle() + QStringLiteral(": ") + box->text();
    return modal->windowTitle();
  }
  static void Reject(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }

  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (busy_) {
      // A window that a step's own action opened is not for the next step.
      if (modal != stepping_) {
        unexpected_.push_back(Describe(modal));
        Reject(modal);
      }
      return;
    }
    if (clock_.elapsed() > kStepDeadlineMs || next_ == steps_.size()) {
      unexpected_.push_back(Describe(modal));
      Reject(modal);
      return;
    }
    // The step runs from the event loop rather than from this timer, which Qt does not fire
    // again while its slot runs: windows opened by the step are still seen here.
    busy_ = true;
    stepping_ = modal;
    QMetaObject::invokeMethod(
        &timer_,
        [this] {
          const bool done = stepping_ && steps_[next_](stepping_);
          stepping_ = nullptr;
          busy_ = false;
          if (done) ++next_;
        },
        Qt::QueuedConnection);
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  bool busy_ = false;
  QPointer<QWidget> stepping_;
  std::vector<QString> unexpected_;
  QElapsedTimer clock_;
  QTimer timer_;
};

template <class Widget>
Widget* ControlOf(DialogView* view, int id) {
  return view ? qobject_cast<Widget*>(view->ControlWidget(id)) : nullptr;
}

QString LabelText(DialogView* view, int id) {
  const QLabel* label = ControlOf<QLabel>(view, id);
  return label ? label->text() : QStringLiteral("<no label %1>").arg(id);
}

// The input dialog: it opened in `folder` and lists the VOB; the file is chosen by clicking
// its row and the dialog confirmed with its 選択 button, both through the rendered widgets.
ModalScript::Step ChooseVob(const std::string& folder, bool& chosen) {
  return [folder, &chosen](QWidget* modal) {
    auto* window = qobject_cast<DialogWindow*>(modal);
    if (!window) return false;
    EXPECT_EQ(window->windowTitle(), QStringLiteral("入力ﾌｧｲﾙ選択"));
    DialogView* view = window->View();
    auto* path = ControlOf<QLineEdit>(view, kSrcPathId);
    auto* files = ControlOf<QListView>(view, kSrcFilesId);
    auto* ok = ControlOf<QPushButton>(view, ui::kIdOk);
    if (!path || !files || !ok) {
      ADD_FAILURE() << "the input dialog lacks its path edit, file list or OK button";
      window->RequestClose();
      return true;
    }
    EXPECT_EQ(path->text(), ToQt(folder));
    const QAbstractItemModel* rows = files->model();
    int vobRow = -1;
    for (int row = 0; row < rows->rowCount(); ++row)
      if (rows->data(rows->index(row, 0)).toString() == QStringLiteral("VTS_01_1.VOB")) vobRow = row;
    if (vobRow < 0) {
      ADD_FAILURE() << "VTS_01_1.VOB is not in the file list (" << rows->rowCount() << " rows)";
      window->RequestClose();
      return true;
    }

    // The dialog preselects the first file: clear it in the widget, so that the row the model
    // ends up with can only have come from the click.
    ui::Control& fileControl = view->Model().Get(kSrcFilesId);
    files->clearSelection();
    EXPECT_TRUE(WaitUntil([&] { return fileControl.selected.empty(); }, kWaitMs));
    const QRect rowRect = files->visualRect(rows->index(vobRow, 0));
    EXPECT_TRUE(rowRect.isValid());
    QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::NoModifier, rowRect.center());
    EXPECT_TRUE(WaitUntil([&] { return fileControl.selected == std::vector<int>{vobRow}; }, kWaitMs));

    EXPECT_EQ(ok->text(), QStringLiteral("選択(&S)"));
    chosen = true;
    QTest::mouseClick(ok, Qt::LeftButton);
    return true;
  };
}

// The quit question, answered with a click on `answer`.
ModalScript::Step AnswerQuit(QMessageBox::StandardButton answer, int& asked) {
  return [answer, &asked](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return false;
    ++asked;
    EXPECT_EQ(box->text(), QStringLiteral("終了しますか？"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("確認"));
    QAbstractButton* button = box->button(answer);
    if (!button) {
      ADD_FAILURE() << "the quit question has no such button";
      box->reject();
      return true;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
  };
}

TEST(EndToEnd, DropLoadAndQuit) {
  TempDir home("e2e");
  ASSERT_FALSE(home.path().empty());
  const ScopedHome scopedHome(home.path());
  const std::string historyPath = home.File(kHistoryFileName);
  const std::string videoTs = TestData("dvd43/VIDEO_TS");

  // As main() does, without the logo: TMyApp leaves it to the caller.
  Session session;
  RecordingHost host;
  app::TMyApp app(session, host);
  const char* argv[] = {"nemra"};
  app.Start(1, argv);
  EXPECT_EQ(session.programDir, home.path() + "/");
  FrameWindowView window(app.frame().window());
  host.SetMainWindow(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  DialogView* client = window.Client();
  ASSERT_NE(client, nullptr);
  auto* timeList = ControlOf<QListView>(client, app::kIdTimeList);
  ASSERT_NE(timeList, nullptr);
  EXPECT_EQ(timeList->model()->rowCount(), 0);

  // Drop the folder; the input dialog opens from the drop and is answered from its own loop.
  bool chosen = false;
  {
    ModalScript script({ChooseVob(videoTs + "/", chosen)});
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(ToQt(videoTs))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    const bool loaded = WaitUntil([&] { return script.Finished() && timeList->model()->rowCount() > 0; }, kWaitMs);
    // Anything the load still had to say would have come by now.
    QCoreApplication::processEvents();
    for (const QString& text : script.Unexpected()) ADD_FAILURE() << "unexpected window: " << FromQt(text);
    ASSERT_TRUE(loaded) << "dialog answered: " << chosen << ", rows: " << timeList->model()->rowCount();
  }
  ASSERT_TRUE(chosen);
  EXPECT_EQ(session.Busy, 0);

  // The load showed the progress window with its caption while it drew, and closed it.
  EXPECT_EQ(host.opened, 1);
  EXPECT_EQ(host.closed, 1);
  EXPECT_EQ(host.openCaptions, std::vector<QString>{QStringLiteral("VOBファイル読み込み中")});
  EXPECT_TRUE(host.openedVisible);
  ASSERT_FALSE(host.draws.empty());
  for (const RecordingHost::Draw& draw : host.draws) {
    EXPECT_TRUE(draw.visible) << draw.done << " / " << draw.total;
    EXPECT_EQ(draw.shownDone, draw.done);
    EXPECT_EQ(draw.caption, QStringLiteral("VOBファイル読み込み中"));
    EXPECT_LE(draw.done, draw.total);
  }
  EXPECT_GT(host.draws.back().done, 0);
  EXPECT_EQ(host.Progress(), nullptr);
  EXPECT_TRUE(!host.window || !host.window->isVisible());

  // What the main window shows: the time list and the labels, in the rendered widgets.
  ASSERT_TRUE(WaitUntil([&] { return timeList->model()->rowCount() == 21; }, kWaitMs))
      << timeList->model()->rowCount() << " rows";
  const QAbstractItemModel* lines = timeList->model();
  EXPECT_EQ(lines->data(lines->index(0, 0)).toString(), QStringLiteral(" >*00001 (00:00:00.000)"));
  EXPECT_TRUE(timeList->selectionModel()->isRowSelected(0, QModelIndex()));
  EXPECT_EQ(LabelText(client, app::kIdStartLabel), QStringLiteral("S:00001 ～"));
  EXPECT_EQ(LabelText(client, app::kIdEndLabel), QStringLiteral("E:00021"));
  EXPECT_EQ(LabelText(client, app::kIdInputSize), QStringLiteral("ｻｲｽﾞ: 0.001 GB"));
  EXPECT_EQ(FieldText(session.settings().ST_InputDir), videoTs + "/");

  // Quit with the 終了 button, answer No: the window stays and nothing is written yet.
  EXPECT_FALSE(FileExists(historyPath));
  int asked = 0;
  {
    ModalScript script({AnswerQuit(QMessageBox::No, asked)});
    auto* quit = ControlOf<QPushButton>(client, app::kIdQuit);
    ASSERT_NE(quit, nullptr);
    QTest::mouseClick(quit, Qt::LeftButton);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(script.Unexpected().empty());
  }
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(app.frame().destroyed());
  EXPECT_FALSE(FileExists(historyPath));

  // The close box, answered Yes: the window goes and the history file is written.
  {
    ModalScript script({AnswerQuit(QMessageBox::Yes, asked)});
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(script.Unexpected().empty());
  }
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(app.frame().destroyed());
  ASSERT_TRUE(FileExists(historyPath));
  // It keeps the folder of the drop for the next run.
  SettingsRecord saved{};
  LoadHistory(saved, historyPath, DetectStartupPaths());
  EXPECT_EQ(FieldText(saved.ST_InputDir), videoTs + "/");
}

}  // namespace
}  // namespace nemra::gui
