// The running program and the system's limits. Plain C++ types only: see
// the header rule in CMakeLists.txt.
#pragma once

#include <string>

// MAX_PATH: a path buffer of the wide API, in UTF-16 units, terminating NUL
// included.
inline constexpr int kWidePathBuffer = 260;

// Full path of the running program's file; empty if the system gives none.
std::wstring ModuleFileNameWide();
