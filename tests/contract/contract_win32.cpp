// The contract test on Windows, whose copy always writes a named temporary
// file.
#include "platform/win32/api/copy_file_api.h"
#include "tests/contract/copy_contract.h"

namespace copy_contract {

void SetBeforePublish(std::function<void()> hook) {
  if (!hook) {
    win32_copy::SetBeforePublishHook(nullptr);
    return;
  }
  win32_copy::SetBeforePublishHook([hook](const std::wstring&) { hook(); });
}

std::vector<std::string> TemporaryFileKinds() { return {"named"}; }

void UseTemporaryFileKind(const std::string&) {}

}  // namespace copy_contract
