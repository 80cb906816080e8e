#include "tests/win32/template_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/win32/ui_driver.h"

namespace {

const char* ClassName(ControlClass controlClass) {
  switch (controlClass) {
    case ControlClass::kButton:
      return "Button";
    case ControlClass::kEdit:
      return "Edit";
    case ControlClass::kStatic:
      return "Static";
    case ControlClass::kListBox:
      return "ListBox";
    case ControlClass::kProgress:
      return "msctls_progress32";
  }
  return "";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const PixelRect& r) {
  return out << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

// Every control of the template, in template order, as the dialog manager
// made it: class, id, text, style, and the dialog-unit rectangle mapped to
// pixels by the dialog manager's own base units.
void ExpectControlsOf(WindowHandle dialog, const DialogTemplate& t) {
  EXPECT_EQ(TextOf(dialog), Utf8(t.caption));
  const std::uint32_t frameBits = t.style & 0xFFFF0000u;
  EXPECT_EQ(StyleOf(dialog) & frameBits, frameBits);
  const std::vector<WindowHandle> children = ChildrenOf(dialog);
  ASSERT_EQ(children.size(), t.items.size());
  for (std::size_t i = 0; i < t.items.size(); ++i) {
    const DialogItemTemplate& item = t.items[i];
    WindowHandle control = children[i];
    SCOPED_TRACE("control " + std::to_string(i + 1) + " (id " + std::to_string(item.id) + ")");
    EXPECT_EQ(ClassOf(control), ClassName(item.controlClass));
    // A plain template holds 16-bit ids: -1 is 0xFFFF there.
    EXPECT_EQ(IdOf(control), t.extended ? item.id : (item.id & 0xFFFF));
    if ((item.style & SS_TYPEMASK) != SS_ICON || item.controlClass != ControlClass::kStatic) {
      EXPECT_EQ(TextOf(control), Utf8(item.text));
    }
    // The dialog manager draws a bordered list or edit box with a sunken
    // edge instead of a border, and a list box shows its scroll bar only
    // while it has more items than room.
    constexpr std::uint32_t kManaged = WS_BORDER | WS_VSCROLL;
    EXPECT_EQ(StyleOf(control) & ~kManaged, item.style & ~kManaged);
    // A progress bar draws its own frame, themed or not.
    if ((item.style & WS_BORDER) && item.controlClass != ControlClass::kProgress) {
      EXPECT_TRUE((StyleOf(control) & WS_BORDER) || (ExStyleOf(control) & 0x0200 /* WS_EX_CLIENTEDGE */));
    }
    const PixelRect expected = DialogUnitsToPixels(dialog, item.x, item.y, item.cx, item.cy);
    const PixelRect actual = RectInParent(control);
    if (item.controlClass == ControlClass::kStatic && (item.style & SS_TYPEMASK) == SS_ICON) {
      // An icon static takes its icon's size; only its place is the template's.
      EXPECT_EQ(actual.left, expected.left);
      EXPECT_EQ(actual.top, expected.top);
      EXPECT_EQ(actual.right - actual.left, 32);
    } else {
      EXPECT_EQ(actual, expected);
    }
  }
}
