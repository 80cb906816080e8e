#include "framework/services.h"
#include "platform/win32/api/common_dialogs_api.h"
#include "platform/win32/common_dialogs_win32.h"
#include "platform/win32/focus_keeper.h"
#include "platform/win32/wide_text.h"

namespace {

std::wstring Wide(const CString& text) { return ToWideForDisplay(text.bytes()); }

std::optional<CString> Accept(WindowHandle owner, const std::optional<std::wstring>& name) {
  if (!name) return std::nullopt;
  std::optional<CString> bytes = FromWide(*name);
  if (!bytes) RefuseUnrepresentableName(owner, *name);
  return bytes;
}

}  // namespace

std::optional<CString> ShowOpenFileDialog(WindowHandle owner, const OpenFileRequest& request) {
  OpenFileSettings settings;
  settings.defaultExtension = Wide(request.defaultExtension);
  settings.initialFileName = Wide(request.initialFileName);
  settings.initialDirectory = Wide(request.initialDirectory);
  settings.title = Wide(request.title);
  settings.flags = request.flags;
  for (const OpenFileRequest::Filter& filter : request.filters) {
    settings.filters.emplace_back(Wide(filter.description), Wide(filter.pattern));
  }
  settings.bufferUnits = request.maxPathBytes;
  std::optional<std::wstring> name;
  {
    const FocusKeeper focus(owner);
    name = AskOpenFileName(owner, settings);
  }
  return Accept(owner, name);
}

std::optional<CString> ShowFolderChooser(WindowHandle owner, const FolderRequest& request) {
  std::optional<std::wstring> name;
  {
    const FocusKeeper focus(owner);
    name = AskFolder(owner, Wide(request.prompt), request.flags, MaxPathBuffer());
  }
  return Accept(owner, name);
}
