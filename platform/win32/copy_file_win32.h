// The file copy on Windows (SystemServices::CopyFile describes what it
// promises): the texts go to the wide API, the copy itself is
// api/copy_file_api.cpp.
#pragma once

#include "framework/services.h"

namespace win32_copy {

DWORD CopyFile(const CString& source, const CString& destination, bool failIfExists,
               CopyProgress* progress = nullptr);

}  // namespace win32_copy
