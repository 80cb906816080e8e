// How help addresses the manual on Windows; LaunchHelp is built on it.
#pragma once

#include <string>

#include "framework/win_defs.h"

// The file: URL a browser is given for the manual at path: UTF-8
// percent-encoded, "\" as "/", and for a help context the fragment of its
// section ("#ctx-20066").
std::wstring HelpFileUrl(const std::wstring& path, UINT command, DWORD data);
// The same for the manual's path on the host system Wine runs on
// ("/opt/tolvane/Tolvane.html" -> "file:///opt/tolvane/Tolvane.html#ctx-20066").
std::wstring HostHelpFileUrl(const std::string& hostPath, UINT command, DWORD data);
