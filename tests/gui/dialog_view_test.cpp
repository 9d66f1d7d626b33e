/*
 * Builds small ui::Dialog models, shows each in a DialogView and checks the exchange between them
 * in both directions. What the user does to a widget is in the model before a handler runs, and
 * what the handler changes is on the widgets once it has returned. Changes made outside a handler
 * are shown by Refresh, or after a short wait when the dialog's revision or a list's line source
 * changes. The view keeps working on the model it was given, so the tests declare the model first
 * and the view after it. Rectangle conversion and BitmapToImage are also tested without a view.
 */
#include "gui/dialog_view.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <cstdio>
#include <memory>

#include "gui/bitmap_image.h"
#include "gui/bitmap_pane.h"
#include "gui/gui_test_helpers.h"
#include "gui/look.h"
#include "ui/dialog.h"
#include "workspace/time_list_lines.h"

namespace nemra::gui {
namespace {

using testing::Render;
using testing::WaitUntil;
using ui::ControlKind;

// The expected dialog background, which is also what shows through a bitmap pane without a
// picture. qRgb sets full alpha, so it compares equal to opaque pixels and colours.
constexpr QRgb kGrey = qRgb(192, 192, 192);

// qobject_cast gives null if the view made a widget of another class for the id. The tests use the
// result at once, so T has to name the class listed in RendersEveryKindAtItsRectangle.
template <class T>
T* Widget(DialogView& view, int id) {
  return qobject_cast<T*>(view.ControlWidget(id));
}

// Check boxes and radio buttons react to clicks on their indicator and text only.
void ClickIndicator(DialogView& view, int id) {
  QWidget* button = view.ControlWidget(id);
  // Six pixels from the left at half the height hits the indicator. The default point of
  // mouseClick is the widget's centre, which in a control 120 px wide can lie to the right of a
  // short text.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// One control of every kind, in the layout of a small settings dialog.
struct AllKinds {
  ui::Dialog dialog;
  // Control 90 holds the address of this member, so an AllKinds must stay where it was built; a
  // copied one would still show the first one's bitmap.
  ui::Bitmap bitmap;

  AllKinds() {
    dialog.caption = "設定";
    dialog.width = 300;
    dialog.height = 130;
    // Control 90 spans x 210 to 250 and y 75 to 99 in dialog units. That is 315 to 375 px and 121
    // to 160 px, hence 60 by 39.
    bitmap.Resize(60, 39);  // the pane's size in pixels: drawn 1:1
    dialog.Add({.id = 1, .kind = ControlKind::DefPushButton, .text = "OK", .rect = {10, 110, 50, 14}});
    dialog.Add({.id = 2, .kind = ControlKind::PushButton, .text = "ｷｬﾝｾﾙ(&C)", .rect = {70, 110, 50, 14}});
    dialog.Add(
        {.id = 10, .kind = ControlKind::CheckBox, .text = "高速読み込み", .rect = {10, 14, 80, 10}, .checked = 1});
    dialog.Add({.id = 20,
                .kind = ControlKind::RadioButton,
                .text = "ｾｸﾀ情報一致",
                .rect = {10, 26, 80, 10},
                .groupStart = true,
                .checked = 1});
    // Follows the radio button that carries groupStart without another kind of control between
    // them, so 20 and 21 exclude each other.
    dialog.Add({.id = 21, .kind = ControlKind::RadioButton, .text = "ｾﾙ数をｶｳﾝﾄ", .rect = {10, 38, 80, 10}});
    // Added after the controls it frames, so the stacking checked later has to come from the view
    // and not from the order of the Add calls.
    dialog.Add({.id = 30, .kind = ControlKind::GroupBox, .text = "《編集》", .rect = {5, 4, 200, 60}});
    dialog.Add({.id = 40, .kind = ControlKind::Static, .text = "ｻｲｽﾞ: 0.000 GB", .rect = {100, 14, 90, 8}});
    dialog.Add({.id = 50, .kind = ControlKind::Edit, .text = "/home/user/VIDEO_TS", .rect = {100, 26, 100, 12}});
    dialog.Add(
        {.id = 60, .kind = ControlKind::ListBox, .rect = {210, 10, 80, 60}, .items = {"a", "b", "c"}, .selection = 1});
    dialog.Add(
        {.id = 70, .kind = ControlKind::ComboBox, .rect = {100, 42, 60, 50}, .items = {"4:3", "16:9"}, .selection = 1});
    dialog.Add({.id = 80,
                .kind = ControlKind::ScrollBar,
                .rect = {10, 70, 190, 10},
                .scrollMin = 0,
                .scrollMax = 719,
                .scrollPos = 100});
    dialog.Add({.id = 90, .kind = ControlKind::BitmapPane, .rect = {210, 75, 40, 24}, .bitmap = &bitmap});
  }
};

TEST(ControlRectPx, ConvertsEachEdge) {
  struct Case {
    ui::DialogRect du;
    QRect px;
  };
  // Both edges are converted and cut to whole pixels, at 6/4 px per horizontal and 13/8 px per
  // vertical unit, and the size is their difference. Converting the size alone would differ: one
  // unit of width is 1.5 px, cut to 1, while the edges 1 and 2 become 1 and 3 and give 2.
  const Case cases[] = {
      {{0, 0, 4, 8}, QRect(0, 0, 6, 13)},
      {{7, 9, 50, 14}, QRect(10, 14, 75, 23)},  // right 57 du = 85 px, bottom 23 du = 37 px
      {{1, 1, 1, 1}, QRect(1, 1, 2, 2)},        // 1..2 du = 1..3 px both ways
      {{3, 5, 2, 3}, QRect(4, 8, 3, 5)},        // 3..5 du = 4..7 px; 5..8 du = 8..13 px
  };
  for (const Case& c : cases) EXPECT_EQ(ControlRectPx(c.du), c.px) << c.du.x << "," << c.du.y;
  // With the second argument true the rectangle is already in pixels and passes through unchanged,
  // as the logo below does by pixelUnits.
  EXPECT_EQ(ControlRectPx({3, 5, 320, 200}, true), QRect(3, 5, 320, 200));
  ui::Dialog logo;
  logo.pixelUnits = true;
  logo.width = 320;
  logo.height = 200;
  EXPECT_EQ(DialogSizePx(logo), QSize(320, 200));
  logo.pixelUnits = false;
  // 320 * 6 / 4 = 480 and 200 * 13 / 8 = 325.
  EXPECT_EQ(DialogSizePx(logo), QSize(480, 325));
}

TEST(DialogView, RendersEveryKindAtItsRectangle) {
  AllKinds m;
  DialogView view(m.dialog);
  // 130 * 13 / 8 is 211.25, cut to 211.
  EXPECT_EQ(view.size(), QSize(450, 211));  // 300 x 130 dialog units

  struct Expect {
    int id;
    const char* type;
  };
  const Expect kinds[] = {{1, "QPushButton"},   {2, "QPushButton"},   {10, "QCheckBox"},
                          {20, "QRadioButton"}, {21, "QRadioButton"}, {30, "nemra::gui::GroupBox"},
                          {40, "QLabel"},       {50, "QLineEdit"},    {60, "QListView"},
                          {70, "QComboBox"},    {80, "QScrollBar"},   {90, "nemra::gui::BitmapPane"}};
  for (const Expect& e : kinds) {
    QWidget* widget = view.ControlWidget(e.id);
    ASSERT_NE(widget, nullptr) << e.id;
    // className names the nearest class that has Q_OBJECT, so the view's own classes appear with
    // their namespace, while a plain subclass would still give the name of its Qt base.
    EXPECT_STREQ(widget->metaObject()->className(), e.type) << e.id;
    // Framed controls are children of the view too, not of the group box; otherwise geometry()
    // would count from the box and not from the dialog's corner.
    EXPECT_EQ(widget->parentWidget(), &view);
    const QRect rect = ControlRectPx(m.dialog.Get(e.id).rect);
    if (e.id == 70) {
      // A combo box's rectangle includes its dropped list; the closed box is shorter.
      EXPECT_EQ(widget->geometry().topLeft(), rect.topLeft());
      EXPECT_EQ(widget->width(), rect.width());
      EXPECT_LT(widget->height(), rect.height());
    } else {
      EXPECT_EQ(widget->geometry(), rect) << e.id;
    }
  }

  EXPECT_TRUE(Widget<QPushButton>(view, 1)->isDefault());
  EXPECT_FALSE(Widget<QPushButton>(view, 2)->isDefault());
  EXPECT_EQ(Widget<QPushButton>(view, 2)->text(), QStringLiteral("ｷｬﾝｾﾙ(&C)"));
  EXPECT_TRUE(Widget<QCheckBox>(view, 10)->isChecked());
  EXPECT_TRUE(Widget<QRadioButton>(view, 20)->isChecked());
  EXPECT_FALSE(Widget<QRadioButton>(view, 21)->isChecked());
  EXPECT_EQ(Widget<QGroupBox>(view, 30)->title(), QStringLiteral("《編集》"));
  EXPECT_EQ(Widget<QLabel>(view, 40)->text(), QStringLiteral("ｻｲｽﾞ: 0.000 GB"));
  EXPECT_EQ(Widget<QLineEdit>(view, 50)->text(), QStringLiteral("/home/user/VIDEO_TS"));
  auto* list = Widget<QListView>(view, 60);
  EXPECT_EQ(list->model()->rowCount(), 3);
  EXPECT_EQ(list->model()->index(2, 0).data().toString(), QStringLiteral("c"));
  // Selections count from zero, so 1 is the second item, here "b" and in the combo box "16:9".
  EXPECT_EQ(list->currentIndex().row(), 1);
  auto* combo = Widget<QComboBox>(view, 70);
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText(), QStringLiteral("16:9"));
  auto* bar = Widget<QScrollBar>(view, 80);
  EXPECT_EQ(bar->orientation(), Qt::Horizontal);
  EXPECT_EQ(bar->maximum(), 719);
  EXPECT_EQ(bar->value(), 100);

  // The group box lies under the controls it frames.
  const QObjectList& children = view.children();
  // Later children are drawn over earlier ones, so the lower index lies underneath.
  EXPECT_LT(children.indexOf(view.ControlWidget(30)), children.indexOf(view.ControlWidget(10)));

  // Grey with black text for the dialog and its buttons; lists, edits and combos keep the
  // system colours.
  EXPECT_EQ(view.palette().color(QPalette::Window).rgb(), kGrey);
  for (int id : {1, 10, 20, 30}) {
    EXPECT_EQ(view.ControlWidget(id)->palette().color(QPalette::Button).rgb(), kGrey) << id;
    EXPECT_EQ(view.ControlWidget(id)->palette().color(QPalette::ButtonText).rgb(), qRgb(0, 0, 0)) << id;
  }
  // A label draws its text in the WindowText colour, not in ButtonText, so it is checked apart
  // from the buttons.
  EXPECT_EQ(view.ControlWidget(40)->palette().color(QPalette::WindowText).rgb(), qRgb(0, 0, 0));
  for (int id : {50, 60, 70}) {
    EXPECT_NE(view.ControlWidget(id)->palette().color(QPalette::Base).rgb(), kGrey) << id;
    EXPECT_NE(view.ControlWidget(id)->palette().color(QPalette::Button).rgb(), kGrey) << id;
  }
  // QFontInfo tells the font really in use and not the one asked for, so this needs the font
  // installed where the tests run.
  EXPECT_EQ(QFontInfo(view.ControlWidget(40)->font()).family(), QStringLiteral("Noto Sans CJK JP"));
  EXPECT_EQ(QFontInfo(view.ControlWidget(40)->font()).pixelSize(), 12);
}

TEST(DialogView, AClickReachesItsHandlerAndTheHandlersChangesShow) {
  AllKinds m;
  int clicks = 0;
  // The handler only writes to the model and never calls Refresh; the expectations after the click
  // rely on the view showing the changes by itself once the handler is done.
  m.dialog.On(2, ui::Notify::Clicked, [&] {
    ++clicks;
    m.dialog.Get(40).text = "ｻｲｽﾞ: 1.234 GB";
    m.dialog.Get(60).items = {"x", "y", "z", "w"};
    // Row 3 exists only in the new list of four items, so the view has to take over the items
    // before it sets the selection.
    m.dialog.Get(60).selection = 3;
    m.dialog.Get(50).enabled = false;
    m.dialog.Get(10).visible = false;
    m.dialog.Get(80).scrollPos = 500;
    m.dialog.Get(70).selection = 0;
    // Checks 21 and clears 20 in the model, and both widgets are expected to follow.
    m.dialog.CheckRadio(21);
  });
  DialogView view(m.dialog);
  view.show();
  QTest::mouseClick(view.ControlWidget(2), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Widget<QLabel>(view, 40)->text(), QStringLiteral("ｻｲｽﾞ: 1.234 GB"));
  auto* list = Widget<QListView>(view, 60);
  EXPECT_EQ(list->model()->rowCount(), 4);
  EXPECT_EQ(list->currentIndex().row(), 3);
  EXPECT_TRUE(list->selectionModel()->isRowSelected(3, QModelIndex()));
  EXPECT_FALSE(view.ControlWidget(50)->isEnabled());
  EXPECT_TRUE(view.ControlWidget(10)->isHidden());
  EXPECT_EQ(Widget<QScrollBar>(view, 80)->value(), 500);
  EXPECT_EQ(Widget<QComboBox>(view, 70)->currentIndex(), 0);
  EXPECT_FALSE(Widget<QRadioButton>(view, 20)->isChecked());
  EXPECT_TRUE(Widget<QRadioButton>(view, 21)->isChecked());

  // A disabled control does not reach its handler.
  m.dialog.Get(2).enabled = false;
  // The model was changed outside a handler, so the view is told to take over the new state before
  // the click.
  view.Refresh();
  QTest::mouseClick(view.ControlWidget(2), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST(DialogView, AStaticAnswersALeftClickOnlyWhenItsModelHasAHandler) {
  AllKinds m;
  m.dialog.Add({.id = 41, .kind = ControlKind::Static, .text = "01：", .rect = {200, 10, 30, 8}});
  int clicks = 0;
  m.dialog.On(41, ui::Notify::Clicked, [&] { ++clicks; });
  DialogView view(m.dialog);
  view.show();
  // Only this click counts: the right button on 41 and the left button on 40, which has no
  // handler, leave the counter at 1.
  QTest::mouseClick(view.ControlWidget(41), Qt::LeftButton);
  QTest::mouseClick(view.ControlWidget(41), Qt::RightButton);
  QTest::mouseClick(view.ControlWidget(40), Qt::LeftButton);  // a static without a handler
  EXPECT_EQ(clicks, 1);
}

// Each action on a scroll bar reaches the model with what was asked and where Qt would go,
// also one that cannot move the thumb; the bar then shows the position the model chose.
TEST(DialogView, AScrollBarTellsItsModelWhatWasAskedAndShowsWhereTheModelWent) {
  AllKinds m;
  std::vector<std::pair<ui::ScrollRequest, int>> seen;
  int reply = 0;
  m.dialog.On(80, ui::Notify::Scroll, [&] {
    ui::Control& bar = m.dialog.Get(80);
    // Logs the position Qt proposed before it is overwritten with the model's choice; the other
    // order would log the reply.
    seen.emplace_back(bar.scrollRequest, bar.scrollPos);
    bar.scrollPos = reply;
  });
  DialogView view(m.dialog);
  view.show();
  auto* bar = Widget<QScrollBar>(view, 80);
  using R = ui::ScrollRequest;
  struct Case {
    QAbstractSlider::SliderAction action;
    int reply;
    R request;
    int qtPosition;
  };
  // The cases form a chain, each starting where the reply before it left the bar. From 100 a page
  // of 10 proposes 90 and the model says 5; from 5 the next page stops at 0 and the model keeps 5;
  // a step then proposes 4 and the model says 0. A new or moved case changes the expected position
  // of the one after it.
  const Case cases[] = {
      {QAbstractSlider::SliderPageStepSub, 5, R::PageLeft, 90},  // from 100
      {QAbstractSlider::SliderPageStepSub, 5, R::PageLeft, 0},   // from 5: the model keeps 5
      {QAbstractSlider::SliderSingleStepSub, 0, R::LineLeft, 4},
      {QAbstractSlider::SliderToMinimum, 0, R::ToStart, 0},  // nothing to move, still told
      {QAbstractSlider::SliderSingleStepAdd, 30, R::LineRight, 1},
      {QAbstractSlider::SliderPageStepAdd, 41, R::PageRight, 40},
      {QAbstractSlider::SliderToMaximum, 719, R::ToEnd, 719},
  };
  for (const Case& c : cases) {
    seen.clear();
    // The handler runs inside triggerAction, so the reply must be in place before the call.
    reply = c.reply;
    bar->triggerAction(c.action);
    ASSERT_EQ(seen.size(), 1u) << c.action;
    EXPECT_EQ(seen[0].first, c.request) << c.action;
    EXPECT_EQ(seen[0].second, c.qtPosition) << c.action;
    // The bar shows the reply even where it differs from Qt's own target, such as 5 in place of
    // 90.
    EXPECT_EQ(bar->value(), c.reply) << c.action;
  }
  // A drag tells every position it passes.
  seen.clear();
  reply = 300;
  // With the slider held down, a change of position counts as a drag and arrives as Track. Only
  // the first report is checked, because letting go may add others.
  bar->setSliderDown(true);
  bar->setSliderPosition(300);
  bar->setSliderDown(false);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), std::make_pair(R::Track, 300));
  EXPECT_EQ(bar->value(), 300);
}

TEST(DialogView, TypedTextAndTicksAreInTheModelWhenTheHandlerRuns) {
  AllKinds m;
  std::vector<std::string> edits;
  m.dialog.On(50, ui::Notify::EditChange, [&] { edits.push_back(m.dialog.Get(50).text); });
  std::string textAtOk;
  // The values start at -1, which none of these controls takes here, so the checks below fail if
  // the handler never ran.
  int tickAtOk = -1, comboAtOk = -1, scrollAtOk = -1;
  m.dialog.On(1, ui::Notify::Clicked, [&] {
    textAtOk = m.dialog.Get(50).text;
    tickAtOk = m.dialog.Get(10).checked;
    comboAtOk = m.dialog.Get(70).selection;
    scrollAtOk = m.dialog.Get(80).scrollPos;
  });
  DialogView view(m.dialog);
  view.show();
  auto* edit = Widget<QLineEdit>(view, 50);
  edit->setFocus();
  // The first key replaces the whole selected path, so the first edit reported is "/" and not the
  // old path with a letter added.
  edit->selectAll();
  QTest::keyClicks(edit, QStringLiteral("/mnt"));
  ClickIndicator(view, 10);
  // Neither the combo box nor the scroll bar has a handler here; their new values must still be in
  // the model when OK is clicked.
  Widget<QComboBox>(view, 70)->setCurrentIndex(0);
  Widget<QScrollBar>(view, 80)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QTest::mouseClick(view.ControlWidget(1), Qt::LeftButton);

  EXPECT_EQ(edits, (std::vector<std::string>{"/", "/m", "/mn", "/mnt"}));
  EXPECT_EQ(textAtOk, "/mnt");
  EXPECT_EQ(tickAtOk, 0);
  EXPECT_EQ(comboAtOk, 0);
  EXPECT_EQ(scrollAtOk, 101);
  EXPECT_EQ(m.dialog.Get(10).checked, 0);

  // A model change announced by its revision is shown without undoing what the user typed
  // since the last exchange.
  QTest::keyClicks(edit, QStringLiteral("/x"));
  m.dialog.Get(40).text = "読み込み中";
  // Raised without calling Refresh. The view notices the new number by itself a little later,
  // hence the wait.
  ++m.dialog.revision;
  ASSERT_TRUE(WaitUntil([&] { return Widget<QLabel>(view, 40)->text() == QStringLiteral("読み込み中"); }));
  EXPECT_EQ(edit->text(), QStringLiteral("/mnt/x"));
  // ... while a text the model sets replaces it.
  m.dialog.Get(50).text = "/srv";
  view.Refresh();
  EXPECT_EQ(edit->text(), QStringLiteral("/srv"));
}

TEST(DialogView, RadioButtonsAreExclusiveWithinTheirGroupOnly) {
  ui::Dialog d;
  d.width = 200;
  d.height = 100;
  d.Add({.id = 10,
         .kind = ControlKind::RadioButton,
         .text = "a",
         .rect = {5, 5, 50, 10},
         .groupStart = true,
         .checked = 1});
  d.Add({.id = 11, .kind = ControlKind::RadioButton, .text = "b", .rect = {5, 17, 50, 10}});
  d.Add({.id = 20,
         .kind = ControlKind::RadioButton,
         .text = "c",
         .rect = {80, 5, 50, 10},
         .groupStart = true,
         .checked = 1});
  d.Add({.id = 21, .kind = ControlKind::RadioButton, .text = "d", .rect = {80, 17, 50, 10}});
  d.Add({.id = 1, .kind = ControlKind::PushButton, .text = "x", .rect = {5, 40, 50, 14}});
  // A radio button after another kind of control starts a new group.
  d.Add({.id = 30, .kind = ControlKind::RadioButton, .text = "e", .rect = {80, 40, 50, 10}, .checked = 1});
  std::vector<int> seen;
  d.On(11, ui::Notify::Clicked, [&] {
    // Clicking 11 changes only its own group. 10 goes to 0 and 11 to 1, while 20, 21 and 30 keep
    // 1, 0 and 1, and the handler already sees that state.
    for (int id : {10, 11, 20, 21, 30}) seen.push_back(d.Get(id).checked);
  });
  DialogView view(d);
  view.show();
  ClickIndicator(view, 11);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 0, 1}));
  EXPECT_FALSE(Widget<QRadioButton>(view, 10)->isChecked());
  EXPECT_TRUE(Widget<QRadioButton>(view, 20)->isChecked());
  EXPECT_TRUE(Widget<QRadioButton>(view, 30)->isChecked());

  // The model may leave a group with nothing checked.
  d.Get(20).checked = 0;
  // An exclusive Qt group refuses to uncheck its checked button by a plain setChecked(false), so
  // showing an empty group takes more than that call.
  view.Refresh();
  EXPECT_FALSE(Widget<QRadioButton>(view, 20)->isChecked());
  EXPECT_FALSE(Widget<QRadioButton>(view, 21)->isChecked());
  ClickIndicator(view, 21);
  EXPECT_TRUE(Widget<QRadioButton>(view, 21)->isChecked());
  // The click on 21 fills the emptied group again and leaves the other group's choice alone.
  EXPECT_TRUE(Widget<QRadioButton>(view, 11)->isChecked());
}

