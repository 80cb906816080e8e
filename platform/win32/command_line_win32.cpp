#include "platform/win32/command_line_win32.h"

#include <string>

#include "platform/win32/api/system_api.h"
#include "platform/win32/api/text_api.h"
#include "platform/win32/wide_text.h"

std::vector<CString> CommandLineFiles() {
  std::vector<CString> files;
  for (const std::wstring& word : CommandLineWords()) {
    // As the list shows it: a name handed over in the "\\?\" form is
    // listed in its plain form where that names the same file.
    const std::wstring full = PlainPathForm(FullPathOf(word));
    const std::wstring& path = full.empty() ? word : full;
    if (std::optional<CString> bytes = FromWide(path)) {
      files.push_back(*bytes);
    } else {
      files.push_back(CString(WideToMultiByteLossy(SystemCodePage(), path)));
    }
  }
  return files;
}
