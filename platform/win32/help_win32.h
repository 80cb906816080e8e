// Help on Windows: the manual, an HTML page beside the program, shown in
// the user's browser at the section of the help context.
#pragma once

#include "framework/cstring.h"
#include "framework/win_defs.h"

namespace win32_help {

// SystemServices::LaunchHelp on Windows.
bool LaunchHelp(const CString& helpFilePath, UINT command, DWORD data);

}  // namespace win32_help
