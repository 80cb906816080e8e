// The in-memory template's control texts, as the dialog manager reads them.
#include "platform/win32/dialog_template_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/dialog_template.h"

namespace {

// A plain template with one control and no font: the item starts on unit 12
// (header 9, menu, class, empty caption), its title after its fixed 9 units
// and the class ordinal's 2.
constexpr std::size_t kTitleUnit = 12 + 9 + 2;

std::vector<std::uint16_t> TitleOf(ControlClass controlClass, const char8_t *text, DWORD style, UINT iconId) {
  const DialogTemplate t{
      100,      false, 0,    u8"", 0, 0,     100, 50,
      WS_POPUP, 0,     u8"", 9,    0, false, 1,   {{7, controlClass, text, 1, 2, 30, 10, WS_CHILD | style, iconId}}};
  const std::vector<std::uint16_t> units = BuildDialogTemplate(t);
  // The title, up to the creation data's size word at the end.
  return {units.begin() + kTitleUnit, units.end() - 1};
}

TEST(DialogTemplateWin32, AControlTextNeverTurnsIntoAResourceNumber) {
  const struct {
    const char8_t *text;
    DWORD style;
    UINT iconId;
    std::vector<std::uint16_t> title;
  } cases[] = {
      // U+FFFF first would make the field an ordinal: resource 0x41 here.
      {u8"\uFFFFA", SS_LEFT, 0, {0xFFFD, 0x41, 0}},
      {u8"\uFFFF", SS_LEFT, 0, {0xFFFD, 0}},
      {u8"A\uFFFF", SS_LEFT, 0, {0x41, 0xFFFF, 0}},
      {u8"\uFFFD", SS_LEFT, 0, {0xFFFD, 0}},
      {u8"", SS_LEFT, 0, {0}},
      {nullptr, SS_LEFT, 0, {0}},
      {u8"\U0001F600", SS_LEFT, 0, {0xD83D, 0xDE00, 0}},
      // An icon is the one control whose title is a resource number.
      {u8"", SS_ICON, 130, {0xFFFF, 130}},
      {u8"\uFFFF", SS_ICON, 0, {0xFFFD, 0}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(TitleOf(ControlClass::kStatic, c.text, c.style, c.iconId), c.title)
        << (c.text ? reinterpret_cast<const char *>(c.text) : "(null)");
  }
  EXPECT_EQ(TitleOf(ControlClass::kButton, u8"\uFFFFOK", 0, 0), (std::vector<std::uint16_t>{0xFFFD, 'O', 'K', 0}));
}

}  // namespace
