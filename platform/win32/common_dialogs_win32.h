// Message boxes and the common dialogs over one of the program's windows,
// the system's own. Each gives the focus back to the control of its owner
// that had it (FocusKeeper).
#pragma once

#include <optional>
#include <string>

#include "framework/cstring.h"
#include "framework/window_system.h"
#include "platform/win32/api/window_api.h"

int ShowOwnedMessageBox(WindowHandle owner, const CString& text, const CString& caption, UINT type);
// The chosen file's full path; nothing when cancelled or when the name
// cannot be used (the user is told why).
std::optional<CString> ShowOpenFileDialog(WindowHandle owner, const OpenFileRequest& request);
// The confirmed folder's full path; nothing as above.
std::optional<CString> ShowFolderChooser(WindowHandle owner, const FolderRequest& request);
// Tells the user that a name the system gave cannot be used, and why: it
// holds characters the active code page cannot hold (only possible where
// the system ignores the UTF-8 manifest). It is refused rather than turned
// into another name full of "?".
void RefuseUnrepresentableName(WindowHandle owner, const std::wstring& name);
