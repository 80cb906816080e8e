// The running program and the system's limits. Plain C++ types only: see
// the header rule in CMakeLists.txt.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// MAX_PATH: a path buffer of the wide API, in UTF-16 units, terminating NUL
// included. Most calls take a longer path only in the "\\?\" form
// (LongPathForm), and the shell's dialogs and file operations only up to it.
inline constexpr int kWidePathBuffer = 260;
// The longest path the system takes in any form, 32,767 UTF-16 units, and
// its terminating NUL.
inline constexpr int kLongestPathBuffer = 32768;

// The path in a form every file call takes whatever its length: as it is
// while it stays below MAX_PATH with `room` more units added to it (a name
// appended later), else the "\\?\" form of its full path ("\\?\UNC\" for
// a share), which the system takes as it stands, up to 32,767 units,
// without asking whether long paths are turned on.
std::wstring LongPathForm(const std::wstring& path, std::size_t room = 0);
// The path as the user knows it and the shell takes it: "\\?\C:\a" is
// "C:\a", "\\?\UNC\server\share" is "\\server\share", where the plain form
// names the same file. Any other path is given back as it is.
std::wstring PlainPathForm(const std::wstring& path);

// Full path of the running program's file; empty if the system gives none.
std::wstring ModuleFileNameWide();

// Whether the path names an existing plain file: not a folder, and not a
// device (a name such as NUL or COM1 opens the device, wherever it stands).
// A path of any length.
bool IsRegularFileWide(const std::wstring& path);

// Limits where the process looks for libraries to the system folder, for
// every later load, the system's own libraries' included. The first thing
// the program does: a library of a system library's name beside the
// program (an unpacked zip in a downloads folder) is never loaded.
void LimitLibrarySearchToSystemFolder();

// The one way Tolvane loads a library itself: a system library
// (L"oleacc.dll") from the system folder only, loaded on first use and
// kept. A handle to it, or nullptr when it is missing.
void* SystemLibrary(const wchar_t* library);
// A function of a system library, loaded as SystemLibrary loads it:
// libraries that only a dialog, a drop or help needs cost the start
// nothing. nullptr when it is missing.
void* SystemLibraryFunction(const wchar_t* library, const char* name);
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* name) {
  return reinterpret_cast<Function>(SystemLibraryFunction(library, name));
}

// The words of the program's command line after its own name, split as
// the system splits them (CommandLineToArgvW).
std::vector<std::wstring> CommandLineWords();
// The full path of a name given relative to the current folder (or already
// full); empty when the system cannot make one.
std::wstring FullPathOf(const std::wstring& name);

// The user's interface languages as language tags ("ja-JP"), the one the
// user prefers first; the system's single choice where it keeps no list.
std::vector<std::string> UserInterfaceLanguages();
// The same, with the user's list asked of preferred, which answers as
// GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, count, buffer, length)
// does: with no buffer the length the list needs, in UTF-16 units; else the
// list, each tag ended by a NUL and the list by one more. false when it
// gives no list. Tests hand in lists of their own.
using PreferredLanguagesCall = std::function<bool(unsigned long* count, wchar_t* buffer, unsigned long* length)>;
std::vector<std::string> UserInterfaceLanguages(const PreferredLanguagesCall& preferred);
