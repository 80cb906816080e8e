// Dialog units to pixels. A template measures its controls in quarters of the
// dialog font's average character width and eighths of its height, so the
// layout follows the font the dialog is shown with.
#pragma once

#include <QFont>
#include <QRect>

#include "framework/dialog_template.h"

struct BaseUnits {
  int x;  // average width of "A".."Z" "a".."z", rounded
  int y;  // font height
};

// The installed faces, best first and separated by commas, that stand in
// for a dialog font's face where this system does not have it.
void AddDialogFontStandIns(const char8_t* face, const char8_t* standIns);
// The template's face, or the first of its stand-ins that is installed.
QFont DialogFont(const DialogTemplate& dialogTemplate);
BaseUnits BaseUnitsOf(const QFont& font);
QRect DialogUnitsToPixels(const BaseUnits& units, int x, int y, int cx, int cy);
