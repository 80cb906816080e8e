// One language of the program: every text a user can see, keyed by its id,
// and where its words need other room than the first language's, its own
// layout of a dialog. A language is one file in res/languages/, named after
// its code ("en.cpp" defines kLanguage_en), and its manual beside the
// program's (help/Tolvane.<code>.html.in).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/win_defs.h"

struct LanguageText {
  UINT id;
  const char8_t* text;  // UTF-8; "{name}" marks a place the program fills in
};

struct ControlPlace {
  int x, y, cx, cy;  // dialog units
};

// A dialog laid out for a language: its size and the place of each of its
// controls, in template order. Everything else of the dialog stays as it is.
struct DialogLayout {
  UINT dialogId;
  int cx, cy;
  std::span<const ControlPlace> controls;
};

struct Language {
  std::string_view code;  // the language part of a language tag: "ja", "en"
  // The manual's name is the program's with this before ".html"; the first
  // language's manual carries no code.
  std::string_view manualInfix;
  // The dialogs' font; nullptr keeps the one of the templates.
  const char8_t* dialogFont;
  int dialogPointSize;
  std::span<const LanguageText> texts;
  std::span<const DialogLayout> layouts;  // the dialogs not named here keep their own

  const char8_t* Text(UINT id) const;
  const DialogLayout* Layout(UINT dialogId) const;
};

// Every language the program has.
std::span<const Language* const> AllLanguages();
// The language of a code ("ja"); nullptr when the program does not have it.
const Language* FindLanguage(std::string_view code);
// The language for a user whose interface languages are these, in the
// user's order (language tags or locale names): the first the program has,
// else English.
const Language& LanguageForUser(const std::vector<std::string>& uiLanguages);
