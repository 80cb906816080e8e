#include "platform/win32/win32_window_system.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "framework/control_labels.h"
#include "framework/drop_target.h"
#include "framework/file_dialog.h"
#include "framework/services.h"
#include "framework/win_app.h"
#include "framework/wnd.h"
#include "platform/win32/api/accessibility_api.h"
#include "platform/win32/api/common_dialogs_api.h"
#include "platform/win32/api/drop_target_api.h"
#include "platform/win32/api/text_api.h"
#include "platform/win32/dialog_template_win32.h"
#include "platform/win32/wide_text.h"

namespace {

constexpr UINT kWmHelp = 0x0053;
constexpr UINT kWmQueryEndSession = 0x0011;

// The system's icon for one of the program's icons: the same resource,
// loaded at the size of the slot.
IconHandle SystemIcon(HICON icon, bool small) { return icon ? ProgramIcon(icon->id, small) : nullptr; }

std::wstring Wide(const CString& text) { return ToWideForDisplay(text.bytes()); }

// A list or an edit box has no text of its own to be read by. What the
// accessibility library would take instead goes by the template's order,
// where the text before each is another control's text or none: each is
// named by the text that heads it on the screen, as every backend reads
// the template.
void NameLabelledControls(WindowHandle dialog, const DialogTemplate& dialogTemplate) {
  for (std::size_t i = 0; i < dialogTemplate.items.size(); ++i) {
    const std::optional<std::size_t> control = LabelledControl(dialogTemplate, i);
    if (!control || dialogTemplate.items[*control].id == -1) continue;
    const auto* text = reinterpret_cast<const char*>(dialogTemplate.items[i].text);
    SetAccessibleName(DialogItem(dialog, dialogTemplate.items[*control].id), MultiByteToWideLossy(65001, text));
  }
}

// While a box or dialog over a window runs: the control of that window that
// had the focus gets it back afterwards. The system disables the owner of a
// box before it makes the box, which takes the focus from the control, so
// the dialog manager has none to give back when the owner is active again
// and puts it on the first control.
class FocusKeeper {
 public:
  explicit FocusKeeper(WindowHandle owner) : owner_(owner), control_(FocusWindow()) {
    if (owner_ == nullptr || control_ == owner_ || !IsChildOrSelf(owner_, control_)) control_ = nullptr;
  }
  ~FocusKeeper() {
    // Not when the window is no longer the one in front (the user went to
    // another program), nor when the control has gone.
    if (control_ != nullptr && IsActiveWindow(owner_) && IsEnabled(owner_) && IsChildOrSelf(owner_, control_)) {
      FocusOn(control_);
    }
  }
  FocusKeeper(const FocusKeeper&) = delete;
  FocusKeeper& operator=(const FocusKeeper&) = delete;

 private:
  WindowHandle owner_;
  WindowHandle control_;
};

}  // namespace

// One running dialog: the dialog manager's procedure for its window, its
// modal loop's state, and the messages the program posted to it.
class Win32WindowSystem::DialogBinding : public DialogProcedure, private FileDropHandler {
 public:
  DialogBinding(Win32WindowSystem& system, CDialog& dialog, const DialogTemplate& dialogTemplate, WindowHandle owner)
      : system_(system),
        dialog_(dialog),
        template_(dialogTemplate),
        owner_(owner),
        filesTarget_(dynamic_cast<CDropTarget*>(&dialog)) {}

  CDialog& Dialog() const { return dialog_; }
  WindowHandle Window() const { return window_; }

  // Shows the window unless the dialog hid itself, and runs its loop until
  // EndModalLoop. The result given there; IDCANCEL when the loop stopped
  // without one (its window was destroyed, or the program is quitting).
  int RunModal() {
    if (!ended_) {
      if (hiddenByProgram_) {
        // The dialog manager activated it as it gave the first control the
        // focus; keys must not go to a window nobody sees.
        HandActivationToOwner();
      } else {
        ShowTopLevel(window_, true);
      }
      // Drops are taken once the window is up: OLE, which they need, is
      // loaded then rather than before the window shows.
      if (filesTarget_ != nullptr) PostToWindow(window_, FilesMessageId(), kAcceptDrops);
      looping_ = true;
      RunModalLoop(window_, [this] { return ended_; });
      looping_ = false;
    }
    return ended_ ? result_ : IDCANCEL;
  }

  // Files for the dialog from outside, handed to it from its loop.
  void Arrive(std::vector<CString> files) {
    if (filesTarget_ == nullptr || window_ == nullptr || files.empty()) return;
    arrived_.insert(arrived_.end(), files.begin(), files.end());
    PostToWindow(window_, FilesMessageId(), kFilesArrived);
  }
  bool TakesFiles() const { return filesTarget_ != nullptr; }
  void StopTakingDrops() { drops_.reset(); }

  void End(int result) {
    result_ = result;
    ended_ = true;
    // An outer loop sees this when the inner one it waits for returns.
    if (window_ != nullptr) WakeModalLoop(window_);
  }

