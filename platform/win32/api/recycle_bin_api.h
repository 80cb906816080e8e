// The Recycle Bin for the old file of a replacement, so that Explorer's
// 元に戻す (restore) puts it back where it was. Plain C++ types only: see
// the header rule in CMakeLists.txt.
#pragma once

#include <functional>
#include <string>

namespace win32_recycle {

// Sends the file at destination to the Recycle Bin, under its own name and
// place, just before the complete new file at newPath is renamed to that
// name. The shell can only recycle a file where it lies, so the
// destination's name is empty for a moment between the two; should the
// program end in that moment, the new file must survive whole and
// findable. So it first gets a second name beside the destination
// (destination + ".tolvane-new", a hard link), which no sweep of leftovers
// ever removes, and with which its temporary name counts as a file with
// two names, which no sweep removes either. Renaming the new file into
// place first, with the old one kept under a hidden hard link until it is
// recycled, would leave no empty moment; but the Recycle Bin records the
// place a file was recycled from, and would restore the old file to the
// hidden name instead of its own.
//
// The shell is asked through IFileOperation, which takes a path longer
// than MAX_PATH where the system has long paths turned on, and
// SHFileOperationW where that fails with a path shorter than MAX_PATH, or
// where IFileOperation is not implemented (Wine 8, whose older call takes
// paths of up to twice MAX_PATH).
//
// Returns that second name, for FinishReplacing once the new file is in
// place, or ""; the caller replaces the file in one step where
// the Recycle Bin was not used: a drive that is not a fixed local one (a
// network drive or removable disk may have no Recycle Bin, and the shell
// would then delete the file for good), no hard links there, a name too
// long for the second name, or the shell kept the file where it was (a
// long path the shell cannot take among them; the second name may be
// made by then, and is given back to go with FinishReplacing).
std::wstring RecycleBeforeReplacing(const std::wstring& newPath, const std::wstring& destination);

// The new file has the destination's name now; its second name goes.
void FinishReplacing(const std::wstring& secondName);

// The suffix of the second name.
inline constexpr wchar_t kSecondNameSuffix[] = L".tolvane-new";

// Called once the old file is in the Recycle Bin and before the new one has
// its name; for tests that end the process in that moment.
void SetRecycledHook(std::function<void()> hook);

// Answers in the system's place what kind of drive a volume is (its root,
// such as Z:\ under Wine), as GetDriveTypeW numbers the kinds; for tests,
// since Wine calls every drive of a prefix fixed. Empty: the system answers.
void SetDriveTypeHook(std::function<unsigned(const std::wstring& volume)> hook);

}  // namespace win32_recycle
