#include "framework/services.h"
#include "platform/win32/api/common_dialogs_api.h"
#include "platform/win32/common_dialogs_win32.h"
#include "platform/win32/focus_keeper.h"
#include "platform/win32/wide_text.h"

namespace {

std::optional<CString> Accept(WindowHandle owner, const std::optional<std::wstring>& name) {
  if (!name) return std::nullopt;
  std::optional<CString> bytes = FromWide(*name);
  if (!bytes) RefuseUnrepresentableName(owner, *name);
  return bytes;
}

}  // namespace

std::optional<CString> ShowOpenFileDialog(WindowHandle owner, const OpenFileRequest& request) {
  OpenFileSettings settings;
  settings.defaultExtension = ToWideForDisplay(request.defaultExtension);
  settings.initialFileName = ToWideForDisplay(request.initialFileName);
  settings.initialDirectory = ToWideForDisplay(request.initialDirectory);
  settings.title = ToWideForDisplay(request.title);
  settings.flags = request.flags;
  for (const OpenFileRequest::Filter& filter : request.filters) {
    settings.filters.emplace_back(ToWideForDisplay(filter.description), ToWideForDisplay(filter.pattern));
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
    name = AskFolder(owner, ToWideForDisplay(request.prompt), request.flags, AfxGetSystem().MaxPathBuffer());
  }
  return Accept(owner, name);
}
