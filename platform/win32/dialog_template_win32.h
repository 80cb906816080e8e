// The dialog manager's in-memory template, made from the program's one
// DialogTemplate data.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/dialog_template.h"

// An extended template (DLGTEMPLATEEX) when the data says so, else a plain
// one (DLGTEMPLATE); 16-bit units, ready for CreateDialogIndirectParamW (the
// vector's storage is suitably aligned).
std::vector<std::uint16_t> BuildDialogTemplate(const DialogTemplate& dialogTemplate);

// The dialog manager's predefined class of a control (ordinal atom); 0 for
// a progress bar, a common control known by its name only.
std::uint16_t ControlClassAtom(ControlClass controlClass);
