// The smallest honest Win32 dialog: the yardstick for Tolvane.exe's start-up
// time and memory under the same Wine. Made from a template in its resources
// with a Japanese label, an edit box and OK/Cancel in the face Tolvane uses,
// so that both pay for the same fonts and the comparison is about the
// program, not the toolkit.
#include <windows.h>

#include "bench/win32/baseline_dialog_win32.h"

namespace {

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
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
  DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_BASELINE), nullptr, DialogProc, 0);
  return 0;
}
