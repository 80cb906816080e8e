// Help on Windows: the manual is an HTML page beside the program.
#include "framework/services.h"

const char* HelpFileExtension() { return ".html"; }

bool LaunchHelp(const CString& /*helpFilePath*/, UINT /*command*/, DWORD /*data*/) { return false; }
