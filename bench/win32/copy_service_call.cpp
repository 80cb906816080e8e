#include "bench/win32/copy_service_call.h"

#include "framework/services.h"

unsigned long CopyWithService(const char* source, const char* destination, bool replace) {
  return CopyFile(CString(source), CString(destination), !replace);
}
