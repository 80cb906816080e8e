// File copy on Windows through the system's own copy.
#include "framework/services.h"
#include "platform/win32/api/file_api.h"
#include "platform/win32/wide_text.h"

DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists, CopyProgress* /*progress*/) {
  const std::optional<std::wstring> from = ToWide(source.bytes());
  const std::optional<std::wstring> to = ToWide(destination.bytes());
  if (!from || !to) return ERROR_INVALID_NAME;
  return SystemCopyFile(*from, *to, failIfExists);
}
