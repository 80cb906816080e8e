// The code page the program's text is in on Windows.
#pragma once

#include "framework/code_page.h"

// The system's active code page as the framework describes it: UTF-8 under
// the program's manifest, Shift-JIS (932) on a Japanese system that ignores
// the manifest, and so on.
CodePage CodePageFromSystem(unsigned id);
