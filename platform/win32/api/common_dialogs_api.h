// The system's open-file dialog and folder chooser. Plain C++ types only:
// see the header rule in CMakeLists.txt.
#pragma once

#include <cstdint>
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
};

// The chosen file's full path; nothing when the user cancelled or the
// dialog failed (a path longer than the buffer among them: never cut).
std::optional<std::wstring> AskOpenFileName(WindowHandle owner, const OpenFileSettings& settings);

// The confirmed folder's full path (SHBrowseForFolderW); nothing on cancel
// or when the folder has no file-system path that fits bufferUnits.
std::optional<std::wstring> AskFolder(WindowHandle owner, const std::wstring& prompt, unsigned flags,
                                      int bufferUnits);
