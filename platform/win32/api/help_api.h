// Showing the manual in the user's browser. Plain C++ types only: see the
// header rule in CMakeLists.txt.
#pragma once

#include <string>

// Whether path is a file that can be read.
bool IsReadableFile(const std::wstring& path);

// Starts the program the user reads web pages with on url (a file: URL with
// its #section); when no such program can be started, asks the shell to open
// the file itself, which finds the page but not the section. False when
// neither starts anything.
bool OpenInBrowser(const std::wstring& url, const std::wstring& filePath);
