// Names for screen readers, set the system's way (an annotation of the
// control through the accessibility library's property service). Plain
// C++ types only: see the header rule in CMakeLists.txt.
#pragma once

#include <string>

#include "platform/win32/api/window_api.h"

// Gives control the name a screen reader reads for it. The accessibility
// library is loaded on first use, not at start-up. False when the system
// cannot take the name (no such library, or one that does not keep names);
// the control then keeps the name the system finds for it itself.
bool SetAccessibleName(WindowHandle control, const std::wstring& name);
