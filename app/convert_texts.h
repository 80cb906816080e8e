// The conversion's messages, from the program's texts with the names they
// carry filled in.
#pragma once

#include "framework/texts.h"
#include "res/resource.h"

inline CString SelectExtensionOrFileText() { return LoadText(IDS_SELECT_EXTENSION_OR_FILE); }
inline CString OverwriteCaption() { return LoadText(IDS_OVERWRITE_CAPTION); }
inline CString ChooseFolderPrompt() { return LoadText(IDS_CHOOSE_FOLDER); }

inline CString CompletionMessage(const CString& baseName) { return LoadText(IDS_COMPLETION, {{u8"name", baseName}}); }

inline CString OverwriteQuestion(const CString& baseName, const CString& targetExtension) {
  return LoadText(IDS_OVERWRITE_QUESTION, {{u8"name", baseName}, {u8"ext", targetExtension}});
}
