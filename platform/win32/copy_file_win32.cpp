// The copy service on Windows: the texts go to the wide API, the copy itself
// is api/copy_file_api.cpp.
#include "framework/services.h"
#include "platform/win32/api/copy_file_api.h"
#include "platform/win32/wide_text.h"

DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists, CopyProgress* progress) {
  // A path the active code page cannot read is refused whole: a best guess
  // at it could name another file.
  const std::optional<std::wstring> from = ToWide(source.bytes());
  const std::optional<std::wstring> to = ToWide(destination.bytes());
  if (!from || !to) return ERROR_INVALID_NAME;
  win32_copy::ProgressFunction report;
  if (progress != nullptr) {
    report = [progress](std::uint64_t done, std::uint64_t total) { return progress->OnProgress(done, total); };
  }
  return win32_copy::CopyFileWide(*from, *to, failIfExists, report);
}
