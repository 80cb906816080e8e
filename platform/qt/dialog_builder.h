// The widgets of a dialog template: each control made as the toolkit's own
// widget at its dialog-unit position, with its styles, the labels as the
// buddies of the controls they head, and the tab order of the template.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "framework/dialog_template.h"
#include "platform/qt/dialog_units.h"

struct BuiltControl {
  const DialogItemTemplate* item;
  QWidget* widget;
};

bool IsPushButton(const DialogItemTemplate& item);
bool IsDefaultButton(const DialogItemTemplate& item);

// The window's frame as the template's styles ask for it.
Qt::WindowFlags WindowFlagsFor(const DialogTemplate& dialogTemplate);

// Makes the template's controls as children of dialog, in the template's
// order; a click on a push button calls clicked with its id.
std::vector<BuiltControl> BuildControls(QWidget& dialog, const DialogTemplate& dialogTemplate, const BaseUnits& units,
                                        const std::function<void(int id)>& clicked);