TimeListLines MakeLines(size_t count) {
  TimeListLines lines;
  lines.Reserve(count);
  char text[40];
  for (size_t i = 0; i < count; ++i) {
    // The number wraps after 99999 to keep five digits, so texts are not unique: the last of
    // 262143 lines reads 62143, with second 262142 % 60 = 2. Each line has 22 characters and fits
    // the buffer.
    std::snprintf(text, sizeof text, "  %05zu (00:00:%02zu.000)", (i + 1) % 100000, i % 60);
    lines.Append(text);
  }
  return lines;
}

struct BigList {
  // The list control points to these lines and does not hold items of its own, so a BigList must
  // not be copied or moved once it is built.
  TimeListLines lines = MakeLines(262143);
  ui::Dialog dialog;
  BigList() {
    dialog.width = 200;
    dialog.height = 200;
    dialog.Add({.id = 114,
                .kind = ControlKind::ListBox,
                .rect = {5, 5, 120, 180},
                .multiSelect = true,
                .source = &lines,
                .selection = 0});
    dialog.Add({.id = 1, .kind = ControlKind::PushButton, .text = "x", .rect = {130, 5, 50, 14}});
  }
};

TEST(DialogView, AHugeListIsReadOnDemandAndScrollsToTheModelsTopIndex) {
  BigList m;
  m.dialog.Get(114).topIndex = 200000;
  DialogView view(m.dialog);
  view.show();
  auto* list = Widget<QListView>(view, 114);
  EXPECT_EQ(list->model()->rowCount(), 262143);
  // Reads the very last row to show that the model reaches the whole source.
  EXPECT_EQ(list->model()->index(262142, 0).data().toString(), QString::fromUtf8(m.lines.Item(262142).data()));
  // No widget per line: the whole dialog is a handful of widgets.
  EXPECT_LT(view.findChildren<QWidget*>().size(), 40);

  // A point three pixels inside the viewport lies in the first visible line, so its row is the top
  // index.
  EXPECT_EQ(list->indexAt(QPoint(3, 3)).row(), 200000);
  m.dialog.Get(114).topIndex = 123456;
  view.Refresh();
  EXPECT_EQ(list->indexAt(QPoint(3, 3)).row(), 123456);

  // The user's scrolling and selection reach the model before the next handler.
  std::vector<int> selected;
  int caret = -1, top = -1;
  m.dialog.On(1, ui::Notify::Clicked, [&] {
    selected = m.dialog.Get(114).selected;
    caret = m.dialog.Get(114).selection;
    top = m.dialog.Get(114).topIndex;
  });
  // The bar's value is expected to count lines, not pixels: 1000 makes row 1000 the top one.
  list->verticalScrollBar()->setValue(1000);
  QItemSelection range(list->model()->index(1002, 0), list->model()->index(1004, 0));
  list->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves the current row without touching the selection, so caret and selected rows can
  // be told apart.
  list->selectionModel()->setCurrentIndex(list->model()->index(1004, 0), QItemSelectionModel::NoUpdate);
  // Scrolling and selecting above ran no handler; the click on the button is what has to carry
  // them into the model.
  QTest::mouseClick(view.ControlWidget(1), Qt::LeftButton);
  EXPECT_EQ(selected, (std::vector<int>{1002, 1003, 1004}));
  EXPECT_EQ(caret, 1004);
  EXPECT_EQ(top, 1000);

  // A selection set by the model, and lines appended to the source, are shown.
  m.dialog.Get(114).selected = {7, 5, 6, 300000};
  m.dialog.Get(114).selection = 6;
  view.Refresh();
  const QModelIndexList rows = list->selectionModel()->selectedIndexes();
  // Of the rows 7, 5, 6 and 300000 the last lies beyond the end at 262142 and is dropped; the
  // others need not be in order.
  EXPECT_EQ(rows.size(), 3);
  EXPECT_TRUE(list->selectionModel()->isRowSelected(5, QModelIndex()));
  EXPECT_TRUE(list->selectionModel()->isRowSelected(7, QModelIndex()));
  EXPECT_EQ(list->currentIndex().row(), 6);
  // Only the source changes here, without Refresh or a new revision. The view has to notice the
  // added line, and below the emptied list, by itself.
  m.lines.Append(" >*00000 (01:00:00.000)");
  ASSERT_TRUE(WaitUntil([&] { return list->model()->rowCount() == 262144; }));
  m.lines.Clear();
  ASSERT_TRUE(WaitUntil([&] { return list->model()->rowCount() == 0; }));
}

