/*
 * Holds the installed resources in one pointer and hands each lookup to them, answering nullptr,
 * or an empty help-file infix, while none are installed.
 */
#include "framework/resources.h"

namespace {
// Never deleted here, so the resources must outlive their installation.
const Resources* g_resources = nullptr;
}  // namespace

void AfxSetResources(const Resources* resources) { g_resources = resources; }

const DialogTemplate* FindDialogTemplate(UINT id) { return g_resources ? g_resources->DialogTemplateById(id) : nullptr; }
const char8_t* FindStringResource(UINT id) { return g_resources ? g_resources->StringById(id) : nullptr; }
const char8_t* FindCountedStringResource(UINT id, std::uint64_t count) {
  return g_resources ? g_resources->CountedStringById(id, count) : nullptr;
}
HICON FindIconResource(UINT id) { return g_resources ? g_resources->IconById(id) : nullptr; }
const char* FindHelpFileInfix() { return g_resources ? g_resources->HelpFileInfix() : ""; }
