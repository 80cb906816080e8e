#include "framework/file_dialog.h"
#include "framework/win_app.h"
#include "platform/win32/api/common_dialogs_api.h"
#include "platform/win32/api/text_api.h"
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

// The box that refuses a folder, over the window that asked for it.
void RefuseFolderOver(WindowHandle window, const std::wstring& folder) {
  // Named as well as the code page can: the box only shows the name.
  const CString name(FromWide(folder).value_or(CString(WideToMultiByteLossy(SystemCodePage(), folder))));
  ShowOwnedMessageBox(window, FolderRefusalText(name), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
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
  settings.refuseFolder = RefuseFolderOver;
  std::optional<std::wstring> name;
  {
    const FocusKeeper focus(owner);
    name = AskOpenFileName(owner, settings);
  }
  return Accept(owner, name);
}

std::optional<CString> ShowFolderChooser(WindowHandle owner, const FolderRequest& request) {
  std::optional<ChosenFolder> chosen;
  {
    const FocusKeeper focus(owner);
    chosen = AskFolder(owner, ToWideForDisplay(request.prompt), request.flags);
  }
  if (!chosen) return std::nullopt;
  // OK on a folder without a path (a place outside the file system) is
  // never a silent cancel.
  if (chosen->path.empty()) {
    RefuseFolderOver(owner, chosen->name);
    return std::nullopt;
  }
  return Accept(owner, chosen->path);
}
