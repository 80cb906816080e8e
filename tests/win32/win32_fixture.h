// The real main dialog on the Win32 backend, run by the system's dialog
// manager on the test's thread while a script drives it from a second
// thread, as a user would.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/main_app.h"
#include "app/main_dlg.h"
#include "platform/win32/win32_window_system.h"
#include "tests/win32/ui_driver.h"

// The program's window system, with the folder chooser answered by the
// test where a test needs a folder without driving the shell's tree.
class TestWindowSystem : public Win32WindowSystem {
 public:
  std::optional<CString> BrowseForFolder(CWnd* owner, const FolderRequest& request) override {
    if (chosenFolder) return chosenFolder;
    return Win32WindowSystem::BrowseForFolder(owner, request);
  }
  std::optional<CString> chosenFolder;
};

// The application, with the help engine's call recorded.
class TestApp : public CMainApp {
 public:
  void WinHelp(DWORD data, UINT command) override { helpCalls.push_back({data, command}); }
  std::vector<std::pair<DWORD, UINT>> helpCalls;
};

class Win32MainDialog : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the main dialog until it closes; script runs meanwhile on its own
  // thread with the dialog's window. Whatever the script leaves open is
  // closed afterwards. The dialog's result.
  int Run(const std::function<void(WindowHandle main)>& script);

  // Adds a file through the real open-file dialog, typing its path.
  void AddFileThroughDialog(WindowHandle main, const std::string& utf8Path);
  // The open-file dialog's box for the file name.
  static WindowHandle FileNameBox(WindowHandle fileDialog);
  // The static text of a box (a message box, the folder chooser) that says text.
  static bool HasStaticText(WindowHandle box, const std::string& text);

  TestWindowSystem ws;
  TestApp app;
  CMainDlg dlg;
};
