// The main window's editing commands: marks and chapter flags, the DVD Contents with its title
// attributes, the chapter tools and the time list and project files. Each runs its operation, then shows the labels.
#include "app/main_window.h"
#include "app/main_window_ids.h"
#include "authoring/create_dvd_image.h"
#include "contents/att_set_dialog.h"
#include "contents/chapter_tools.h"
#include "contents/clipboard_ops.h"
#include "contents/contents_view.h"
#include "contents/title_building.h"
#include "input/marks.h"
#include "persist/project_file.h"
#include "persist/time_list_file.h"
#include "workspace/session.h"

namespace nemra::app {

void MyDialog::MapEditCommands() {
  using ui::Notify;
  auto on = [this](int id, std::function<void()> op) {
    On(id, Notify::Clicked, [this, op = std::move(op)] {
      op();
      ShowLabels();
    });
  };
  Session& s = session_;
  ui::Host& h = host_;
  auto input = [this]() -> ui::Control& { return Get(kIdTimeList); };
  auto contents = [this]() -> ui::Control& { return Get(kIdContents); };
  const auto preview = [this] { UpdatePreview(); };
  // Commands that reselect a line of the time list leave the keyboard focus on it.
  auto onList = [this, on](int id, std::function<void()> op) {
    on(id, [this, op = std::move(op)] {
      op();
      focusRequest = kIdTimeList;
    });
  };

  // Marks and chapter flags.
  on(kIdSetStart, [&s, input] { SetStartMark(s, input()); });
  on(kIdSetEnd, [&s, input] { SetEndMark(s, input()); });
  onList(kIdChapterToggle, [&s, input] { ToggleChapter(s, input()); });
  onList(kIdChapterClear, [&s, &h, input] { ClearAllChapters(s, h, input()); });
  onList(kIdPrevCell, [&s, input, preview] { PrevCellStart(s, input(), preview); });
  onList(kIdNextCell, [&s, input, preview] { NextCellStart(s, input(), preview); });
  onList(kIdPrevChapter, [&s, input, preview] { PrevChapterStart(s, input(), preview); });
  onList(kIdNextChapter, [&s, input, preview] { NextChapterStart(s, input(), preview); });

  // The DVD Contents.
  on(kIdAppendRange, [&s, &h, contents] { AppendMarkedRange(s, h, contents()); });
  on(kIdAppendCell, [&s, &h, input, contents] { AppendCell(s, h, input(), contents()); });
  on(kIdAppendChapter, [&s, &h, input, contents] { AppendChapter(s, h, input(), contents()); });
  on(kIdAppendSelection, [&s, &h, input, contents] { AppendSelection(s, h, input(), contents()); });
  on(kMenuAppendChosenTitle, [&s, &h, contents] { AppendChosenTitle(s, h, contents()); });
  on(kIdPrevTitle, [&s, contents] { PrevTitle(s, contents()); });
  on(kIdNextTitle, [&s, contents] { NextTitle(s, contents()); });
  on(kIdCut, [&s, &h, contents] { CutGroup(s, h, contents()); });
  on(kIdCopy, [&s, &h, contents] { CopyGroup(s, h, contents()); });
  on(kIdPasteBefore, [&s, &h, contents] { PasteBefore(s, h, contents()); });
  on(kIdPasteAfter, [&s, &h, contents] { PasteAfter(s, h, contents()); });
  on(kIdPasteTitle, [&s, &h, contents] { PasteTitle(s, h, contents()); });
  on(kIdDeleteTitle, [&s, &h, contents] { DeleteTitle(s, h, contents()); });

  on(kIdTitleAttributes, [this, &s, &h] { OpenTitleAttributes(s, h, chooser_); });

  // Chapter tools.
  onList(kMenuChaptersByInterval, [&s, &h, input] { SetChaptersAtInterval(s, h, input()); });
  onList(kMenuChaptersFromListNew, [&s, &h, input] { SetChaptersFromList(s, h, input(), true); });
  onList(kMenuChaptersFromListAdd, [&s, &h, input] { SetChaptersFromList(s, h, input(), false); });

  // Time list and project files. A project replaces the settings too: the output folder box
  // shows the project's folder.
  on(kMenuOpenTimeList, [&s, &h] { OpenTimeList(s, h); });
  on(kMenuSaveTimeList, [&s, &h] { SaveTimeList(s, h); });
  on(kMenuOpenProject, [this, &s, &h, contents] {
    OpenProject(s, h, [this, &s, contents] {
      RefreshContentsView(s, contents());
      Get(kIdOutputDir).text = FieldText(s.settings().ST_OutputDir);
    });
  });
  on(kMenuSaveProject, [&s, &h] { SaveProject(s, h); });

  // The disc image, written to the folder the output folder box names as it stands; with the
  // option set, also as an ISO image beside that folder.
  on(kIdCreateImage, [this, &s, &h] {
    const std::optional<std::string> iso =
        s.settings().ST_IsoImage == 1 ? std::optional<std::string>("") : std::nullopt;
    CreateDvdImage(s, h, Get(kIdOutputDir).text, iso);
  });
}

}  // namespace nemra::app
