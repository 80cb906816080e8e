// A copy in a process of its own, for the crash trials to kill:
// copy_child SOURCE DESTINATION new|replace|die-in-the-bin-moment. The exit
// code is the copy's result; die-in-the-bin-moment replaces, and ends the
// process with 99 once the old file is in the Recycle Bin and before the new
// one has its name.
#include <windows.h>

#include <cwchar>

#include "platform/win32/api/copy_file_api.h"
#include "platform/win32/api/recycle_bin_api.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 87;
  const bool failIfExists = std::wcscmp(argv[3], L"new") == 0;
  if (std::wcscmp(argv[3], L"die-in-the-bin-moment") == 0) {
    win32_recycle::SetRecycledHook([] { TerminateProcess(GetCurrentProcess(), 99); });
  }
  return static_cast<int>(win32_copy::CopyFileWide(argv[1], argv[2], failIfExists, nullptr));
}
