// The dialogs' font for each script the program's languages are written
// in, as res/dialog_fonts.txt names it.
#pragma once

#include <span>
#include <string_view>

struct ScriptFont {
  std::string_view script;  // "Jpan", "Latn", "Hans" …
  const char8_t* face;      // the face Windows gives its dialogs in that script
  int pointSize;
  // The installed faces that stand in for it where it is missing, best
  // first, separated by commas.
  const char8_t* standIns;
};

std::span<const ScriptFont> AllScriptFonts();
// The font of a script; nullptr for a script the table does not name.
const ScriptFont* ScriptFontOf(std::string_view script);
