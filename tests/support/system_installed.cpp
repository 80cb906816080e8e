// Every test program that uses the framework is handed the services of the
// system it runs on before its first test, as the program's own start hands
// them to the framework. A test that needs another one (a copy it holds
// midway) installs its own for its lifetime, the same way.
#include "framework/services.h"

#ifdef _WIN32
#include "platform/win32/win32_system.h"
using NativeSystem = Win32System;
#else
#include "platform/posix/posix_system.h"
using NativeSystem = PosixSystem;
#endif

namespace {

struct SystemInstalled {
  SystemInstalled() { AfxSetSystem(&system); }
  NativeSystem system;
};

const SystemInstalled installed;

}  // namespace
