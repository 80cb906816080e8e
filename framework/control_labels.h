// Which text of a dialog names which control. A list or an edit box shows no
// name of its own; a screen reader gives it the name of the text that heads
// it on the screen. The templates say nothing more than where each control
// lies, so the heading is read from there, and every window backend names
// its controls by the same rule.
#pragma once

#include <cstddef>
#include <optional>

#include "framework/dialog_template.h"

// The control (an index into the template's items) that the static text at
// labelIndex heads: the nearest control below the text, across whose width
// the text's middle lies, that takes the focus and shows no text of its own
// (a list or an edit box). Nothing when the text heads no such control, or
// when the item is no text.
std::optional<std::size_t> LabelledControl(const DialogTemplate& dialogTemplate, std::size_t labelIndex);
