/*
 * Scans the script-font table in order and returns the first entry whose script matches, else
 * nullptr.
 */
#include "res/dialog_fonts.h"

#include "res/dialog_fonts_list.h"

std::span<const ScriptFont> AllScriptFonts() { return kScriptFonts; }

const ScriptFont* ScriptFontOf(std::string_view script) {
  for (const ScriptFont& font : kScriptFonts) {
    if (font.script == script) return &font;
  }
  return nullptr;
}
