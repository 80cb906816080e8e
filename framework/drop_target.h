// A window that takes files from outside the program: dropped on it from a
// file manager, or named on the program's command line. A backend offers
// such files only to a dialog that is one of these.
#pragma once

#include <vector>

#include "framework/cstring.h"

class CDropTarget {
 public:
  virtual ~CDropTarget() = default;
  // The full paths, in the order they were dropped or named.
  virtual void OnDropFiles(const std::vector<CString>& paths) = 0;
};
