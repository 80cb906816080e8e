/*
 * Sets up the real main dialog against the test window system, then runs it modally on the test's
 * thread. Meanwhile a driver thread waits for the "Tolvane" window, runs the script, and closes
 * what is left until the dialog has returned. SetUp must come before Run, and TearDown unhooks the
 * window system again.
 */
#include "tests/win32/win32_fixture.h"

#include <atomic>
#include <thread>

#include "framework/services.h"
#include "platform/win32/api/text_api.h"
#include "platform/win32/code_page_win32.h"
#include "res/resource.h"

void Win32MainDialog::SetUp() {
  SetActiveCodePage(CodePageFromSystem(SystemCodePage()));
  StartUserInterface();
  AfxSetWindowSystem(&ws);
  app.SetModulePath(AfxGetSystem().GetModuleFileName());
  app.m_pMainWnd = &dlg;
}

void Win32MainDialog::TearDown() { AfxSetWindowSystem(nullptr); }

int Win32MainDialog::Run(const std::function<void(WindowHandle main)>& script) {
  std::atomic<bool> done{false};
  // The lambda captures done and script by reference, so the thread is joined before Run's locals
  // go.
  std::thread driver([&] {
    WindowHandle main = WaitForWindow("Tolvane");
    EXPECT_NE(main, nullptr) << "the main dialog did not open";
    if (main != nullptr) script(main);
    // CloseEverything is handed done as its stop condition, which turns true only after DoModal
    // returns.
    CloseEverything([&] { return done.load(); });
  });
  // The main window again for each run: the dialog stops being it as it ends.
  app.m_pMainWnd = &dlg;
  const int result = dlg.DoModal();
  // Set before join, so the driver's closing step can see that the dialog has ended.
  done = true;
  driver.join();
  return result;
}

WindowHandle Win32MainDialog::FileNameBox(WindowHandle fileDialog) {
  // The explorer-style dialog's file name combo box (cmb13) holds an edit
  // box; older layouts have the edit box (edt1) alone.
  for (WindowHandle child : ChildrenOf(fileDialog)) {
    if (IdOf(child) == 0x047C) {
      for (WindowHandle inner : ChildrenOf(child)) {
        if (ClassOf(inner) == "Edit") return inner;
      }
      // A combo box with no Edit child takes the typed text itself.
      return child;
    }
  }
  for (WindowHandle child : ChildrenOf(fileDialog)) {
    if (IdOf(child) == 0x0480) return child;
  }
  // nullptr when neither layout is found; AddFileThroughDialog asserts on that.
  return nullptr;
}

void Win32MainDialog::AddFileThroughDialog(WindowHandle main, const std::string& utf8Path) {
  // The count is taken before, so the wait below looks for exactly one new entry: 3 before means
  // waiting for 4.
  const int before = ListCountOf(DialogItem(main, IDC_FILE_LIST));
  Click(DialogItem(main, IDC_SELECT_FILE));
  WindowHandle fileDialog = WaitForOwnedDialog(main);
  ASSERT_NE(fileDialog, nullptr) << "no open-file dialog";
  WindowHandle name = FileNameBox(fileDialog);
  ASSERT_NE(name, nullptr);
  SetTextOf(name, utf8Path);
  // Posted rather than sent, so the driver thread does not block on the dialog's thread.
  PostCommand(fileDialog, IDOK);
  ASSERT_TRUE(WaitUntil([&] { return ListCountOf(DialogItem(main, IDC_FILE_LIST)) == before + 1; }));
}

bool Win32MainDialog::HasStaticText(WindowHandle box, const std::string& text) {
  for (WindowHandle child : ChildrenOf(box)) {
    if (ClassOf(child) == "Static" && TextOf(child) == text) return true;
  }
  return false;
}
