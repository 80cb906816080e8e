// Showing the manual in the user's browser. Plain C++ types only: see the
// header rule in CMakeLists.txt.
#pragma once

#include <optional>
#include <string>

// Whether path is a file that can be read.
bool IsReadableFile(const std::wstring& path);

// Under Wine, the file's path on the host system (UTF-8); nothing on Windows
// or for a file Wine cannot place there.
std::optional<std::string> HostFilePath(const std::wstring& path);

// Starts the program the user reads web pages with on url (a file: URL with
// its #section); when no such program can be started, asks the shell to open
// the file itself, which finds the page but not the section. False when
// neither starts anything.
//
// Under Wine the registered browser is usually Wine's bridge to the host's
// desktop, which cannot find a file URL that has a #section. Then the host's
// own opener (xdg-open) is given hostUrl, the page at its host path with its
// section; failing that, the bridge is given url without its section.
bool OpenInBrowser(const std::wstring& url, const std::wstring& filePath, const std::wstring& hostUrl);