TEST(DialogView, ListNotificationsComeOncePerActionInOrder) {
  ui::Dialog d;
  d.width = 200;
  d.height = 120;
  d.Add({.id = 115, .kind = ControlKind::ListBox, .rect = {5, 5, 120, 100}, .items = {"a", "b", "c", "d"}});
  d.Add({.id = 114,
         .kind = ControlKind::ListBox,
         .rect = {130, 5, 60, 100},
         .multiSelect = true,
         .items = {"a", "b", "c", "d"}});
  std::vector<std::string> log;
  for (int id : {114, 115}) {
    // id is captured by value because the loop variable is gone by the time the handler runs.
    d.On(id, ui::Notify::SelChange,
         [&, id] { log.push_back(std::to_string(id) + " sel " + std::to_string(d.Get(id).selection)); });
    d.On(id, ui::Notify::DoubleClick,
         [&, id] { log.push_back(std::to_string(id) + " dbl " + std::to_string(d.Get(id).selection)); });
  }
  DialogView view(d);
  view.show();
  for (int id : {115, 114}) {
    auto* list = Widget<QListView>(view, id);
    const QPoint row2 = list->visualRect(list->model()->index(2, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row2);
    // Handles pending events, so that a notification still queued is logged before the next click.
    QCoreApplication::processEvents();
    const QPoint row1 = list->visualRect(list->model()->index(1, 0)).center();
    // What a double click delivers: press, release, double click, release.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row1);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, row1);
    QCoreApplication::processEvents();
  }
  // Row 1 is reported as selected once, by the first click of the pair; the double click then adds
  // its own entry and no second selection.
  EXPECT_EQ(log,
            (std::vector<std::string>{"115 sel 2", "115 sel 1", "115 dbl 1", "114 sel 2", "114 sel 1", "114 dbl 1"}));
  // A click without a modifier key replaces the selection in the multi-select list too, so row 2
  // is no longer in it.
  EXPECT_EQ(d.Get(114).selected, (std::vector<int>{1}));
}

TEST(DialogView, AListsHorizontalExtentSetsItsScrollWidth) {
  ui::Dialog d;
  d.width = 200;
  d.height = 100;
  d.Add({.id = 5,
         .kind = ControlKind::ListBox,
         .rect = {5, 5, 80, 60},
         .items = {"/home/user/とても長いフォルダの名前/VIDEO_TS/", "b"},
         .horizontalExtent = 600});
  DialogView view(d);
  view.show();
  auto* list = Widget<QListView>(view, 5);
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  // The bar's range is only expected after a while, once the list has been laid out.
  ASSERT_TRUE(WaitUntil([&] { return list->horizontalScrollBar()->maximum() > 0; }));
  // A scroll bar ends at the content's width less the visible width, so adding the viewport gives
  // back the extent of 600 px.
  EXPECT_EQ(list->horizontalScrollBar()->maximum() + list->viewport()->width(), 600);

  d.Get(5).horizontalExtent = 0;
  view.Refresh();
  // An extent of 0 turns sideways scrolling off altogether, although the first item is wider than
  // the list.
  EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(DialogView, AStaticsAccessKeyFocusesTheNextControl) {
  ui::Dialog d;
  d.width = 200;
  d.height = 100;
  d.Add({.id = -1, .kind = ControlKind::Static, .text = "ﾌｫﾙﾀﾞ(&P):", .rect = {5, 5, 60, 8}});
  d.Add({.id = 5, .kind = ControlKind::ListBox, .rect = {5, 15, 60, 50}, .items = {"..", "VIDEO_TS"}});
  d.Add({.id = 6, .kind = ControlKind::Edit, .rect = {70, 15, 60, 12}});
  d.Add({.id = -1, .kind = ControlKind::Static, .text = "R&&D", .rect = {70, 40, 60, 8}});
  DialogView view(d);
  view.show();
  view.activateWindow();
  // Only an active window gives its widgets keyboard focus, so without this wait hasFocus could be
  // false whatever the key did.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  // Focus starts on the edit, so the access key really has to move it to the list.
  view.ControlWidget(6)->setFocus();
  // Two statics share the id -1, and the lookup is expected to give the first, whose next control
  // is the list 5.
  auto* label = qobject_cast<QLabel*>(view.ControlWidget(-1));
  EXPECT_EQ(label->buddy(), view.ControlWidget(5));
  QTest::keyClick(&view, Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(view.ControlWidget(5)->hasFocus());
  // Without a control to focus the text is shown as it reads.
  const QList<QLabel*> labels = view.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  // No control follows this static, so the label has no buddy. QLabel then shows ampersands as
  // they stand, and the doubled one has to be reduced to one by the view.
  EXPECT_EQ(labels[1]->text(), QStringLiteral("R&D"));
}

TEST(DialogView, TimersFireTheirHandlersWhileShown) {
  ui::Dialog d;
  d.width = 100;
  d.height = 50;
  // Timer 7 fires once, as repeat is not set; timer 8 goes on while the view is shown.
  d.timers = {{.id = 7, .milliseconds = 5}, {.id = 8, .milliseconds = 5, .repeat = true}};
  int once = 0, repeated = 0;
  d.On(7, ui::Notify::Timer, [&] {
    ++once;
    d.Get(40).text = "fired";
  });
  d.On(8, ui::Notify::Timer, [&] { ++repeated; });
  d.Add({.id = 40, .kind = ControlKind::Static, .rect = {5, 5, 50, 8}});
  DialogView view(d);
  QCoreApplication::processEvents();
  EXPECT_EQ(once + repeated, 0);  // not before the view is shown
  view.show();
  // Three rounds of the repeating timer give timer 7, with the same period, time to fire again if
  // it were not a single shot.
  ASSERT_TRUE(WaitUntil([&] { return repeated >= 3; }));
  EXPECT_EQ(once, 1);
  EXPECT_EQ(Widget<QLabel>(view, 40)->text(), QStringLiteral("fired"));
  view.hide();
  const int stopped = repeated;
  // Thirty milliseconds are six periods of timer 8, so one still running after hide would raise
  // the count.
  QTest::qWait(30);
  EXPECT_EQ(repeated, stopped);
}

TEST(DialogView, FileDropsReachOnDropOnlyWhileItIsSet) {
  ui::Dialog d;
  d.width = 100;
  d.height = 50;
  d.Add({.id = 40, .kind = ControlKind::Static, .rect = {5, 5, 80, 8}});
  d.Add({.id = 50, .kind = ControlKind::Edit, .rect = {5, 20, 80, 12}});
  DialogView view(d);
  view.show();
  QMimeData mime;
  // Two local files with a web address between them: only the local ones may reach the handler, as
  // plain paths and in their order.
  mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/media/dvd/VIDEO_TS/VTS_01_1.VOB")),
                QUrl(QStringLiteral("https://example.org/x.vob")),
                QUrl::fromLocalFile(QStringLiteral("/home/user/録画"))});
  // Reports whether the target takes the drag. Qt sends the drop only to a widget that accepted
  // the drag first.
  auto enter = [&](QWidget* target) {
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
    return event.isAccepted();
  };
  EXPECT_FALSE(enter(&view));

  std::vector<std::string> dropped;
  // Set after the view was built, so the view has to look at onDrop at each drag and not once at
  // the start.
  d.onDrop = [&](const std::vector<std::string>& paths) {
    dropped = paths;
    d.Get(40).text = "dropped";
  };
  EXPECT_TRUE(enter(&view));
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &drop);
  EXPECT_TRUE(drop.isAccepted());
  ASSERT_TRUE(WaitUntil([&] { return !dropped.empty(); }));
  EXPECT_EQ(dropped, (std::vector<std::string>{"/media/dvd/VIDEO_TS/VTS_01_1.VOB", "/home/user/録画"}));
  EXPECT_EQ(Widget<QLabel>(view, 40)->text(), QStringLiteral("dropped"));
  // Edits do not swallow file drops as text.
  EXPECT_FALSE(view.ControlWidget(50)->acceptDrops());
}

