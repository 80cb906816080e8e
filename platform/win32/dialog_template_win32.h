// The dialog manager's in-memory template, made from the program's one
// DialogTemplate data.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/dialog_template.h"

// An extended template (DLGTEMPLATEEX) when the data says so, else a plain
// one (DLGTEMPLATE); 16-bit units, ready for DialogBoxIndirectParamW (the
// vector's storage is suitably aligned).
std::vector<std::uint16_t> BuildDialogTemplate(const DialogTemplate& dialogTemplate);

// The dialog manager's predefined class of a control (ordinal atom).
std::uint16_t ControlClassAtom(ControlClass controlClass);
