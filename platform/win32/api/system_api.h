// The running program and the system's limits. Plain C++ types only: see
// the header rule in CMakeLists.txt.
#pragma once

#include <string>

// MAX_PATH: a path buffer of the wide API, in UTF-16 units, terminating NUL
// included.
inline constexpr int kWidePathBuffer = 260;

// Full path of the running program's file; empty if the system gives none.
std::wstring ModuleFileNameWide();

// Whether the path names an existing plain file: not a folder, and not a
// device (a name such as NUL or COM1 opens the device, wherever it stands).
bool IsRegularFileWide(const std::wstring& path);
