#include "platform/win32/api/dialog_manager_api.h"

#include <windows.h>

namespace {

// Messages whose dialog procedure result is the message's own value rather
// than "handled" (the dialog manager's documented exceptions).
bool ReturnsValueDirectly(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return true;
    default:
      return false;
  }
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  auto* procedure = reinterpret_cast<DialogProcedure*>(GetWindowLongPtrW(dialog, DWLP_USER));
  // WM_SETFONT and a few others come before WM_INITDIALOG: the dialog
  // manager handles those alone.
  if (procedure == nullptr) return FALSE;
  std::intptr_t result = 0;
  if (!procedure->OnDialogMessage(dialog, message, wParam, lParam, result)) return FALSE;
  if (ReturnsValueDirectly(message)) return static_cast<INT_PTR>(result);
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
  return TRUE;
}

thread_local HelpKeyListener* g_helpKeyListener = nullptr;

// The message the system posts for F1 as it hands out the key, and turns
// into WM_HELP when it is dispatched. Not in the SDK's headers.
constexpr UINT kWmKeyF1 = 0x004D;

LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (code >= 0 && msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && g_helpKeyListener != nullptr &&
      GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 &&
      g_helpKeyListener->OnHelpKey(msg->hwnd)) {
    // The system has already queued its own help request for this press
    // (WM_KEYF1, which becomes WM_HELP): the key is taken whole, so that
    // one press opens the manual once.
    MSG queued{};
    while (PeekMessageW(&queued, nullptr, kWmKeyF1, kWmKeyF1, PM_REMOVE | PM_NOYIELD)) {
    }
    return TRUE;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

HelpKeyWatch::HelpKeyWatch(HelpKeyListener& listener)
    : hook_(SetWindowsHookExW(WH_MSGFILTER, MessageFilter, nullptr, GetCurrentThreadId())),
      previous_(g_helpKeyListener) {
  g_helpKeyListener = &listener;
}

HelpKeyWatch::~HelpKeyWatch() {
  if (hook_ != nullptr) UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
  g_helpKeyListener = previous_;
}

WindowHandle CreateDialogWindow(const std::vector<std::uint16_t>& dialogTemplate, WindowHandle owner,
                                DialogProcedure& procedure) {
  return CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                    reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()), owner, DialogProc,
                                    reinterpret_cast<LPARAM>(&procedure));
}

bool RunModalLoop(WindowHandle dialog, const std::function<bool()>& ended) {
  MSG msg{};
  while (!ended() && IsWindow(dialog)) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) return true;
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    // The hooks see the message first, as in the dialog manager's own
    // loops: that is where F1 is taken (HelpKeyWatch).
    if (CallMsgFilterW(&msg, MSGF_DIALOGBOX)) continue;
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return true;
}

void WakeModalLoop(WindowHandle dialog) { PostMessageW(dialog, WM_NULL, 0, 0); }

void DestroyDialogWindow(WindowHandle dialog) { DestroyWindow(dialog); }

unsigned PostedMessageId() {
  static const UINT id = RegisterWindowMessageW(L"Tolvane.PostedMessage");
  return id;
}

unsigned FilesMessageId() {
  static const UINT id = RegisterWindowMessageW(L"Tolvane.Files");
  return id;
}