TEST(BitmapToImage, FlipsBottomUpBgrRowsAndRefusesShortBuffers) {
  ui::Bitmap bitmap;
  bitmap.Resize(3, 2);
  // PixelAt counts rows from the top although the buffer starts with the bottom one, and each
  // pixel is stored as blue, green, red.
  uint8_t* p = bitmap.PixelAt(0, 0);  // top left
  p[0] = 255;                         // blue
  p = bitmap.PixelAt(2, 1);           // bottom right
  p[2] = 200;                         // red
  p[1] = 100;
  const QImage image = BitmapToImage(bitmap);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(2, 1), qRgb(200, 100, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));

  ui::Bitmap shortOne = bitmap;
  // One byte less than two full rows; the size alone has to make the conversion refuse it with a
  // null image.
  shortOne.pixels.resize(ui::Bitmap::RowBytes(3) * 2 - 1);
  EXPECT_TRUE(BitmapToImage(shortOne).isNull());
  EXPECT_TRUE(BitmapToImage(ui::Bitmap{}).isNull());
  // The buffer is as large as that of the valid bitmap, so only the negative width can be the
  // reason for the null image.
  ui::Bitmap negative{.width = -3, .height = 2, .pixels = bitmap.pixels};
  EXPECT_TRUE(BitmapToImage(negative).isNull());
}

