// Every dialog of the program renders from its model: one widget per control at its place.
#include "gui/dialog_gallery.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <map>

#include "gui/dialog_view.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra::gui {
namespace {

TEST(DialogGallery, EveryDialogRendersEachControlAtItsRectangle) {
  TempDir home("gallery");
  Session session;
  SetWorkspaceDefaults(session);
  session.programDir = home.path() + "/";
  ui::HeadlessHost host;
  DialogGallery gallery(session, host, TestData(""));
  ASSERT_GE(gallery.entries().size(), 12u);

  for (auto& [name, dialog] : gallery.entries()) {
    SCOPED_TRACE(name);
    DialogView view(*dialog);
    EXPECT_EQ(view.size(), DialogSizePx(*dialog));
    std::map<int, int> uses;
    for (const ui::Control& c : dialog->controls) ++uses[c.id];
    for (const ui::Control& c : dialog->controls) {
      if (uses[c.id] != 1) continue;  // labels may share an id; ids look up one widget
      QWidget* widget = view.ControlWidget(c.id);
      ASSERT_NE(widget, nullptr) << c.id;
      const QRect rect = ControlRectPx(c.rect, dialog->pixelUnits);
      if (c.kind == ui::ControlKind::ComboBox) {
        // A drop-down's rectangle includes its open list; the closed box is one line high.
        EXPECT_EQ(widget->geometry().topLeft(), rect.topLeft()) << c.id;
        EXPECT_EQ(widget->width(), rect.width()) << c.id;
        EXPECT_LE(widget->height(), rect.height()) << c.id;
      } else {
        EXPECT_EQ(widget->geometry(), rect) << c.id;
      }
      EXPECT_EQ(widget->isVisibleTo(&view), c.visible) << c.id;
      EXPECT_EQ(widget->isEnabled(), c.enabled) << c.id;
    }
  }
}

}  // namespace
}  // namespace nemra::gui
