// The program's own resources: dialog templates 100 (the about box), 102
// (the main window) and 103 (the copy's progress), the string table and
// icon 130, as data that every backend turns into windows.
#pragma once

#include "framework/resources.h"

class ProgramResources final : public Resources {
 public:
  const DialogTemplate* DialogTemplateById(UINT id) const override;
  const char8_t* StringById(UINT id) const override;
  HICON IconById(UINT id) const override;
};
