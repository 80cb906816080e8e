// File operations of the system. Plain C++ types only: see the header rule
// in CMakeLists.txt.
#pragma once

#include <cstdint>
#include <string>

// The system's own copy; ERROR_SUCCESS or the system's error code.
std::uint32_t SystemCopyFile(const std::wstring& source, const std::wstring& destination, bool failIfExists);
