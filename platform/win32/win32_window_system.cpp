/*
 * Connects the framework's windows to Win32 windows. Each open dialog is a DialogBinding that
 * lives on RunModalDialog's stack and sits in dialogs_ from outermost to innermost. Every other
 * call finds its window by walking that list through HandleOf or BindingOf. Most calls for a
 * window that is not open, or not yet created, do nothing and return nullptr, false, LB_ERR, an
 * empty rectangle or an empty text. Texts go to controls through ToWideForDisplay and come back
 * through FromWide, so a text the code page cannot hold comes back as nothing. PostMessage takes
 * dialogsMutex_ so that another thread can call it.
 */
#include "platform/win32/win32_window_system.h"

#include <algorithm>

#include "framework/wnd.h"
#include "platform/win32/common_dialogs_win32.h"
#include "platform/win32/dialog_binding.h"
#include "platform/win32/dialog_template_win32.h"
#include "platform/win32/focus_keeper.h"
#include "platform/win32/wide_text.h"

// Only two levels are searched: the window is an open dialog itself, or it is a control whose
// direct parent is an open dialog with a window, found there by its control id. A control nested
// deeper, or one whose dialog has no window yet, gives nullptr.
WindowHandle Win32WindowSystem::HandleOf(const CWnd* window) const {
  if (window == nullptr) return nullptr;
  for (const DialogBinding* binding : dialogs_) {
    if (&binding->Dialog() == window) return binding->Window();
  }
  const CWnd* parent = window->GetParent();
  for (const DialogBinding* binding : dialogs_) {
    if (&binding->Dialog() == parent && binding->Window() != nullptr) {
      return DialogItem(binding->Window(), window->GetDlgCtrlID());
    }
  }
  return nullptr;
}

bool Win32WindowSystem::OnHelpKey(WindowHandle window) {
  // Only in the program's own dialogs: a message box or a common dialog
  // keeps F1 to itself.
  for (const DialogBinding* binding : dialogs_) {
    // The first listed dialog whose window is or contains the window with the key gets WM_HELP
    // through the framework, and true tells the caller the key is taken.
    if (binding->Window() != nullptr && IsChildOrSelf(binding->Window(), window)) {
      binding->Dialog().SendMessage(WM_HELP);
      return true;
    }
  }
  return false;
}

DialogBinding* Win32WindowSystem::BindingOf(const CWnd* dialog) const {
  for (DialogBinding* binding : dialogs_) {
    if (&binding->Dialog() == dialog) return binding;
  }
  return nullptr;
}

int Win32WindowSystem::RunModalDialog(CDialog& dialog, const DialogTemplate& dialogTemplate, CWnd* owner) {
  WindowHandle ownerWindow = HandleOf(owner);
  // The binding lives in this stack frame and is listed so that HandleOf, BindingOf and
  // PostMessage find it while it runs. Both branches below take it off the list before the frame
  // ends.
  DialogBinding binding(dialog, dialogTemplate, ownerWindow, deliveries_, dialogsMutex_);
  {
    const std::lock_guard<std::mutex> lock(dialogsMutex_);
    dialogs_.push_back(&binding);
  }
  const HelpKeyWatch helpKey(*this);
  // The window is made hidden and shown by the loop, so that a dialog that
  // hides itself while it starts stays hidden (the dialog manager would
  // show it after WM_INITDIALOG, DialogBox at its loop's first idle moment).
  DialogTemplate hidden = dialogTemplate;
  hidden.style &= ~static_cast<DWORD>(WS_VISIBLE);
  const FocusKeeper focus(ownerWindow);
  // An owner that was already disabled, by an outer modal run for instance, is neither disabled
  // nor enabled here, so it stays as it was.
  const bool disableOwner = ownerWindow != nullptr && IsEnabled(ownerWindow);
  if (disableOwner) EnableInput(ownerWindow, false);
  // -1 is the answer when the window cannot be created.
  int result = -1;
  if (WindowHandle window = CreateDialogWindow(BuildDialogTemplate(hidden), ownerWindow, binding)) {
    result = binding.RunModal();
    binding.StopTakingDrops();
    // This is read before the window is destroyed, because only a dialog that was active hands the
    // activation back to its owner.
    const bool wasActive = IsActiveWindow(window);
    {
      const std::lock_guard<std::mutex> lock(dialogsMutex_);
      // The binding is taken off the list under the mutex, so a PostMessage from another thread
      // cannot find it once its loop has ended.
      dialogs_.erase(std::find(dialogs_.begin(), dialogs_.end(), &binding));
    }
    // The owner is enabled before the dialog goes, so that the system hands
    // the activation back to it rather than to another program's window.
    if (disableOwner) EnableInput(ownerWindow, true);
    if (wasActive && ownerWindow != nullptr) ActivateWindow(ownerWindow);
    DestroyDialogWindow(window);
  } else {
    // Creation failed, so the binding is taken off the list and the owner enabled again, with no
    // window to destroy.
    const std::lock_guard<std::mutex> lock(dialogsMutex_);
    dialogs_.erase(std::find(dialogs_.begin(), dialogs_.end(), &binding));
    if (disableOwner) EnableInput(ownerWindow, true);
  }
  return result;
}

