// Tolvane on Win32: the program itself is the application object and its
// dialogs; this file only sets up the system under it.
#include "framework/code_page.h"
#include "framework/drop_target.h"
#include "framework/resources.h"
#include "framework/services.h"
#include "framework/win_app.h"
#include "framework/window_system.h"
#include "platform/win32/api/system_api.h"
#include "platform/win32/api/text_api.h"
#include "platform/win32/api/window_api.h"
#include "platform/win32/code_page_win32.h"
#include "platform/win32/command_line_win32.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_window_system.h"
#include "res/program_resources.h"

int main() {
  // Before anything that may load a library, the system's own code included.
  LimitLibrarySearchToSystemFolder();
  // The program's text is in the system's active code page: UTF-8 under
  // the program's manifest, the system's own where that is not honoured.
  SetActiveCodePage(CodePageFromSystem(SystemCodePage()));
  // The framework is handed the system's services, the resources and the
  // window system here, each for the program's whole run.
  Win32System system;
  AfxSetSystem(&system);
  StartUserInterface();
  // The program speaks the first of the user's languages that it has.
  const ProgramResources resources(LanguageForUser(UserInterfaceLanguages()));
  AfxSetResources(&resources);
  Win32WindowSystem windowSystem;
  // Files named on the command line (by Explorer too, for files dropped
  // on the program or sent to it) are listed as if dropped on its window.
  AfxSetStartFiles(CommandLineFiles());
  AfxSetWindowSystem(&windowSystem);
  const int exitCode = AfxWinMain();
  AfxSetWindowSystem(nullptr);
  AfxSetResources(nullptr);
  AfxSetSystem(nullptr);
  return exitCode;
}
