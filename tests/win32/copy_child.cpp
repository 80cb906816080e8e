// A copy in a process of its own, for the crash trials to kill:
// copy_child SOURCE DESTINATION new|replace. The exit code is the copy's result.
#include <windows.h>

#include <cwchar>

#include "platform/win32/api/copy_file_api.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 87;
  const bool failIfExists = std::wcscmp(argv[3], L"new") == 0;
  return static_cast<int>(win32_copy::CopyFileWide(argv[1], argv[2], failIfExists, nullptr));
}
