#include "platform/win32/dialog_binding.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "framework/control_labels.h"
#include "framework/drop_target.h"
#include "framework/file_dialog.h"
#include "framework/resources.h"
#include "framework/wnd.h"
#include "platform/win32/api/accessibility_api.h"
#include "platform/win32/api/text_api.h"
#include "platform/win32/wide_text.h"

namespace {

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

}  // namespace

IconHandle SystemIcon(HICON icon, bool small) { return icon ? ProgramIcon(icon->id, small) : nullptr; }

DialogBinding::DialogBinding(CDialog& dialog, const DialogTemplate& dialogTemplate, WindowHandle owner,
                             MessageDeliveries& deliveries, std::mutex& windowMutex)
    : dialog_(dialog),
      template_(dialogTemplate),
      owner_(owner),
      deliveries_(deliveries),
      windowMutex_(windowMutex),
      filesTarget_(dynamic_cast<CDropTarget*>(&dialog)) {}

int DialogBinding::RunModal() {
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

void DialogBinding::End(int result) {
  result_ = result;
  ended_ = true;
  // An outer loop sees this when the inner one it waits for returns.
  if (window_ != nullptr) WakeModalLoop(window_);
}

void DialogBinding::ShowByProgram(bool show) {
  hiddenByProgram_ = !show;
  // Before its loop runs, the loop shows it.
  if (!show || looping_) ShowTopLevel(window_, show);
  if (!show) HandActivationToOwner();
}

bool DialogBinding::Post(const Message& message) {
  if (window_ == nullptr) return false;
  posted_.push_back(message);
  if (PostToWindow(window_, PostedMessageId())) return true;
  posted_.pop_back();
  return false;
}

bool DialogBinding::OnDialogMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                    std::intptr_t lParam, std::intptr_t& result) {
  if (message == PostedMessageId()) {
    DeliverPosted(window);
    result = 0;
    return true;
  }
  if (message == FilesMessageId()) {
    if (wParam == kAcceptDrops && filesTarget_ != nullptr && !drops_) {
      drops_ = std::make_unique<FileDropRegistration>(window, static_cast<FileDropHandler&>(*this));
    }
    result = 0;
    return true;
  }
  bool handled = true;
  switch (message) {
    case WM_INITDIALOG:
      {
        const std::lock_guard<std::mutex> lock(windowMutex_);
        window_ = window;
      }
      CentreWindow(window, owner_);
      // Here, before the window is first activated: naming loads ole32
      // from the system folder, before Wine's input-method library, as the
      // window is activated, asks for it by bare name, which Wine also
      // looks for in the program's own folder.
      NameLabelledControls(window, template_);
      result = Deliver(window, Message{WM_INITDIALOG, 0, 0}, handled);
      return true;
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_PAINT:
    case WM_TIMER:
    // Also while a box or dialog over it keeps the window disabled: the
    // framework decides what a close request means then.
    case WM_CLOSE:
      result = Deliver(window, Message{message, wParam, lParam}, handled);
      return handled;
    // The session may end whatever the dialog does about it.
    case WM_QUERYENDSESSION:
      Deliver(window, Message{message, wParam, lParam}, handled);
      result = 1;
      return true;
    case WM_QUERYDRAGICON: {
      const auto icon = reinterpret_cast<HCURSOR>(Deliver(window, Message{message, 0, 0}, handled));
      result = reinterpret_cast<std::intptr_t>(SystemIcon(icon, false));
      return handled && result != 0;
    }
    case WM_HELP:
      // F1 that came past the dialog loop (the system turns it into
      // WM_HELP); with Shift, Ctrl or Alt it is no help request.
      if (NoModifierKeyDown()) dialog_.SendMessage(WM_HELP);
      result = 1;
      return true;
    default:
      return false;
  }
}

namespace {

std::vector<std::optional<CString>> ProgramPaths(const std::vector<std::wstring>& files) {
  std::vector<std::optional<CString>> paths;
  for (const std::wstring& file : files) paths.push_back(FromWide(file));
  return paths;
}

}  // namespace

bool DialogBinding::CanTake(const std::vector<std::wstring>& files) {
  return ListableFiles(ProgramPaths(files)).has_value();
}

bool DialogBinding::TakesDropsNow() { return window_ != nullptr && ::TakesDropsNow(dialog_); }

void DialogBinding::Take(std::vector<std::wstring> files) {
  if (std::optional<std::vector<CString>> taken = ListableFiles(ProgramPaths(files))) {
    HandFilesToDialog(dialog_, std::move(*taken));
  }
}

void DialogBinding::HandActivationToOwner() {
  if (owner_ != nullptr && IsActiveWindow(window_)) ActivateWindow(owner_);
}

void DialogBinding::DeliverPosted(WindowHandle window) {
  Message message{};
  {
    const std::lock_guard<std::mutex> lock(windowMutex_);
    if (posted_.empty()) return;
    message = posted_.front();
    posted_.pop_front();
  }
  bool handled = true;
  Deliver(window, message, handled);
}

std::intptr_t DialogBinding::Deliver(WindowHandle window, const Message& message, bool& handled) {
  return deliveries_.Deliver(dialog_, window, message, handled);
}
