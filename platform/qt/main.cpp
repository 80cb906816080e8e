// Tolvane on Qt: the program itself is the application object and its
// dialogs; this file only sets up the toolkit under it.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <string>
#include <vector>

#include "framework/code_page.h"
#include "framework/drop_target.h"
#include "framework/resources.h"
#include "framework/services.h"
#include "framework/win_app.h"
#include "platform/posix/posix_system.h"
#include "platform/qt/command_line.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/icon_image.h"
#include "platform/qt/qt_window_system.h"
#include "res/dialog_fonts.h"
#include "res/program_resources.h"
#include "res/resource.h"

int main(int argc, char* argv[]) {
  // Qt 6 takes every file name and all text on this platform as UTF-8,
  // whatever the locale says; any other code page would hand the system
  // bytes that name no file.
  SetActiveCodePage(CodePage::Utf8());
  // The framework is handed the system's services, the resources and the
  // window system here, each for the program's whole run.
  PosixSystem system;
  AfxSetSystem(&system);
  // The toolkit takes its own switches from the command line; what it
  // leaves, and everything after "--", are files to list.
  CommandLine commandLine(argc, argv);
  QApplication application(commandLine.ToolkitArgc(), argv);

  // The program speaks the first of the user's languages that it has, and
  // the toolkit's own dialogs (open file, choose folder) speak it too.
  // Without the toolkit's translation package they stay in English and
  // work as well.
  std::vector<std::string> uiLanguages;
  for (const QString& tag : QLocale::system().uiLanguages()) uiLanguages.push_back(tag.toStdString());
  const Language& language = LanguageForUser(uiLanguages);
  QTranslator toolkitTexts;
  // The toolkit finds its file for the tag by the same region and script
  // ("zh-Hant" -> qtbase_zh_TW).
  if (language.tag != "en" &&
      toolkitTexts.load(QLocale(QString::fromUtf8(language.tag.data(), static_cast<qsizetype>(language.tag.size()))),
                        QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&toolkitTexts);
  }
  for (const ScriptFont& font : AllScriptFonts()) AddDialogFontStandIns(font.face, font.standIns);
  const ProgramResources resources(language);
  AfxSetResources(&resources);
  // Boxes without an owner show the program's icon in their title bar too.
  QApplication::setWindowIcon(QIcon(IconPixmap(FindIconResource(IDI_MAIN))));

  QtWindowSystem windowSystem;
  AfxSetStartFiles(commandLine.Files());
  AfxSetWindowSystem(&windowSystem);
  const int exitCode = AfxWinMain();
  AfxSetWindowSystem(nullptr);
  AfxSetResources(nullptr);
  AfxSetSystem(nullptr);
  return exitCode;
}
