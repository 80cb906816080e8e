// The program's resources in another of its languages for as long as this
// lives; then the tests' own Japanese ones again (see
// program_resources_installed.cpp).
#pragma once

#include "res/language.h"
#include "res/program_resources.h"

class ScopedLanguage {
 public:
  explicit ScopedLanguage(const Language& language);
  ~ScopedLanguage();
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

  const ProgramResources& Resources() const { return resources_; }

 private:
  ProgramResources resources_;
};
