/*
 * Routes the driver's copy through one Win32System, built on the first call, with replace negated.
 */
#include "bench/win32/copy_service_call.h"

#include "platform/win32/win32_system.h"

unsigned long CopyWithService(const char* source, const char* destination, bool replace) {
  static Win32System system;
  return system.CopyFile(CString(source), CString(destination), !replace, nullptr);
}
