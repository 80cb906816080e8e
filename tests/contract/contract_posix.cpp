// The contract test on POSIX: an unnamed temporary file where the file
// system offers one (O_TMPFILE), a named one elsewhere (vfat, exFAT).
#include "platform/posix/copy_file_posix.h"
#include "tests/contract/copy_contract.h"

namespace copy_contract {

void SetBeforePublish(std::function<void()> hook) {
  if (!hook) {
    posix_copy::SetBeforePublishHook(nullptr);
    return;
  }
  posix_copy::SetBeforePublishHook([hook](const char*) { hook(); });
}

std::vector<std::string> TemporaryFileKinds() { return {"unnamed", "named"}; }

void UseTemporaryFileKind(const std::string& kind) { posix_copy::AllowUnnamedTemporaryFiles(kind == "unnamed"); }

}  // namespace copy_contract
