// The backend tests need a QApplication for their whole run, on a display
// of their own (the offscreen platform unless told otherwise).
#include <gtest/gtest.h>

#include <QApplication>

#include "framework/code_page.h"
#include "platform/qt/dialog_units.h"
#include "res/dialog_fonts.h"
#include "tests/qt/qt_test_support.h"
#include "tests/support/temp_dir.h"

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  // A home folder of the tests' own, empty at the start: nothing the toolkit
  // might write lands in a real one, and a test can see whatever appears.
  const TempDir home;
  qputenv("HOME", QByteArray::fromStdString(home.path().string()));
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
    qunsetenv(variable);
  }
  QApplication application(argc, argv);
  for (const ScriptFont& font : AllScriptFonts()) AddDialogFontStandIns(font.face, font.standIns);
  SetActiveCodePage(CodePage::Utf8());
  App();
  return RUN_ALL_TESTS();
}