  void ShowByProgram(bool show) {
    hiddenByProgram_ = !show;
    // Before its loop runs, the loop shows it.
    if (!show || looping_) ShowTopLevel(window_, show);
    if (!show) HandActivationToOwner();
  }

  // Queues a posted message; its notice goes through the window's queue,
  // so posted messages keep their order among themselves and with the
  // system's. Called with the window system's dialogsMutex_ held.
  bool Post(const Message& message) {
    if (window_ == nullptr) return false;
    posted_.push_back(message);
    if (PostToWindow(window_, PostedMessageId())) return true;
    posted_.pop_back();
    return false;
  }

  bool OnDialogMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                       std::intptr_t& result) override {
    if (message == PostedMessageId()) {
      DeliverPosted(window);
      result = 0;
      return true;
    }
    if (message == FilesMessageId()) {
      if (wParam == kAcceptDrops && filesTarget_ != nullptr && !drops_) {
        drops_ = std::make_unique<FileDropRegistration>(window, static_cast<FileDropHandler&>(*this));
      } else if (wParam == kFilesArrived && filesTarget_ != nullptr && !arrived_.empty()) {
        filesTarget_->OnDropFiles(std::exchange(arrived_, {}));
      }
      result = 0;
      return true;
    }
    switch (message) {
      case WM_INITDIALOG: {
        {
          const std::lock_guard<std::mutex> lock(system_.dialogsMutex_);
          window_ = window;
        }
        CentreWindow(window, owner_);
        NameLabelledControls(window, template_);
        bool handled = true;
        result = system_.Deliver(dialog_, window, Message{WM_INITDIALOG, 0, 0}, handled);
        return true;
      }
      case WM_COMMAND:
      case WM_SYSCOMMAND:
      case WM_PAINT:
      case WM_TIMER:
      // Also while a box or dialog over it keeps the window disabled: the
      // framework decides what a close request means then.
      case WM_CLOSE: {
        bool handled = true;
        result = system_.Deliver(dialog_, window, Message{message, wParam, lParam}, handled);
        return handled;
      }
      // The session is ending (logging out, shutting down): the program
      // hears it as the desktop asking its windows to close, so that a copy
      // under way stops first and leaves nothing behind. The session may end.
      case kWmQueryEndSession: {
        bool handled = true;
        system_.Deliver(dialog_, window, Message{WM_CLOSE, 0, 0}, handled);
        result = 1;
        return true;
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
  bool CanTake(const std::vector<std::wstring>& files) override {
    return std::all_of(files.begin(), files.end(), [](const std::wstring& file) {
      const std::optional<CString> path = FromWide(file);
      return path && IsListableFile(*path);
    });
  }
  // Not while a box or dialog the program opened over this one is up.
  bool TakesDropsNow() override { return window_ != nullptr && IsEnabled(window_); }
  void Take(std::vector<std::wstring> files) override {
    std::vector<CString> paths;
    for (const std::wstring& file : files) {
      if (std::optional<CString> path = FromWide(file)) paths.push_back(*path);
    }
    Arrive(std::move(paths));
  }

  void HandActivationToOwner() {
    if (owner_ != nullptr && IsActiveWindow(window_)) ActivateWindow(owner_);
  }

  void DeliverPosted(WindowHandle window) {
    Message message{};
    {
      const std::lock_guard<std::mutex> lock(system_.dialogsMutex_);
      if (posted_.empty()) return;
      message = posted_.front();
      posted_.pop_front();
    }
    bool handled = true;
    system_.Deliver(dialog_, window, message, handled);
  }

  Win32WindowSystem& system_;
  CDialog& dialog_;
  const DialogTemplate& template_;
  WindowHandle owner_;
  WindowHandle window_ = nullptr;
  bool looping_ = false;
  bool ended_ = false;
  bool hiddenByProgram_ = false;
  int result_ = IDCANCEL;
  std::deque<Message> posted_;  // guarded by dialogsMutex_
  CDropTarget* filesTarget_;    // the dialog, when it takes files from outside
  std::vector<CString> arrived_;
  std::unique_ptr<FileDropRegistration> drops_;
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

Win32WindowSystem::DialogBinding* Win32WindowSystem::BindingOf(const CWnd* dialog) const {
  for (DialogBinding* binding : dialogs_) {
    if (&binding->Dialog() == dialog) return binding;
  }
  return nullptr;
}

int Win32WindowSystem::RunModalDialog(CDialog& dialog, const DialogTemplate& dialogTemplate, CWnd* owner) {
  WindowHandle ownerWindow = HandleOf(owner);
  DialogBinding binding(*this, dialog, dialogTemplate, ownerWindow);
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
  const bool disableOwner = ownerWindow != nullptr && IsEnabled(ownerWindow);
  if (disableOwner) EnableInput(ownerWindow, false);
  int result = -1;
  if (WindowHandle window = CreateDialogWindow(BuildDialogTemplate(hidden), ownerWindow, binding)) {
    if (binding.TakesFiles()) binding.Arrive(std::exchange(startFiles_, {}));
    result = binding.RunModal();
    binding.StopTakingDrops();
    const bool wasActive = IsActiveWindow(window);
    {
      const std::lock_guard<std::mutex> lock(dialogsMutex_);
      dialogs_.erase(std::find(dialogs_.begin(), dialogs_.end(), &binding));
    }
    // The owner is enabled before the dialog goes, so that the system hands
    // the activation back to it rather than to another program's window.
    if (disableOwner) EnableInput(ownerWindow, true);
    if (wasActive && ownerWindow != nullptr) ActivateWindow(ownerWindow);
    DestroyDialogWindow(window);
  } else {
    const std::lock_guard<std::mutex> lock(dialogsMutex_);
    dialogs_.erase(std::find(dialogs_.begin(), dialogs_.end(), &binding));
    if (disableOwner) EnableInput(ownerWindow, true);
  }
  return result;
}

void Win32WindowSystem::EndModalLoop(CDialog& dialog, int result) {
  if (DialogBinding* binding = BindingOf(&dialog)) binding->End(result);
}

void Win32WindowSystem::DefaultProcessing(CWnd& window, const Message& message) {
  WindowHandle handle = HandleOf(&window);
  if (handle == nullptr) return;
  // Settled here, not by the dialog manager, which would cancel the dialog
  // whether or not it is enabled.
  if (message.message == WM_CLOSE) {
    if (IsEnabled(handle)) window.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    return;
  }
  for (auto it = deliveries_.rbegin(); it != deliveries_.rend(); ++it) {
    Delivery& delivery = **it;
    if (delivery.window == handle && delivery.message.message == message.message &&
        delivery.message.wParam == message.wParam && delivery.message.lParam == message.lParam) {
      delivery.defaultWanted = true;
      return;
    }
  }
  // The close command the program sent itself (WM_CLOSE above) ends the
  // dialog as the dialog manager's close does: as its cancel button.
  // The system's own goes to the dialog manager above, which asks with
  // WM_CLOSE first.
  if (message.message == WM_SYSCOMMAND && (message.wParam & 0xFFF0) == SC_CLOSE) {
    if (BindingOf(&window) != nullptr) window.SendMessage(WM_COMMAND, MakeCommandParam(IDCANCEL, BN_CLICKED));
    return;
  }
  // A message the program sent itself (WM_ICONERASEBKGND while painting the
  // minimised dialog): the window's default handling, now.
  if (message.message != WM_COMMAND) DefaultWindowProcedure(handle, message.message, message.wParam, message.lParam);
}

bool Win32WindowSystem::PostMessage(CWnd& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Held until the notice is in the window's queue: the dialog cannot end
  // and its window go in between.
  const std::lock_guard<std::mutex> lock(dialogsMutex_);
  DialogBinding* binding = BindingOf(&dialog);
  return binding != nullptr && binding->Post(Message{message, wParam, lParam});
}

void Win32WindowSystem::SetTimer(CWnd& dialog, UINT id, UINT elapseMs) {
  if (DialogBinding* binding = BindingOf(&dialog); binding && binding->Window()) {
    StartTimer(binding->Window(), id, elapseMs);
  }
}

void Win32WindowSystem::KillTimer(CWnd& dialog, UINT id) {
  if (DialogBinding* binding = BindingOf(&dialog); binding && binding->Window()) StopTimer(binding->Window(), id);
}

void Win32WindowSystem::ShowWindow(CWnd& dialog, int command) {
  if (DialogBinding* binding = BindingOf(&dialog); binding && binding->Window()) {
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

void Win32WindowSystem::ProgressSetRange(CWnd& bar, int lower, int upper) {
  if (WindowHandle handle = HandleOf(&bar)) ProgressRange(handle, lower, upper);
}

void Win32WindowSystem::ProgressSetPos(CWnd& bar, int position) {
  if (WindowHandle handle = HandleOf(&bar)) ProgressPosition(handle, position);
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
  const FocusKeeper focus(HandleOf(owner));
  return ShowMessageBox(HandleOf(owner), Wide(text), Wide(caption), type);
}

void Win32WindowSystem::RefuseName(CWnd* owner, const std::wstring& name) {
  const CString text(u8"この名前には、このシステムの文字コードで表せない文字が含まれているため、使えません。");
  const FocusKeeper focus(HandleOf(owner));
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
  std::optional<std::wstring> name;
  {
    const FocusKeeper focus(HandleOf(owner));
    name = AskOpenFileName(HandleOf(owner), settings);
  }
  return Accept(owner, name);
}

std::optional<CString> Win32WindowSystem::BrowseForFolder(CWnd* owner, const FolderRequest& request) {
  std::optional<std::wstring> name;
  {
    const FocusKeeper focus(HandleOf(owner));
    name = AskFolder(HandleOf(owner), Wide(request.prompt), request.flags, MaxPathBuffer());
  }
  return Accept(owner, name);
}
