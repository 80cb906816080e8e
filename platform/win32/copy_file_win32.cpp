#include "platform/win32/copy_file_win32.h"

#include "platform/win32/api/copy_file_api.h"
#include "platform/win32/wide_text.h"

namespace win32_copy {

DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists, CopyProgress* progress) {
  // A path the active code page cannot read is refused whole: a best guess
  // at it could name another file.
  const std::optional<std::wstring> from = ToWide(source.bytes());
  const std::optional<std::wstring> to = ToWide(destination.bytes());
  if (!from || !to) return ERROR_INVALID_NAME;
  ProgressFunction report;
  if (progress != nullptr) {
    report = [progress](std::uint64_t done, std::uint64_t total) { return progress->OnProgress(done, total); };
  }
  return CopyFileWide(*from, *to, failIfExists, report);
}

}  // namespace win32_copy
