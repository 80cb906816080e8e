#include "platform/win32/api/recycle_bin_api.h"

#include "platform/win32/api/system_api.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <utility>

namespace win32_recycle {
namespace {

std::function<void()>& RecycledHook() {
  static std::function<void()> hook;
  return hook;
}

std::function<unsigned(const std::wstring&)>& DriveTypeHook() {
  static std::function<unsigned(const std::wstring&)> hook;
  return hook;
}

// The longest name one folder entry may have, in UTF-16 units.
constexpr std::size_t kMaxNameLength = 255;

std::wstring FullPath(const std::wstring& path) {
  const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return L"";
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return L"";
  full.resize(written);
  return full;
}

// Only a fixed local drive is sure to have a Recycle Bin. Elsewhere the
// shell may delete the file for good, and then there is no reason to leave
// the destination's name empty even for a moment.
bool OnFixedDrive(const std::wstring& fullPath) {
  wchar_t volume[MAX_PATH + 1];
  if (!GetVolumePathNameW(fullPath.c_str(), volume, MAX_PATH + 1)) return false;
  const auto& hook = DriveTypeHook();
  return (hook ? hook(volume) : GetDriveTypeW(volume)) == DRIVE_FIXED;
}

using ShellFileOperation = int(WINAPI*)(SHFILEOPSTRUCTW*);

// shell32 is loaded with the first replacement: a run that replaces nothing
// never pays for it.
ShellFileOperation ShellFileOperationFunction() {
  static const auto function = SystemFunction<ShellFileOperation>(L"shell32.dll", "SHFileOperationW");
  return function;
}

using ComInitialize = HRESULT(WINAPI*)(void*, DWORD);
using ComUninitialize = void(WINAPI*)();

// The copy runs on a thread of its own, and the shell's file operations
// are COM objects underneath, which want a single-threaded apartment there.
// ole32 too is loaded on first use only.
class Apartment {
 public:
  Apartment() {
    const auto initialize = SystemFunction<ComInitialize>(L"ole32.dll", "CoInitializeEx");
    uninitialize_ = SystemFunction<ComUninitialize>(L"ole32.dll", "CoUninitialize");
    // S_FALSE: this thread had its apartment already, and keeps it; every
    // successful call is matched by one to end it.
    joined_ = initialize != nullptr && uninitialize_ != nullptr &&
              SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  }
  ~Apartment() {
    if (joined_) uninitialize_();
  }
  Apartment(const Apartment&) = delete;
  Apartment& operator=(const Apartment&) = delete;

 private:
  ComUninitialize uninitialize_ = nullptr;
  bool joined_ = false;
};

// The shell's own delete with undo, without any window of its own: the
// Recycle Bin records the file's place, and Explorer restores it there.
void SendToRecycleBin(const std::wstring& fullPath) {
  const ShellFileOperation operation = ShellFileOperationFunction();
  if (operation == nullptr) return;
  const Apartment apartment;
  // A list of names, each ended by a NUL, the list by one more.
  const std::wstring from = fullPath + L'\0';
  SHFILEOPSTRUCTW request{};
  request.wFunc = FO_DELETE;
  request.pFrom = from.c_str();
  request.fFlags = FOF_ALLOWUNDO | FOF_NO_UI;
  operation(&request);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

void SetRecycledHook(std::function<void()> hook) { RecycledHook() = std::move(hook); }

void SetDriveTypeHook(std::function<unsigned(const std::wstring&)> hook) { DriveTypeHook() = std::move(hook); }

std::wstring RecycleBeforeReplacing(const std::wstring& newPath, const std::wstring& destination) {
  const std::wstring full = FullPath(destination);
  if (full.empty() || !OnFixedDrive(full)) return L"";
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return L"";
  const std::size_t nameStart = full.find_last_of(L"\\/") + 1;
  if (full.size() - nameStart + std::size(kSecondNameSuffix) - 1 > kMaxNameLength) return L"";

  const std::wstring secondName = full + kSecondNameSuffix;
  if (!CreateHardLinkW(secondName.c_str(), newPath.c_str(), nullptr)) return L"";
  SendToRecycleBin(full);
  if (Exists(full)) {
    // The shell kept it (refused, or asked nobody and did nothing): it is
    // replaced in one step, and nothing of it is kept.
    DeleteFileW(secondName.c_str());
    return L"";
  }
  if (const auto& hook = RecycledHook()) hook();
  return secondName;
}

void FinishReplacing(const std::wstring& secondName) {
  if (!secondName.empty()) DeleteFileW(secondName.c_str());
}

}  // namespace win32_recycle
