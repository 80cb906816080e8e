// The program's own resources: dialog templates 100 (the about box), 102
// (the main window) and 103 (the copy's progress), the string table and
// icon 130, as data that every backend turns into windows, in one of the
// program's languages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/resources.h"
#include "res/language.h"

class ProgramResources final : public Resources {
 public:
  explicit ProgramResources(const Language& language);
  ProgramResources(const ProgramResources&) = delete;
  ProgramResources& operator=(const ProgramResources&) = delete;

  const DialogTemplate* DialogTemplateById(UINT id) const override;
  const char8_t* StringById(UINT id) const override;
  const char8_t* CountedStringById(UINT id, std::uint64_t count) const override;
  HICON IconById(UINT id) const override;
  const char* HelpFileInfix() const override;

 private:
  const Language& language_;
  std::string manualInfix_;
  std::u8string aboutText_;
  std::vector<DialogTemplate> templates_;
};

// What names each control of a dialog in a language's layout, in template
// order; empty for a dialog the program does not have.
std::vector<ControlKey> ControlKeysOf(UINT dialogId);

// The program's icons, which are the same in every language.
HICON ProgramIconById(UINT id);
