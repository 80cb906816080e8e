/*
 * Answers lookups into the language tables by linear search, where the first match wins, and picks
 * the user's language by handing the program's tags to ui_language::Choose.
 */
#include "res/language.h"

#include "res/languages_list.h"
#include "rules/ui_language.h"

const char8_t* PluralForms::Of(PluralCategory category) const {
  switch (category) {
    case PluralCategory::kZero: return zero;
    case PluralCategory::kOne: return one;
    case PluralCategory::kTwo: return two;
    case PluralCategory::kFew: return few;
    case PluralCategory::kMany: return many;
    // "other" has no field of its own, so it falls through to nullptr and Text then uses the
    // entry's main text.
    case PluralCategory::kOther: break;
  }
  return nullptr;
}

namespace {

// When two entries share an id, the first one wins.
const LanguageText* Entry(std::span<const LanguageText> texts, UINT id) {
  for (const LanguageText& entry : texts) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

}  // namespace

const char8_t* Language::Text(UINT id) const {
  const LanguageText* entry = Entry(texts, id);
  return entry ? entry->text : nullptr;
}

const char8_t* Language::Text(UINT id, std::uint64_t count) const {
  const LanguageText* entry = Entry(texts, id);
  if (entry == nullptr) return nullptr;
  const char8_t* form = entry->forms.Of(plural.categoryOf(count));
  // In German, IDS_SIZE_BYTES has only a "one" form, so a count in category one gets "{count}
  // Byte" and any other category falls back to "{count} Bytes".
  return form ? form : entry->text;
}

const DialogLayout* Language::Layout(UINT dialogId) const {
  for (const DialogLayout& layout : layouts) {
    if (layout.dialogId == dialogId) return &layout;
  }
  return nullptr;
}

std::string Language::ManualInfix() const {
  // The language is compared by address with the first listed one, so "de", when it is not first,
  // gives ".de".
  return this == AllLanguages().front() ? std::string() : "." + std::string(tag);
}

std::span<const Language* const> AllLanguages() { return kAllLanguages; }

const Language* FindLanguage(std::string_view tag) {
  for (const Language* language : kAllLanguages) {
    if (language->tag == tag) return language;
  }
  return nullptr;
}

const Language& LanguageForUser(const std::vector<std::string>& uiLanguages) {
  std::vector<std::string_view> offered;
  for (const Language* language : kAllLanguages) offered.push_back(language->tag);
  // The result is dereferenced without a check, so the tag Choose returns must be one the program
  // has.
  return *FindLanguage(ui_language::Choose(uiLanguages, offered, "en"));
}
