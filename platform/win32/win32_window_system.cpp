#include "platform/win32/win32_window_system.h"

#include <algorithm>

#include "framework/services.h"
#include "framework/win_app.h"
#include "framework/wnd.h"
#include "platform/win32/api/common_dialogs_api.h"
#include "platform/win32/dialog_template_win32.h"
#include "platform/win32/wide_text.h"

namespace {

constexpr UINT kWmHelp = 0x0053;

// The system's icon for one of the program's icons: the same resource,
// loaded at the size of the slot.
IconHandle SystemIcon(HICON icon, bool small) { return icon ? ProgramIcon(icon->id, small) : nullptr; }

std::wstring Wide(const CString& text) { return ToWideForDisplay(text.bytes()); }

}  // namespace

// One running dialog: the dialog manager's procedure for its window.
class Win32WindowSystem::DialogBinding : public DialogProcedure {
 public:
  DialogBinding(Win32WindowSystem& system, CDialog& dialog, WindowHandle owner)
      : system_(system), dialog_(dialog), owner_(owner) {}

  CDialog& Dialog() const { return dialog_; }
  WindowHandle Window() const { return window_; }

  bool OnDialogMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                       std::intptr_t& result) override {
    switch (message) {
      case WM_INITDIALOG: {
        window_ = window;
        CentreWindow(window, owner_);
        bool handled = true;
        result = system_.Deliver(dialog_, window, Message{WM_INITDIALOG, 0, 0}, handled);
        return true;
      }
      case WM_COMMAND:
      case WM_SYSCOMMAND:
      case WM_PAINT: {
        bool handled = true;
        result = system_.Deliver(dialog_, window, Message{message, wParam, lParam}, handled);
        return handled;
      }
      case WM_QUERYDRAGICON: {
        bool handled = true;
        const auto icon = reinterpret_cast<HCURSOR>(system_.Deliver(dialog_, window, Message{message, 0, 0}, handled));
        result = reinterpret_cast<std::intptr_t>(SystemIcon(icon, false));
        return handled && result != 0;
      }
      case kWmHelp:
        // F1 that came past the dialog loop (the system turns it into
        // WM_HELP); with Shift, Ctrl or Alt it is no help request.
        if (NoModifierKeyDown()) SendHelpCommand();
        result = 1;
        return true;
      default:
        return false;
    }
  }

 private:
  Win32WindowSystem& system_;
  CDialog& dialog_;
  WindowHandle owner_;
  WindowHandle window_ = nullptr;
};

std::intptr_t Win32WindowSystem::Deliver(CDialog& dialog, WindowHandle window, const Message& message,
                                         bool& handled) {
  Delivery delivery{window, message};
  deliveries_.push_back(&delivery);
  const LRESULT result = dialog.SendMessage(message.message, message.wParam, message.lParam);
  deliveries_.pop_back();
  // A paint nobody drew and nobody handed on would come back at once.
  if (message.message == WM_PAINT && !delivery.painted && !delivery.defaultWanted) ValidateWhole(window);
  handled = !delivery.defaultWanted;
  return result;
}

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

void Win32WindowSystem::SendHelpCommand() {
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, MakeCommandParam(ID_HELP, 0));
}

bool Win32WindowSystem::OnHelpKey(WindowHandle window) {
  // Only in the program's own dialogs: a message box or a common dialog
  // keeps F1 to itself.
  for (const DialogBinding* binding : dialogs_) {
    if (binding->Window() != nullptr && IsChildOrSelf(binding->Window(), window)) {
      SendHelpCommand();
      return true;
    }
  }
  return false;
}

int Win32WindowSystem::RunModalDialog(CDialog& dialog, const DialogTemplate& dialogTemplate, CWnd* owner) {
  DialogBinding binding(*this, dialog, HandleOf(owner));
  dialogs_.push_back(&binding);
  const HelpKeyWatch helpKey(*this);
  // The dialog manager disables the owner while the dialog runs and enables
  // and activates it again at the end.
  const std::intptr_t result = RunDialogBox(BuildDialogTemplate(dialogTemplate), HandleOf(owner), binding);
  dialogs_.erase(std::find(dialogs_.begin(), dialogs_.end(), &binding));
  return static_cast<int>(result);
}

void Win32WindowSystem::EndModalLoop(CDialog& dialog, int result) {
  if (WindowHandle window = HandleOf(&dialog)) EndDialogBox(window, result);
}

void Win32WindowSystem::DefaultProcessing(CWnd& window, const Message& message) {
  WindowHandle handle = HandleOf(&window);
  if (handle == nullptr) return;
  for (auto it = deliveries_.rbegin(); it != deliveries_.rend(); ++it) {
    Delivery& delivery = **it;
    if (delivery.window == handle && delivery.message.message == message.message &&
        delivery.message.wParam == message.wParam && delivery.message.lParam == message.lParam) {
      delivery.defaultWanted = true;
      return;
    }
  }
  // A message the program sent itself (WM_ICONERASEBKGND while painting the
  // minimised dialog): the window's default handling, now.
  if (message.message != WM_COMMAND) DefaultWindowProcedure(handle, message.message, message.wParam, message.lParam);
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
    SetWindowIcon(handle, slot == ICON_BIG, SystemIcon(icon, slot != ICON_BIG));
  }
}