TEST(DialogView, BitmapPanesPaintTheModelsPictureAndStayBlankWithout) {
  AllKinds m;
  for (int y = 0; y < m.bitmap.height; ++y)
    for (int x = 0; x < m.bitmap.width; ++x) {
      uint8_t* p = m.bitmap.PixelAt(x, y);
      // The upper 20 rows get red 30 and the rest red 250. A picture drawn upside down would swap
      // the two colours read at rows 5 and 30.
      p[0] = 10, p[1] = 200, p[2] = y < 20 ? 30 : 250;
    }
  DialogView view(m.dialog);
  QWidget* pane = view.ControlWidget(90);
  ASSERT_EQ(pane->size(), QSize(60, 39));
  QImage image = Render(*pane);
  EXPECT_EQ(image.pixel(5, 5), qRgb(30, 200, 10));
  EXPECT_EQ(image.pixel(5, 30), qRgb(250, 200, 10));

  m.dialog.Get(90).bitmap = nullptr;
  view.Refresh();
  // Rendered through the whole view and then cut to the pane's area, because a pane without a
  // bitmap paints nothing of its own and the grey comes from the dialog behind it.
  image = Render(view).copy(pane->geometry());
  EXPECT_EQ(image.pixel(5, 5), kGrey);
}

}  // namespace
}  // namespace nemra::gui
