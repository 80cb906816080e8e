// The stand-in browser of the help tests: help_recorder RECORD ADDRESS
// writes ADDRESS (UTF-8) into RECORD and ends.
#include <windows.h>

#include <string>

// Exits 2 on a wrong argument count and 1 when the record can't be created or renamed into place.
int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring address = argv[2];
  // With an explicit length no terminator is counted, so n is the UTF-8 byte count; an empty
  // address gives an empty record.
  const int n = WideCharToMultiByte(CP_UTF8, 0, address.data(), static_cast<int>(address.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, address.data(), static_cast<int>(address.size()), text.data(), n, nullptr, nullptr);
  // Written under RECORD.part, then renamed over RECORD, so a reader polling for RECORD sees the
  // whole address or nothing.
  const std::wstring partial = std::wstring(argv[1]) + L".part";
  HANDLE file = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return MoveFileExW(partial.c_str(), argv[1], MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
