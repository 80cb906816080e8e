// The one interface a windowing backend implements. The framework's classes
// call it; the backend calls back into dialogs only through CWnd::SendMessage.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/cstring.h"
#include "framework/dialog_template.h"
#include "framework/message_map.h"

class CWnd;
class CDialog;

// What the open-file dialog is asked to be. Texts are in the active code page.
struct OpenFileRequest {
  struct Filter {
    CString description;  // "all(*.*)"
    CString pattern;      // "*.*"
  };
  bool openKind = true;  // Open, not Save
  CString defaultExtension;
  CString initialFileName;
  CString initialDirectory;
  CString title;  // empty: the platform's default title
  DWORD flags = 0;
  std::vector<Filter> filters;
  int maxPathBytes = 0;  // the path buffer in PathBufferUnits, terminating NUL included
};

// What the folder chooser is asked to be.
struct FolderRequest {
  CString prompt;  // shown above the folder tree
  UINT flags = 0;  // BIF_RETURNONLYFSDIRS: only file-system folders can be confirmed
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Creates the dialog's window and controls from the template, disables the
  // owner (if any), delivers WM_INITDIALOG, shows the window and runs a modal
  // loop until EndModalLoop. Destroys the window, enables and activates the
  // owner again and returns the result given to EndModalLoop. A loop that
  // stops without one (the program is made to quit, the system destroys the
  // window) gives IDCANCEL: an end the dialog did not choose is its cancel,
  // as the system's close is. -1 when the window cannot be created.
  // A dialog that hides itself (ShowWindow with SW_HIDE) while it handles
  // WM_INITDIALOG is not shown: its loop runs all the same, its owner stays
  // disabled, and it appears when it shows itself.
  virtual int RunModalDialog(CDialog& dialog, const DialogTemplate& dialogTemplate, CWnd* owner) = 0;
  virtual void EndModalLoop(CDialog& dialog, int result) = 0;

  // The platform's own handling of a message that neither the command
  // tables nor the framework's CDialog took (minimise, restore, ...). True
  // when the platform handles it itself: then the framework does nothing
  // more. A close system command the platform hands back (false) ends the
  // dialog as its cancel button does.
  //
  // What the desktop asks of a dialog, the backend only reports, and the
  // framework's CDialog decides what it means (CDialog::OnClose, OnHelp,
  // OnQueryEndSession):
  //  - a request to close its window (the close box, the panel's window
  //    list): WM_CLOSE, also while the dialog is disabled by a box or
  //    dialog over it;
  //  - the help key (F1 without Shift, Ctrl or Alt) in one of the program's
  //    own dialogs: WM_HELP to that dialog;
  //  - the end of the user's session: WM_QUERYENDSESSION to the main
  //    window's dialog, or to each of the program's dialogs.
  virtual bool DefaultProcessing(CWnd& window, const Message& message) = 0;

  // Queues a message for a dialog. Safe to call from any thread: this is how
  // work running off the window's thread reports back. The message is
  // delivered on the window's thread through the dialog's SendMessage,
  // after the messages posted before it, by whichever message loop runs then
  // (the dialog's own or a nested box's). Dropped when the dialog's window is
  // gone by then. False when the dialog has no open window.
  virtual bool PostMessage(CWnd& dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // Sends WM_TIMER, with id as wParam, to the dialog every elapseMs
  // milliseconds, the first time elapseMs after the call, until KillTimer or
  // until its window is gone. Setting a running id again starts it afresh.
  virtual void SetTimer(CWnd& dialog, UINT id, UINT elapseMs) = 0;
  virtual void KillTimer(CWnd& dialog, UINT id) = 0;
  // SW_SHOW shows a dialog's window (and activates it), SW_HIDE hides it.
  virtual void ShowWindow(CWnd& dialog, int command) = 0;

  virtual bool IsIconic(const CWnd& window) const = 0;
  virtual bool IsWindowEnabled(const CWnd& window) const = 0;
  virtual CRect GetClientRect(const CWnd& window) const = 0;
  virtual int GetSystemMetrics(int index) const = 0;
  virtual void SetIcon(CWnd& window, int slot, HICON icon) = 0;
  virtual bool HasSystemMenu(const CWnd& window) const = 0;
  virtual void AppendSystemMenu(CWnd& window, UINT flags, UINT id, const CString& text) = 0;
  // The dialog that has the keyboard focus, or nullptr.
  virtual CWnd* GetFocusDialog() const = 0;

  virtual WPARAM BeginPaint(CWnd& window) = 0;
  virtual void EndPaint(CWnd& window, WPARAM paint) = 0;
  virtual bool DrawIcon(CWnd& window, WPARAM paint, int x, int y, HICON icon) = 0;

  // List boxes, addressed by their control window.
  virtual void ListResetContent(CWnd& list) = 0;
  virtual int ListInsertString(CWnd& list, int index, const CString& text) = 0;
  virtual int ListDeleteString(CWnd& list, int index) = 0;
  virtual int ListGetCount(const CWnd& list) const = 0;
  virtual int ListGetCurSel(const CWnd& list) const = 0;
  virtual int ListSetCurSel(CWnd& list, int index) = 0;
  virtual std::optional<CString> ListGetText(const CWnd& list, int index) const = 0;

  // Progress bars (ControlClass::kProgress), addressed by their control
  // window. The range starts as 0 to 100; a position outside it is clamped.
  virtual void ProgressSetRange(CWnd& bar, int lower, int upper) = 0;
  virtual void ProgressSetPos(CWnd& bar, int position) = 0;

  // Window text of a control (edit box) or a dialog (caption); nothing
  // when it holds characters the active code page cannot hold (only where
  // the system ignores the UTF-8 manifest). It only reads: whether and when
  // the user hears of such a text is the caller's to decide.
  virtual std::optional<CString> GetWindowText(const CWnd& window) const = 0;
  virtual void SetWindowText(CWnd& window, const CString& text) = 0;
  // Tells the user, in a box that owner owns, that the window's text cannot
  // be used and why: the text GetWindowText gave nothing for, shown as the
  // user typed it. Needed only by a backend whose GetWindowText can give
  // nothing.
  virtual void RefuseWindowText(CWnd* /*owner*/, const CWnd& /*window*/) {}

  // A modal message box; owner nullptr leaves all the program's windows enabled.
  virtual int MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) = 0;
  // The chosen file's full path, or nothing when the dialog was cancelled.
  virtual std::optional<CString> GetOpenFileName(CWnd* owner, const OpenFileRequest& request) = 0;
  // The confirmed folder's full file-system path, or nothing on cancel.
  virtual std::optional<CString> BrowseForFolder(CWnd* owner, const FolderRequest& request) = 0;
};

// The backend in use. A backend installs itself before the application runs.
WindowSystem& AfxGetWindowSystem();
void AfxSetWindowSystem(WindowSystem* windowSystem);
