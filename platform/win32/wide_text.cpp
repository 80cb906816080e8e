#include "platform/win32/wide_text.h"

#include "platform/win32/api/text_api.h"

namespace {

// The code page's number as the system knows it; 0 (the system's own code
// page) for one known only by its C library name.
unsigned SystemId(const CodePage& codePage) { return codePage.id(); }

}  // namespace

std::optional<std::wstring> ToWide(std::string_view text) {
  return MultiByteToWide(SystemId(ActiveCodePage()), text);
}

std::optional<CString> FromWide(std::wstring_view text) {
  std::optional<std::string> bytes = WideToMultiByte(SystemId(ActiveCodePage()), text);
  if (!bytes) return std::nullopt;
  return CString(std::move(*bytes));
}

std::wstring ToWideForDisplay(std::string_view text) {
  return MultiByteToWideLossy(SystemId(ActiveCodePage()), text);
}
