// The system's open-file dialog and folder chooser. Plain C++ types only:
// see the header rule in CMakeLists.txt.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/api/window_api.h"

struct OpenFileSettings {
  std::wstring defaultExtension;
  std::wstring initialFileName;
  std::wstring initialDirectory;
  std::wstring title;  // empty: the system's own title
  std::uint32_t flags = 0;
  std::vector<std::pair<std::wstring, std::wstring>> filters;  // description, pattern
  int bufferUnits = 0;  // the path buffer in UTF-16 units, NUL included
  // Tells the user, over the dialog, that the folder typed cannot be shown.
  std::function<void(WindowHandle dialog, const std::wstring& folder)> refuseFolder;
};

// The chosen file's full path; nothing when the user cancelled or the
// dialog failed (a path longer than the buffer among them: never cut).
// With OFN_ENABLEHOOK, a name typed into the dialog whose full path is
// MAX_PATH or longer is answered here, not by the dialog, which takes no
// such path (Wine 8's ends the program): an existing file as typed, a
// name of no file as the dialog answers one (with the default extension
// where it has none), a folder refused (refuseFolder), the dialog staying.
std::optional<std::wstring> AskOpenFileName(WindowHandle owner, const OpenFileSettings& settings);

// What the folder chooser gave for the folder the user confirmed.
struct ChosenFolder {
  // Its full path, of any length (FolderPath); empty when the folder has
  // none in the file system.
  std::wstring path;
  // For a folder without a path: its name for the user (its whole path
  // where the folder is gone, as the shell shows it otherwise).
  std::wstring name;
};

// The full file-system path of the folder the shell names by the item
// identifier list (an ITEMIDLIST), of any length; empty when it has none.
// Where the shell gives the path cut short, the path of the nearest folder
// above that it gives whole, with the names of the folders below, where
// that folder is there.
std::wstring FolderPath(const void* itemIdList);

// The confirmed folder (SHBrowseForFolderW); nothing on cancel.
std::optional<ChosenFolder> AskFolder(WindowHandle owner, const std::wstring& prompt, unsigned flags);
