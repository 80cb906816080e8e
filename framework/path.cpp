/*
 * Finds a path's file name: what follows the last folder-ending byte its style names.
 */
#include "framework/path.h"

int FileNameStart(const CString& path, std::string_view folderEnds, const CodePage& codePage) {
  return path.ReverseFindOneOf(folderEnds, codePage) + 1;
}

CString FileNameOfPath(const CString& path, PathStyle style) {
  return path.Mid(FileNameStart(path, FolderEnds(style)));
}