void Win32WindowSystem::EndModalLoop(CDialog& dialog, int result) {
  // A dialog that is not open is ignored.
  if (DialogBinding* binding = BindingOf(&dialog)) binding->End(result);
}

bool Win32WindowSystem::DefaultProcessing(CWnd& window, const Message& message) {
  WindowHandle handle = HandleOf(&window);
  // A window with no Win32 window gets no default handling, so the call answers false.
  if (handle == nullptr) return false;
  // A message the dialog manager is handing over right now is its own to
  // handle once the handler returns: the system's close command among them,
  // which the dialog manager turns into WM_CLOSE first.
  if (deliveries_.LeaveToDialogManager(handle, message)) return true;
  // The close command the program sent itself: the framework ends the dialog.
  if (message.message == WM_SYSCOMMAND && (message.wParam & 0xFFF0) == SC_CLOSE) return false;
  // A message the program sent itself (WM_ICONERASEBKGND while painting the
  // minimised dialog): the window's default handling, now.
  if (message.message != WM_COMMAND) DefaultWindowProcedure(handle, message.message, message.wParam, message.lParam);
  // WM_COMMAND gets nothing more here, yet it still counts as handled.
  return true;
}

bool Win32WindowSystem::PostMessage(CWnd& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Held until the notice is in the window's queue: the dialog cannot end
  // and its window go in between.
  const std::lock_guard<std::mutex> lock(dialogsMutex_);
  DialogBinding* binding = BindingOf(&dialog);
  // This is false when the dialog is not open or when the binding does not post the message.
  return binding != nullptr && binding->Post(Message{message, wParam, lParam});
}

void Win32WindowSystem::SetTimer(CWnd& dialog, UINT id, UINT elapseMs) {
  // Before the window exists, or after the dialog has ended, the timer request is dropped, and
  // KillTimer below behaves the same.
  if (DialogBinding* binding = BindingOf(&dialog); binding && binding->Window()) {
    StartTimer(binding->Window(), id, elapseMs);
  }
}

void Win32WindowSystem::KillTimer(CWnd& dialog, UINT id) {
  if (DialogBinding* binding = BindingOf(&dialog); binding && binding->Window()) StopTimer(binding->Window(), id);
}

void Win32WindowSystem::ShowWindow(CWnd& dialog, int command) {
  if (DialogBinding* binding = BindingOf(&dialog); binding && binding->Window()) {
    // Any command other than SW_HIDE counts as showing, and the binding does the showing rather
    // than the window directly.
    binding->ShowByProgram(command != SW_HIDE);
  }
}

bool Win32WindowSystem::IsIconic(const CWnd& window) const {
  WindowHandle handle = HandleOf(&window);
  return handle != nullptr && IsMinimised(handle);
}

bool Win32WindowSystem::IsWindowEnabled(const CWnd& window) const {
  WindowHandle handle = HandleOf(&window);
  return handle != nullptr && IsEnabled(handle);
}

CRect Win32WindowSystem::GetClientRect(const CWnd& window) const {
  WindowHandle handle = HandleOf(&window);
  if (handle == nullptr) return CRect{};
  const PixelRect rect = ClientRect(handle);
  return CRect{rect.left, rect.top, rect.right, rect.bottom};
}

int Win32WindowSystem::GetSystemMetrics(int index) const { return SystemMetric(index); }

void Win32WindowSystem::SetIcon(CWnd& window, int slot, HICON icon) {
  if (WindowHandle handle = HandleOf(&window)) {
    // ICON_BIG sets the big icon from the full-size image, and any other slot sets the small icon
    // from the small image.
    SetWindowIcon(handle, slot == ICON_BIG, SystemIcon(icon, slot != ICON_BIG));
  }
}

bool Win32WindowSystem::HasSystemMenu(const CWnd& window) const {
  WindowHandle handle = HandleOf(&window);
  return handle != nullptr && ::HasSystemMenu(handle);
}

void Win32WindowSystem::AppendSystemMenu(CWnd& window, UINT flags, UINT id, const CString& text) {
  if (WindowHandle handle = HandleOf(&window)) AppendToSystemMenu(handle, flags, id, ToWideForDisplay(text));
}

CWnd* Win32WindowSystem::GetFocusDialog() const {
  WindowHandle focus = FocusWindow();
  // The list is searched innermost first, so the most recently opened dialog that is or holds the
  // focus window wins.
  for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
    if ((*it)->Window() != nullptr && IsChildOrSelf((*it)->Window(), focus)) return &(*it)->Dialog();
  }
  return nullptr;
}

