// A copy in a process of its own, for the crash trials to kill:
// copy_child SOURCE DESTINATION new|replace|die-in-the-bin-moment [MOMENT EVENT].
// The exit code is the copy's result. die-in-the-bin-moment replaces, and
// ends the process with 99 once the old file is in the Recycle Bin and before
// the new one has its name. With MOMENT "before-publishing" or
// "while-publishing" the child sets the named event EVENT when the copy is
// about to put its new file in place, and with "before-publishing" waits
// there to be killed; with "when-done" it sets the event after the copy and
// waits.
#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/win32/api/copy_file_api.h"
#include "platform/win32/api/recycle_bin_api.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 4 && argc != 6) return 87;
  const bool failIfExists = std::wcscmp(argv[3], L"new") == 0;
  const std::wstring moment = argc == 6 ? argv[4] : L"";
  HANDLE event = argc == 6 ? OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[5]) : nullptr;
  if (moment == L"before-publishing" || moment == L"while-publishing") {
    win32_copy::SetBeforePublishHook([&](const std::wstring&) {
      SetEvent(event);
      if (moment == L"before-publishing") Sleep(INFINITE);
    });
  }
  if (std::wcscmp(argv[3], L"die-in-the-bin-moment") == 0) {
    win32_recycle::SetRecycledHook([] { TerminateProcess(GetCurrentProcess(), 99); });
  }
  const auto result = static_cast<int>(win32_copy::CopyFileWide(argv[1], argv[2], failIfExists, nullptr));
  if (moment == L"when-done") {
    SetEvent(event);
    Sleep(INFINITE);
  }
  return result;
}
