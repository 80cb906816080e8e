#!/bin/bash
# The program, its resources and its framework see only each other and the
# C++ standard library: no toolkit and no operating-system header. That is what lets the
# same dialogs run in a real window, in the scripted tests, and on another
# platform. Usage: layering_test.sh <source root>
set -u
cd "$1" || exit 2

# Quoted includes: project headers from the layers below.
# Angle includes: standard headers, which have no ".h" and no folder
# (the C library's come as <cstdio> and the like).
bad=$(grep -rnE '^[[:space:]]*#[[:space:]]*include' app convert res framework |
  grep -vE '#[[:space:]]*include[[:space:]]+"(app|convert|res|framework|rules)/[^"]+"' |
  grep -vE '#[[:space:]]*include[[:space:]]+<[a-z_]+>')
if [ -n "$bad" ]; then
  echo "These includes reach past the framework:"
  echo "$bad"
  exit 1
fi
# Each layer sees only the layers below it: app/ over convert/ over res/
# over framework/ over rules/. The build holds every layer to this too
# (cmake/layers.cmake); this names the line that breaks it.
up=$( (grep -rnE '#[[:space:]]*include[[:space:]]+"app/' convert res framework rules
  grep -rnE '#[[:space:]]*include[[:space:]]+"convert/' res framework rules
  grep -rnE '#[[:space:]]*include[[:space:]]+"res/' framework rules
  grep -rnE '#[[:space:]]*include[[:space:]]+"framework/' rules
  grep -rnE '#[[:space:]]*include[[:space:]]+"(app|convert|res)/' platform/qt platform/posix platform/win32 |
    grep -vE '^platform/[a-z0-9]+/(main|main_win32)\.cpp:|^platform/win32/resources/') 2>/dev/null)
if [ -n "$up" ]; then
  echo "These includes run back up the layers:"
  echo "$up"
  exit 1
fi
# The framework is handed its services at start, as interfaces: nothing in
# the program's layers is left for the link to find in a system's library,
# and nothing there is a global a test swaps.
hooks=$(grep -rnE '^(DWORD|bool|int|CString|const char\*|std::string) (CopyFile|IsRegularFile|GetModuleFileName|MaxPathBuffer|PathBufferUnits|DefaultDataFolder|LaunchHelp|HelpFileExtension)\(|Set[A-Za-z]*(Function|Hook)\(' app convert res framework)
if [ -n "$hooks" ]; then
  echo "These lines declare a service outside the framework's interfaces, or a hook:"
  echo "$hooks"
  exit 1
fi
# The rules both systems share are plain C++: standard headers and each
# other only, and none of the framework's Windows-like names, so that the
# Win32 system layer may include them beside <windows.h>.
rules=$( (grep -rnE '^[[:space:]]*#[[:space:]]*include' rules |
  grep -vE '#[[:space:]]*include[[:space:]]+("rules/[^"]+"|<[a-z_]+>)'
  grep -rnE '\b(DWORD|UINT|BOOL|WPARAM|LPARAM|HICON|ERROR_[A-Z_]+)\b' rules) 2>/dev/null)
if [ -n "$rules" ]; then
  echo "These lines of rules/ reach past the standard library or use a Windows-like name:"
  echo "$rules"
  exit 1
fi
# On Win32, <windows.h> and the framework's names never meet in one file
# (platform/win32/CMakeLists.txt): only api/*.cpp include system headers,
# and api/*.h include nothing of the framework. An api/*_internal.h may
# include them too, for the system's types that several api/*.cpp of one
# job share; then only those may include it, or <windows.h> would reach
# past api/ through it.
if [ -d platform/win32 ]; then
  system=$(grep -rlE '#[[:space:]]*include[[:space:]]+<(windows|commctrl|commdlg|shlobj|objbase)\.h>' platform/win32 |
    grep -vE '^platform/win32/api/[^/]+(\.cpp|_internal\.h)$')
  internal=$(grep -rlE '#[[:space:]]*include[[:space:]]+"[^"]*_internal\.h"' app convert framework platform tests bench 2>/dev/null |
    grep -vE '^platform/win32/api/[^/]+(\.cpp|_internal\.h)$')
  framework=$(grep -lE '#[[:space:]]*include[[:space:]]+"framework/' platform/win32/api/* 2>/dev/null)
  if [ -n "$system$internal$framework" ]; then
    echo "These Win32 files break the header rule of platform/win32/CMakeLists.txt:"
    echo "$system$internal$framework"
    exit 1
  fi
fi
echo "layering: app/ over convert/ over res/ over framework/ over rules/, the systems over the framework, and only project and standard headers"
