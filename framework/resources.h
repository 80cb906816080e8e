// The program's resources by number: its dialog templates, string table and
// icons. The framework does not hold them; it is handed them at start, as it
// is handed its window system.
#pragma once

#include <cstdint>

#include "framework/dialog_template.h"

class Resources {
 public:
  virtual ~Resources() = default;
  // nullptr when the program holds no such resource.
  virtual const DialogTemplate* DialogTemplateById(UINT id) const = 0;
  virtual const char8_t* StringById(UINT id) const = 0;
  // The form of a string with a "{count}" place that this count takes in
  // the resources' language; a language without such forms has one.
  virtual const char8_t* CountedStringById(UINT id, std::uint64_t count) const {
    static_cast<void>(count);
    return StringById(id);
  }
  virtual HICON IconById(UINT id) const = 0;
  // What the manual's name has between the program's name and its
  // extension: "" for the manual of the program's first language, ".en"
  // for Tolvane.en.html.
  virtual const char* HelpFileInfix() const { return ""; }
};

// The resources in use, installed before the application runs; nullptr
// takes them away again.
void AfxSetResources(const Resources* resources);

// Lookups in the installed resources: nullptr when the program holds no
// such resource, or none are installed.
const DialogTemplate* FindDialogTemplate(UINT id);
const char8_t* FindStringResource(UINT id);
const char8_t* FindCountedStringResource(UINT id, std::uint64_t count);
HICON FindIconResource(UINT id);
const char* FindHelpFileInfix();
