// The smallest honest Win32 dialog: the yardstick for Tolvane.exe's start-up
// time and memory under the same Wine. Made from a template in its resources
// with a Japanese label, an edit box and OK/Cancel in the face Tolvane uses,
// so that both pay for the same fonts and the comparison is about the
// program, not the toolkit.
//
// Built twice. Bare, it has no manifest and nothing else. Built with
// TOLVANE_BENCH_STYLED (bench_styled_dialog_win), it also has what any
// program with Tolvane's looks and drag and drop pays for: Tolvane.exe's own
// manifest (common controls 6 with visual styles, DPI awareness, the UTF-8
// code page), the common controls started, and an OLE drop target on its
// window, registered as Tolvane registers its own, once the window is up.
#include <windows.h>

#ifdef TOLVANE_BENCH_STYLED
#include <commctrl.h>
#include <ole2.h>
#endif

#include "bench/win32/baseline_dialog_win32.h"

namespace {

#ifdef TOLVANE_BENCH_STYLED

// Answers every drag with "no": what is weighed is that OLE is up and the
// window is registered, not what a drop would do.
class RefusingDropTarget final : public IDropTarget {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget) ? this : nullptr;
    return *object != nullptr ? S_OK : E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Refuse(effect); }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override { return Refuse(effect); }
  HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Refuse(effect); }

 private:
  static HRESULT Refuse(DWORD* effect) {
    if (effect != nullptr) *effect = DROPEFFECT_NONE;
    return S_OK;
  }
};

RefusingDropTarget g_dropTarget;

constexpr UINT kRegisterDropTarget = WM_APP;

// As Tolvane does: ole32 is loaded, from the system folder, when the drop
// target is registered, not at start.
void RegisterDropTarget(HWND dialog) {
  const HMODULE ole = LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (ole == nullptr) return;
  using Initialize = HRESULT(WINAPI*)(LPVOID);
  using Register = HRESULT(WINAPI*)(HWND, IDropTarget*);
  const auto initialize = reinterpret_cast<Initialize>(reinterpret_cast<void*>(GetProcAddress(ole, "OleInitialize")));
  const auto registerTarget =
      reinterpret_cast<Register>(reinterpret_cast<void*>(GetProcAddress(ole, "RegisterDragDrop")));
  if (initialize != nullptr && registerTarget != nullptr && SUCCEEDED(initialize(nullptr))) {
    registerTarget(dialog, &g_dropTarget);
  }
}

#endif

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
#ifdef TOLVANE_BENCH_STYLED
      PostMessageW(dialog, kRegisterDropTarget, 0, 0);
#endif
      return TRUE;
#ifdef TOLVANE_BENCH_STYLED
    case kRegisterDropTarget:
      RegisterDropTarget(dialog);
      return TRUE;
#endif
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
#ifdef TOLVANE_BENCH_STYLED
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
#endif
  DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_BASELINE), nullptr, DialogProc, 0);
  return 0;
}
