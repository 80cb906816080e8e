#include "tests/window_contract/win32_user.h"

#include <windows.h>
#include <ole2.h>

#include "tests/win32/files_data_object.h"

namespace {

// The window property where OLE keeps a window's registered drop target.
constexpr wchar_t kDropTargetProperty[] = L"OleDropTargetInterface";

UINT DropMessage() {
  static const UINT id = RegisterWindowMessageW(L"Tolvane.Test.Drop");
  return id;
}

struct DropRequest {
  const std::vector<std::wstring>* files;
  bool taken = false;
};

// A drag from a source that lets its files be copied or moved, over the
// middle of the window, with the left button down, and dropped there, also
// where the target said it would not take it (a source may drop all the
// same).
bool DropNow(HWND window, const std::vector<std::wstring>& files) {
  auto* target = static_cast<IDropTarget*>(GetPropW(window, kDropTargetProperty));
  if (target == nullptr) return false;
  FilesData data(files);
  RECT rect{};
  GetWindowRect(window, &rect);
  const POINTL at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  constexpr DWORD kOffered = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  DWORD effect = kOffered;
  bool copy = target->DragEnter(&data, MK_LBUTTON, at, &effect) == S_OK && effect == DROPEFFECT_COPY;
  effect = kOffered;
  copy = target->DragOver(MK_LBUTTON, at, &effect) == S_OK && effect == DROPEFFECT_COPY && copy;
  effect = kOffered;
  return target->Drop(&data, 0, at, &effect) == S_OK && effect == DROPEFFECT_COPY && copy;
}

LRESULT CALLBACK OnSentMessage(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == DropMessage()) {
    auto* request = reinterpret_cast<DropRequest*>(sent->lParam);
    request->taken = DropNow(sent->hwnd, *request->files);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

std::uint32_t CurrentThread() { return GetCurrentThreadId(); }

bool QuitLoopsOf(std::uint32_t thread) { return PostThreadMessageW(thread, WM_QUIT, 0, 0) != FALSE; }

void ForgetQuit() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

DropsOnThisThread::DropsOnThisThread()
    : hook_(SetWindowsHookExW(WH_CALLWNDPROC, OnSentMessage, nullptr, GetCurrentThreadId())) {}

DropsOnThisThread::~DropsOnThisThread() {
  if (hook_ != nullptr) UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
}

bool DropsOnThisThread::TakesDrags(WindowHandle window) { return GetPropW(window, kDropTargetProperty) != nullptr; }

bool DropsOnThisThread::Drop(WindowHandle window, const std::vector<std::wstring>& files) {
  DropRequest request{&files};
  // Sent: the hook answers it on the window's thread, whichever loop runs
  // there, before the call returns.
  SendMessageW(window, DropMessage(), 0, reinterpret_cast<LPARAM>(&request));
  return request.taken;
}
