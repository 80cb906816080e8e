// Times one copy under Wine, either through Tolvane's Windows copy service or
// through CopyFileW, in the same process, so that Wine's start-up and the
// driver itself weigh the same on both sides and only the copy is timed.
//
//   bench_copy_driver_win SRC DST [--replace] [--reference | --reference-safely | --reference-recycling]
//
// --reference-safely replaces keeping the old file whole until the new one
// is on the disk, with the system's own calls: CopyFileW to a temporary name
// beside the destination, FlushFileBuffers on it, then MoveFileExW over the
// old file (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
// --reference-recycling does all that the service does on a replacement:
// the same, with the old file sent to the Recycle Bin (SHFileOperationW,
// FOF_ALLOWUNDO) between the flush and the move.
//
// Prints the copy's seconds on standard output; exit status 0 on success.
// Paths are Windows paths in the active code page (ASCII in the benchmark).
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/win32/copy_service_call.h"

namespace {

std::wstring Wide(const char* text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
  if (length > 1) MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
  return wide;
}

// The old file to the Recycle Bin, as the shell's own delete with undo does
// it for a program: in a COM apartment, with no window of the shell's.
unsigned long Recycle(const std::wstring& path) {
  const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const std::wstring from = path + L'\0';
  SHFILEOPSTRUCTW request{};
  request.wFunc = FO_DELETE;
  request.pFrom = from.c_str();
  request.fFlags = FOF_ALLOWUNDO | FOF_NO_UI;
  const int result = SHFileOperationW(&request);
  if (SUCCEEDED(apartment)) CoUninitialize();
  return static_cast<unsigned long>(result);
}

// The like-for-like peers of a replacement: the old file stays whole until
// the new one is on the disk, and with recycle it goes to the Recycle Bin.
unsigned long ReplaceSafely(const std::wstring& source, const std::wstring& destination, bool recycle) {
  const std::wstring temporary = destination + L".bench-tmp";
  if (!CopyFileW(source.c_str(), temporary.c_str(), FALSE)) return GetLastError();
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  const bool flushed = FlushFileBuffers(file);
  const unsigned long flushError = flushed ? 0 : GetLastError();
  CloseHandle(file);
  if (!flushed) return flushError;
  if (recycle) {
    if (const unsigned long error = Recycle(destination)) return error;
  }
  if (!MoveFileExW(temporary.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return GetLastError();
  }
  return 0;
}

double Seconds() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  bool replace = false, reference = false, safely = false, recycling = false;
  const char* paths[2] = {nullptr, nullptr};
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--replace") == 0) replace = true;
    else if (std::strcmp(argv[i], "--reference") == 0) reference = true;
    else if (std::strcmp(argv[i], "--reference-safely") == 0) safely = true;
    else if (std::strcmp(argv[i], "--reference-recycling") == 0) safely = recycling = true;
    else if (count < 2) paths[count++] = argv[i];
    else count = 3;
  }
  if (count != 2) {
    std::fputs("usage: bench_copy_driver_win SRC DST [--replace] [--reference | --reference-safely | "
               "--reference-recycling]\n",
               stderr);
    return 2;
  }

  // The wide paths are made before the clock starts: the service converts
  // its own inside the timing, as it does in the program.
  const std::wstring source = Wide(paths[0]), destination = Wide(paths[1]);
  const double start = Seconds();
  unsigned long result = 0;
  if (safely) {
    result = ReplaceSafely(source, destination, recycling);
  } else if (reference) {
    result = CopyFileW(source.c_str(), destination.c_str(), replace ? FALSE : TRUE) ? 0 : GetLastError();
  } else {
    result = CopyWithService(paths[0], paths[1], replace);
  }
  const double elapsed = Seconds() - start;
  if (result != 0) {
    std::fprintf(stderr, "bench_copy_driver_win: %s -> %s: error %lu\n", paths[0], paths[1], result);
    return 1;
  }
  std::printf("%.6f\n", elapsed);
  return 0;
}
