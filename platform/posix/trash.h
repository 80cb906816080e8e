// The desktop's trash, in the layout the freedesktop.org file managers share
// (the home trash under $XDG_DATA_HOME, or a trash at the top of the file
// system the file lies on): where the old file of a replacement goes, so
// that the file manager can bring it back to its place.
#pragma once

#include <functional>

namespace posix_trash {

// Renames `from` over `to`, both names in the open folder `folder`, as
// renameat does (a drop-in for it, with the folder's descriptor given once).
// Before that,
// the file `to` names gets a second name in the trash, with the info a file
// manager restores it by: the old file stays in its place, whole, until the
// rename puts the new one there in one step. Where no trash can take it
// (none on that file system and none can be made, no permission, no hard
// links), the rename replaces it all the same and nothing of it is kept.
// When the rename fails, the trash entry goes again. 0, or the rename's
// errno.
int RenameOverKeepingOld(int folder, const char* from, const char* to);

// The moments between the steps of a replacement, for tests that end the
// process there.
enum class Step {
  kInfoWritten,  // the trash's info file names the old file; no entry yet
  kLinked,       // the old file is in the trash and still in its place
};
void SetStepHook(std::function<void(Step)> hook);

}  // namespace posix_trash
