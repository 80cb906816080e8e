// The one call into Tolvane's copy service the driver makes, kept apart from
// <windows.h>: the framework's names (CopyFile, DWORD) clash with it.
#pragma once

// Copies as a conversion does: to a new name (replace false, failing if the
// name is taken) or over an existing file (replace true). Returns the
// service's result, 0 on success.
unsigned long CopyWithService(const char* source, const char* destination, bool replace);
