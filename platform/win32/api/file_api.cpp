/*
 * Copies a file with CopyFileW and returns a Win32 error code, refusing beforehand to overwrite a
 * read-only destination.
 */
#include "platform/win32/api/file_api.h"

#include <windows.h>

std::uint32_t SystemCopyFile(const std::wstring& source, const std::wstring& destination, bool failIfExists) {
  // A file made read-only on purpose is not replaced.
  const DWORD existing = GetFileAttributesW(destination.c_str());
  // With failIfExists, CopyFileW itself refuses any existing file, so the check is skipped.
  if (!failIfExists && existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY)) {
    return ERROR_ACCESS_DENIED;
  }
  return CopyFileW(source.c_str(), destination.c_str(), failIfExists ? TRUE : FALSE) ? ERROR_SUCCESS : GetLastError();
}
