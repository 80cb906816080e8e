#include "framework/control_labels.h"

namespace {

bool IsTextLabel(const DialogItemTemplate& item) {
  return item.controlClass == ControlClass::kStatic && (item.style & SS_TYPEMASK) != SS_ICON && item.text != nullptr &&
         item.text[0] != u8'\0';
}

// A button or a text carries its own name; only these borrow one.
bool NeedsLabel(const DialogItemTemplate& item) {
  return (item.controlClass == ControlClass::kListBox || item.controlClass == ControlClass::kEdit) &&
         (item.style & WS_TABSTOP) != 0;
}

}  // namespace

std::optional<std::size_t> LabelledControl(const DialogTemplate& dialogTemplate, std::size_t labelIndex) {
  const std::vector<DialogItemTemplate>& items = dialogTemplate.items;
  if (labelIndex >= items.size() || !IsTextLabel(items[labelIndex])) return std::nullopt;
  const DialogItemTemplate& label = items[labelIndex];
  // Twice the middle, so that odd widths need no rounding.
  const int middle2 = 2 * label.x + label.cx;
  const int bottom = label.y + label.cy;
  std::optional<std::size_t> nearest;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DialogItemTemplate& item = items[i];
    if (!NeedsLabel(item) || item.y < bottom) continue;
    if (middle2 < 2 * item.x || middle2 > 2 * (item.x + item.cx)) continue;
    if (!nearest || item.y < items[*nearest].y) nearest = i;
  }
  return nearest;
}
