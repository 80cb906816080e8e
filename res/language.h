// One language of the program: every text a user can see, keyed by its id,
// and where its words need other room than the first language's, its own
// layout of a dialog. A language is one file in res/languages/, named after
// its tag ("pt-BR.cpp" defines kLanguage_pt_BR), and its manual beside the
// program's (help/Tolvane.<tag>.html.in).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/win_defs.h"
#include "rules/plural_rules.h"

// The forms of a text with a "{count}" place other than its "other" form,
// each for one plural category of the language; those the language's rule
// never gives stay empty.
struct PluralForms {
  const char8_t* zero = nullptr;
  const char8_t* one = nullptr;
  const char8_t* two = nullptr;
  const char8_t* few = nullptr;
  const char8_t* many = nullptr;

  // The form for a category; nullptr for "other" and for a form not given.
  const char8_t* Of(PluralCategory category) const;
};

struct LanguageText {
  UINT id;
  const char8_t* text;  // UTF-8; "{name}" marks a place the program fills in
  PluralForms forms = {};
};

// A control of a dialog: by its id, or, for a label or an icon (whose id is
// the static one), by its text or its icon.
struct ControlKey {
  int id;
  UINT name;  // a label's text id, an icon's id; 0 for a control with an id

  friend bool operator==(const ControlKey&, const ControlKey&) = default;
};
constexpr ControlKey Control(int id) { return {id, 0}; }
constexpr ControlKey Label(UINT textId) { return {-1, textId}; }
constexpr ControlKey Icon(UINT iconId) { return {-1, iconId}; }

struct ControlPlace {
  ControlKey control;
  int x, y, cx, cy;  // dialog units
};

// A dialog laid out for a language: its size and the place of each of its
// controls. Everything else of the dialog stays as it is.
struct DialogLayout {
  UINT dialogId;
  int cx, cy;
  std::span<const ControlPlace> controls;
};

struct Language {
  // Its language tag: "ja", "en", "zh-Hans", "pt-BR".
  std::string_view tag;
  // The script its texts are written in ("Jpan", "Latn", "Hans", "Hant",
  // "Kore"); its dialogs take that script's font (res/dialog_fonts.txt).
  std::string_view script;
  PluralRule plural;
  std::span<const LanguageText> texts;
  std::span<const DialogLayout> layouts;  // the dialogs not named here keep their own

  // The text of an id; nullptr when the table has none.
  const char8_t* Text(UINT id) const;
  // The form of the text that a count takes.
  const char8_t* Text(UINT id, std::uint64_t count) const;
  const DialogLayout* Layout(UINT dialogId) const;
  // What the manual's name has between the program's name and ".html":
  // nothing for the first language's manual, "." and the tag for the rest.
  std::string ManualInfix() const;
};

// Every language the program has; the first language first.
std::span<const Language* const> AllLanguages();
// The language of a tag ("ja", "zh-Hant"); nullptr when the program does
// not have it.
const Language* FindLanguage(std::string_view tag);
// The language for a user whose interface languages are these, in the
// user's order (language tags or locale names): the first the program has,
// else English (rules/ui_language.h).
const Language& LanguageForUser(const std::vector<std::string>& uiLanguages);