WPARAM Win32WindowSystem::BeginPaint(CWnd& window) {
  WindowHandle handle = HandleOf(&window);
  if (handle == nullptr) return 0;
  // The paint is recorded for deliveries_ before it starts. The device context goes back to the
  // caller packed in a WPARAM, which EndPaint and DrawIcon unpack.
  deliveries_.Painted(handle);
  return reinterpret_cast<WPARAM>(BeginWindowPaint(handle));
}

void Win32WindowSystem::EndPaint(CWnd& window, WPARAM paint) {
  if (WindowHandle handle = HandleOf(&window)) EndWindowPaint(handle, reinterpret_cast<DeviceContext>(paint));
}

bool Win32WindowSystem::DrawIcon(CWnd& /*window*/, WPARAM paint, int x, int y, HICON icon) {
  // The window is not used, because the WPARAM from BeginPaint already carries the device context;
  // the icon is drawn from its full-size image.
  return DrawIconAt(reinterpret_cast<DeviceContext>(paint), x, y, SystemIcon(icon, false));
}

void Win32WindowSystem::ListResetContent(CWnd& list) {
  if (WindowHandle handle = HandleOf(&list)) ListReset(handle);
}

int Win32WindowSystem::ListInsertString(CWnd& list, int index, const CString& text) {
  WindowHandle handle = HandleOf(&list);
  // LB_ERR stands both for a missing window and for the list's own failure.
  return handle ? ListInsert(handle, index, ToWideForDisplay(text)) : LB_ERR;
}

int Win32WindowSystem::ListDeleteString(CWnd& list, int index) {
  WindowHandle handle = HandleOf(&list);
  return handle ? ListDelete(handle, index) : LB_ERR;
}

int Win32WindowSystem::ListGetCount(const CWnd& list) const {
  WindowHandle handle = HandleOf(&list);
  return handle ? ListCount(handle) : LB_ERR;
}

int Win32WindowSystem::ListGetCurSel(const CWnd& list) const {
  WindowHandle handle = HandleOf(&list);
  return handle ? ListSelection(handle) : LB_ERR;
}

int Win32WindowSystem::ListSetCurSel(CWnd& list, int index) {
  WindowHandle handle = HandleOf(&list);
  return handle ? ListSelect(handle, index) : LB_ERR;
}

std::optional<CString> Win32WindowSystem::ListGetText(const CWnd& list, int index) const {
  WindowHandle handle = HandleOf(&list);
  if (handle == nullptr) return std::nullopt;
  const std::optional<std::wstring> text = ListItemText(handle, index);
  // The answer is nullopt when there is no window or when the list gives no text for the index;
  // FromWide also gives nullopt when the entry does not convert.
  if (!text) return std::nullopt;
  // Every entry was put there from text in the active code page.
  return FromWide(*text);
}

void Win32WindowSystem::ProgressSetRange(CWnd& bar, int lower, int upper) {
  if (WindowHandle handle = HandleOf(&bar)) ProgressRange(handle, lower, upper);
}

void Win32WindowSystem::ProgressSetPos(CWnd& bar, int position) {
  if (WindowHandle handle = HandleOf(&bar)) ProgressPosition(handle, position);
}

std::optional<CString> Win32WindowSystem::GetWindowText(const CWnd& window) const {
  WindowHandle handle = HandleOf(&window);
  // A window that is not open reads as an empty text, unlike a text that does not convert, which
  // gives nullopt.
  if (handle == nullptr) return CString();
  return FromWide(WindowText(handle));
}

void Win32WindowSystem::RefuseWindowText(CWnd* owner, const CWnd& window) {
  // The refusal gets the window's wide text unconverted. An owner that is not open becomes a null
  // owner window.
  if (WindowHandle handle = HandleOf(&window)) RefuseUnrepresentableName(HandleOf(owner), WindowText(handle));
}

void Win32WindowSystem::SetWindowText(CWnd& window, const CString& text) {
  if (WindowHandle handle = HandleOf(&window)) SetText(handle, ToWideForDisplay(text));
}

int Win32WindowSystem::MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) {
  // HandleOf turns a null owner, or one that is not open, into nullptr before the box is shown.
  return ShowOwnedMessageBox(HandleOf(owner), text, caption, type);
}

std::optional<CString> Win32WindowSystem::GetOpenFileName(CWnd* owner, const OpenFileRequest& request) {
  return ShowOpenFileDialog(HandleOf(owner), request);
}

std::optional<CString> Win32WindowSystem::BrowseForFolder(CWnd* owner, const FolderRequest& request) {
  return ShowFolderChooser(HandleOf(owner), request);
}
