// Checks a real dialog against the template it was made from.
#pragma once

#include <ostream>

#include "framework/dialog_template.h"
#include "platform/win32/api/window_api.h"

// Every control of the template, in template order, as the dialog manager
// made it: class, id, text, style, and the dialog-unit rectangle mapped to
// pixels by the dialog manager's own base units. Also the caption.
void ExpectControlsOf(WindowHandle dialog, const DialogTemplate& t);

std::ostream& operator<<(std::ostream& out, const PixelRect& r);
