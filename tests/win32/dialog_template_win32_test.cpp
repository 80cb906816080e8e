// The in-memory template as the dialog manager reads it: the control
// texts, and the dialog font's fields.
#include "platform/win32/dialog_template_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "framework/dialog_template.h"
#include "platform/win32/api/text_api.h"
#include "res/language.h"
#include "res/program_resources.h"
#include "res/resource.h"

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

// The dialog font as the dialog manager reads it from a template, by the
// documented layouts: after the header, the menu, the class and the
// caption, the point size; in an extended template (DLGTEMPLATEEX) the
// weight, a byte that says italic and a byte of charset; then the face.
struct FontFields {
  int pointSize = 0;
  int weight = 0;
  int italic = 0;
  int charset = 0;
  std::u16string face;
  friend bool operator==(const FontFields &, const FontFields &) = default;
};

void PrintTo(const FontFields &f, std::ostream *out) {
  *out << f.pointSize << " pt, weight " << f.weight << ", italic " << f.italic << ", charset " << f.charset
       << ", face of " << f.face.size() << " units";
}

FontFields FontFieldsOf(const std::vector<std::uint16_t> &units) {
  std::size_t at = 0;
  const auto skipNameOrOrdinal = [&] {
    if (units.at(at) == 0xFFFF) {
      at += 2;
    } else {
      while (units.at(at++) != 0) {
      }
    }
  };
  const bool extended = units.at(1) == 0xFFFF;
  // version, signature, help id, extended style, style; or style, extended style
  at = extended ? 8 : 4;
  at += 5;  // item count, x, y, cx, cy
  skipNameOrOrdinal();  // menu
  skipNameOrOrdinal();  // window class
  while (units.at(at++) != 0) {
  }  // caption
  FontFields font;
  font.pointSize = units.at(at++);
  if (extended) {
    font.weight = units.at(at++);
    const std::uint16_t italicAndCharset = units.at(at++);
    font.italic = italicAndCharset & 0xFF;  // the first byte in memory
    font.charset = italicAndCharset >> 8;
  }
  for (std::uint16_t unit; (unit = units.at(at++)) != 0;) font.face += static_cast<char16_t>(unit);
  return font;
}

std::u16string Utf16(const char8_t *text) {
  std::u16string out;
  for (const wchar_t c : MultiByteToWideLossy(65001, reinterpret_cast<const char *>(text))) out += static_cast<char16_t>(c);
  return out;
}

// Each of the program's dialogs, in each language, carries the font its
// data declares, every field in its own place: a plain template has size
// and face only, an extended one also its weight, italic and charset.
TEST(DialogTemplateWin32, TheFontReadsBackAsDeclaredInEveryDialogAndLanguage) {
  for (const Language *language : AllLanguages()) {
    const ProgramResources resources(*language);
    for (const UINT id : {IDD_MAIN, IDD_ABOUTBOX, IDD_COPY_PROGRESS}) {
      const DialogTemplate &t = *resources.DialogTemplateById(id);
      ASSERT_TRUE(t.style & DS_SETFONT);
      FontFields declared{t.pointSize, 0, 0, 0, Utf16(t.fontFace)};
      if (t.extended) {
        declared.weight = t.weight;
        declared.italic = t.italic ? 1 : 0;
        declared.charset = t.charset;
      }
      EXPECT_EQ(FontFieldsOf(BuildDialogTemplate(t)), declared) << language->tag << ", dialog " << id;
    }
  }
  // The same with every field set apart from the others.
  const DialogTemplate apart{100, true, 0, u8"", 0, 0, 100, 50, WS_POPUP | DS_SETFONT, 0, u8"Face", 11, 700, true, 128, {}};
  EXPECT_EQ(FontFieldsOf(BuildDialogTemplate(apart)), (FontFields{11, 700, 1, 128, u"Face"}));
}

}  // namespace
