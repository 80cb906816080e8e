// The window system on Win32: routes each framework call to the open
// dialog it is for (DialogBinding: the dialog manager runs it, from a
// template built from the program's data, in a modal loop of the backend's
// own so that a dialog may start hidden), to the system's controls, and to
// the boxes and common dialogs (common_dialogs_win32.h). Messages reach the
// dialogs only through CWnd::SendMessage, as on every backend.
#pragma once

#include <mutex>
#include <vector>

#include "framework/cstring.h"
#include "framework/window_system.h"
#include "platform/win32/api/dialog_manager_api.h"
#include "platform/win32/api/window_api.h"
#include "platform/win32/message_deliveries.h"

class DialogBinding;

class Win32WindowSystem : public WindowSystem, private HelpKeyListener {
 public:
  Win32WindowSystem() = default;
  ~Win32WindowSystem() override = default;
  Win32WindowSystem(const Win32WindowSystem&) = delete;
  Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;

  // The window of an open dialog or of one of its controls, or nullptr.
  WindowHandle HandleOf(const CWnd* window) const;

  int RunModalDialog(CDialog& dialog, const DialogTemplate& dialogTemplate, CWnd* owner) override;
  void EndModalLoop(CDialog& dialog, int result) override;
  bool DefaultProcessing(CWnd& window, const Message& message) override;
  bool PostMessage(CWnd& dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetTimer(CWnd& dialog, UINT id, UINT elapseMs) override;
  void KillTimer(CWnd& dialog, UINT id) override;
  void ShowWindow(CWnd& dialog, int command) override;
  bool IsIconic(const CWnd& window) const override;
  bool IsWindowEnabled(const CWnd& window) const override;
  CRect GetClientRect(const CWnd& window) const override;
  int GetSystemMetrics(int index) const override;
  void SetIcon(CWnd& window, int slot, HICON icon) override;
  bool HasSystemMenu(const CWnd& window) const override;
  void AppendSystemMenu(CWnd& window, UINT flags, UINT id, const CString& text) override;
  CWnd* GetFocusDialog() const override;
  WPARAM BeginPaint(CWnd& window) override;
  void EndPaint(CWnd& window, WPARAM paint) override;
  bool DrawIcon(CWnd& window, WPARAM paint, int x, int y, HICON icon) override;
  void ListResetContent(CWnd& list) override;
  int ListInsertString(CWnd& list, int index, const CString& text) override;
  int ListDeleteString(CWnd& list, int index) override;
  int ListGetCount(const CWnd& list) const override;
  int ListGetCurSel(const CWnd& list) const override;
  int ListSetCurSel(CWnd& list, int index) override;
  std::optional<CString> ListGetText(const CWnd& list, int index) const override;
  void ProgressSetRange(CWnd& bar, int lower, int upper) override;
  void ProgressSetPos(CWnd& bar, int position) override;
  std::optional<CString> GetWindowText(const CWnd& window) const override;
  void SetWindowText(CWnd& window, const CString& text) override;
  void RefuseWindowText(CWnd* owner, const CWnd& window) override;
  int MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) override;
  std::optional<CString> GetOpenFileName(CWnd* owner, const OpenFileRequest& request) override;
  std::optional<CString> BrowseForFolder(CWnd* owner, const FolderRequest& request) override;

 private:
  bool OnHelpKey(WindowHandle window) override;

  DialogBinding* BindingOf(const CWnd* dialog) const;

  // Guards dialogs_ and their windows against PostMessage from other
  // threads; the window's thread alone changes them.
  mutable std::mutex dialogsMutex_;
  std::vector<DialogBinding*> dialogs_;  // open dialogs, innermost last
  MessageDeliveries deliveries_;
};
