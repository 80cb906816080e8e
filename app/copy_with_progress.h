// One copy of a conversion, made through the system's copy with the
// progress window over the main window.
#pragma once

#include "framework/cstring.h"
#include "framework/win_defs.h"

class CWnd;

struct CopyOutcome {
  DWORD error;      // ERROR_REQUEST_ABORTED when the cancel stopped the copy
  bool stopRun;     // cancelled, also when the copy was complete before it could stop
  bool endProgram;  // the program was asked to end while the copy ran
};

// Copies with the progress window over owner; on the calling thread, without
// a window, when the window cannot be made.
CopyOutcome CopyWithProgressWindow(CWnd* owner, const CString& source, const CString& destination, bool failIfExists);
