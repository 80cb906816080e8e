// Files named on Tolvane.exe's command line: by the user, by Explorer when
// files are dropped on the program or its shortcut, and by 送る (Send to).
#pragma once

#include <vector>

#include "framework/cstring.h"

// The files named, as full paths (a relative name against the current
// folder), in order. A name the active code page cannot hold comes as its
// nearest text, which names no file, so that it is refused by name.
std::vector<CString> CommandLineFiles();
