// Paths as each system spells them: which bytes separate folders, and where
// a path's file name starts.
#pragma once

#include <string_view>

#include "framework/code_page.h"
#include "framework/cstring.h"

enum class PathStyle { kWindows, kPosix };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::kPosix;
#endif

// The byte that joins a folder and a name.
constexpr char PathSeparator(PathStyle style) { return style == PathStyle::kWindows ? '\\' : '/'; }
// The bytes that separate folders: "\" and "/" on Windows, "/" alone on POSIX.
constexpr std::string_view PathSeparators(PathStyle style) { return style == PathStyle::kWindows ? "\\/" : "/"; }
// The bytes that end the folder part of a path as the system reads it: the
// separators, and on Windows also a drive's ":" ("C:Tool.exe").
constexpr std::string_view FolderEnds(PathStyle style) { return style == PathStyle::kWindows ? "\\/:" : "/"; }

// Where the file name of path starts: just after the last of the given
// bytes (each a character of its own in the code page), or 0 when the path
// holds none of them.
int FileNameStart(const CString& path, std::string_view folderEnds, const CodePage& codePage = ActiveCodePage());

// The file name of a path as the system reads it: what follows its folder
// part (FolderEnds).
CString FileNameOfPath(const CString& path, PathStyle style = kNativePathStyle);
