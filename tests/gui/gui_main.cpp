// Test main for the Qt tests: one QApplication for the whole run, offscreen unless told,
// with the program's own look.
#include <gtest/gtest.h>

#include <QApplication>

#include "gui/look.h"
#include "gui/toolkit_texts.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  nemra::gui::ApplyApplicationLook();
  nemra::gui::InstallToolkitTranslations();
  return RUN_ALL_TESTS();
}