bool Win32WindowSystem::HasSystemMenu(const CWnd& window) const {
  WindowHandle handle = HandleOf(&window);
  return handle != nullptr && ::HasSystemMenu(handle);
}

void Win32WindowSystem::AppendSystemMenu(CWnd& window, UINT flags, UINT id, const CString& text) {
  if (WindowHandle handle = HandleOf(&window)) AppendToSystemMenu(handle, flags, id, Wide(text));
}

CWnd* Win32WindowSystem::GetFocusDialog() const {
  WindowHandle focus = FocusWindow();
  for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
    if ((*it)->Window() != nullptr && IsChildOrSelf((*it)->Window(), focus)) return &(*it)->Dialog();
  }
  return nullptr;
}

WPARAM Win32WindowSystem::BeginPaint(CWnd& window) {
  WindowHandle handle = HandleOf(&window);
  if (handle == nullptr) return 0;
  for (Delivery* delivery : deliveries_) {
    if (delivery->window == handle && delivery->message.message == WM_PAINT) delivery->painted = true;
  }
  return reinterpret_cast<WPARAM>(BeginWindowPaint(handle));
}

void Win32WindowSystem::EndPaint(CWnd& window, WPARAM paint) {
  if (WindowHandle handle = HandleOf(&window)) EndWindowPaint(handle, reinterpret_cast<DeviceContext>(paint));
}

bool Win32WindowSystem::DrawIcon(CWnd& /*window*/, WPARAM paint, int x, int y, HICON icon) {
  return DrawIconAt(reinterpret_cast<DeviceContext>(paint), x, y, SystemIcon(icon, false));
}

void Win32WindowSystem::ListResetContent(CWnd& list) {
  if (WindowHandle handle = HandleOf(&list)) ListReset(handle);
}

int Win32WindowSystem::ListInsertString(CWnd& list, int index, const CString& text) {
  WindowHandle handle = HandleOf(&list);
  return handle ? ListInsert(handle, index, Wide(text)) : LB_ERR;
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
  if (!text) return std::nullopt;
  // Every entry was put there from text in the active code page.
  return FromWide(*text);
}

CString Win32WindowSystem::GetWindowText(const CWnd& window) const {
  WindowHandle handle = HandleOf(&window);
  if (handle == nullptr) return CString();
  const std::wstring text = WindowText(handle);
  if (std::optional<CString> bytes = FromWide(text)) return *bytes;
  // Typed characters the code page cannot hold (only possible where the
  // system ignores the UTF-8 manifest): the text is refused, and the user
  // told, rather than turned into another text full of "?".
  const_cast<Win32WindowSystem*>(this)->RefuseName(window.GetParent() ? window.GetParent() : AfxGetMainWnd(), text);
  return CString();
}

void Win32WindowSystem::SetWindowText(CWnd& window, const CString& text) {
  if (WindowHandle handle = HandleOf(&window)) SetText(handle, Wide(text));
}

int Win32WindowSystem::MessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type) {
  return ShowMessageBox(HandleOf(owner), Wide(text), Wide(caption), type);
}

void Win32WindowSystem::RefuseName(CWnd* owner, const std::wstring& name) {
  const CString text(u8"この名前には、このシステムの文字コードで表せない文字が含まれているため、使えません。");
  ShowMessageBox(HandleOf(owner), Wide(text) + L"\n\n" + name, Wide(AfxGetAppName()), MB_OK | MB_ICONEXCLAMATION);
}

std::optional<CString> Win32WindowSystem::Accept(CWnd* owner, const std::optional<std::wstring>& name) {
  if (!name) return std::nullopt;
  std::optional<CString> bytes = FromWide(*name);
  if (!bytes) RefuseName(owner, *name);
  return bytes;
}

std::optional<CString> Win32WindowSystem::GetOpenFileName(CWnd* owner, const OpenFileRequest& request) {
  OpenFileSettings settings;
  settings.defaultExtension = Wide(request.defaultExtension);
  settings.initialFileName = Wide(request.initialFileName);
  settings.initialDirectory = Wide(request.initialDirectory);
  settings.title = Wide(request.title);
  settings.flags = request.flags;
  for (const OpenFileRequest::Filter& filter : request.filters) {
    settings.filters.emplace_back(Wide(filter.description), Wide(filter.pattern));
  }
  settings.bufferUnits = request.maxPathBytes;
  return Accept(owner, AskOpenFileName(HandleOf(owner), settings));
}

std::optional<CString> Win32WindowSystem::BrowseForFolder(CWnd* owner, const FolderRequest& request) {
  return Accept(owner, AskFolder(HandleOf(owner), Wide(request.prompt), request.flags, MaxPathBuffer()));
}
