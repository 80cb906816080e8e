#include "res/language.h"

#include "res/languages_list.h"
#include "rules/ui_language.h"

const char8_t* Language::Text(UINT id) const {
  for (const LanguageText& entry : texts) {
    if (entry.id == id) return entry.text;
  }
  return nullptr;
}

const DialogLayout* Language::Layout(UINT dialogId) const {
  for (const DialogLayout& layout : layouts) {
    if (layout.dialogId == dialogId) return &layout;
  }
  return nullptr;
}

std::span<const Language* const> AllLanguages() { return kAllLanguages; }

const Language* FindLanguage(std::string_view code) {
  for (const Language* language : kAllLanguages) {
    if (language->code == code) return language;
  }
  return nullptr;
}

const Language& LanguageForUser(const std::vector<std::string>& uiLanguages) {
  std::vector<std::string_view> offered;
  for (const Language* language : kAllLanguages) offered.push_back(language->code);
  return *FindLanguage(ui_language::Choose(uiLanguages, offered, "en"));
}
