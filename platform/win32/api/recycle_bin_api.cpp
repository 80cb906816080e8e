#include "platform/win32/api/recycle_bin_api.h"

#include "platform/win32/api/system_api.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <algorithm>
#include <cwchar>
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

// Only a fixed local drive is sure to have a Recycle Bin. Elsewhere the
// shell may delete the file for good, and then there is no reason to leave
// the destination's name empty even for a moment.
bool OnFixedDrive(const std::wstring& fullPath) {
  // The volume's path leads the file's (a volume may be mounted in a deep
  // folder), so a buffer of the file's length, and a root's, holds it.
  std::wstring volume(std::max<std::size_t>(fullPath.size(), MAX_PATH) + 2, L'\0');
  if (!GetVolumePathNameW(fullPath.c_str(), volume.data(), static_cast<DWORD>(volume.size()))) return false;
  volume.resize(std::wcslen(volume.c_str()));
  // Asked of a long path's "\\?\" form, the volume comes in that form too.
  const std::wstring root = PlainPathForm(volume);
  const auto& hook = DriveTypeHook();
  return (hook ? hook(root) : GetDriveTypeW(root.c_str())) == DRIVE_FIXED;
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

// Releases a COM object when it goes.
template <typename Interface>
struct Released {
  Interface* object = nullptr;
  ~Released() {
    if (object != nullptr) object->Release();
  }
};

enum class ShellAnswer { kDone, kRefused, kNotImplemented };

// The shell's newer file operation (IFileOperation), which takes whatever
// path the shell can parse, long ones among them where the system has long
// paths turned on. Wine 8 makes the object, and answers E_NOTIMPL to
// everything asked of it.
ShellAnswer RecycleWithFileOperation(const std::wstring& shellPath) {
  using CreateInstance = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
  using ItemFromPath = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);
  const auto create = SystemFunction<CreateInstance>(L"ole32.dll", "CoCreateInstance");
  const auto itemFromPath = SystemFunction<ItemFromPath>(L"shell32.dll", "SHCreateItemFromParsingName");
  if (create == nullptr || itemFromPath == nullptr) return ShellAnswer::kRefused;
  Released<IFileOperation> operation;
  if (FAILED(create(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                    reinterpret_cast<void**>(&operation.object)))) {
    return ShellAnswer::kRefused;
  }
  // To the Recycle Bin, without a window, a question or an error box. The
  // explicit recycle flag is Windows 8's; Windows 7 recycles on the undo
  // flag alone, and may refuse a flag it does not know.
  constexpr DWORD kFlags = FOF_ALLOWUNDO | FOF_NO_UI;
  HRESULT set = operation.object->SetOperationFlags(kFlags | FOFX_RECYCLEONDELETE);
  if (set == E_NOTIMPL) return ShellAnswer::kNotImplemented;
  if (FAILED(set)) set = operation.object->SetOperationFlags(kFlags);
  if (FAILED(set)) return ShellAnswer::kRefused;
  Released<IShellItem> item;
  if (FAILED(itemFromPath(shellPath.c_str(), nullptr, IID_IShellItem, reinterpret_cast<void**>(&item.object)))) {
    return ShellAnswer::kRefused;
  }
  BOOL aborted = FALSE;
  if (FAILED(operation.object->DeleteItem(item.object, nullptr)) || FAILED(operation.object->PerformOperations()) ||
      FAILED(operation.object->GetAnyOperationsAborted(&aborted)) || aborted) {
    return ShellAnswer::kRefused;
  }
  return ShellAnswer::kDone;
}

// The shell's own delete with undo, without any window of its own: the
// Recycle Bin records the file's place, and Explorer restores it there.
// The shell takes the plain form of a path only.
void SendToRecycleBin(const std::wstring& fullPath) {
  const std::wstring shellPath = PlainPathForm(fullPath);
  if (shellPath.rfind(L"\\\\?\\", 0) == 0) return;
  const Apartment apartment;
  const ShellAnswer answer = RecycleWithFileOperation(shellPath);
  if (answer == ShellAnswer::kDone) return;
  // The older call reads no path of MAX_PATH or more on Windows, where the
  // newer one is always there. Where the newer one is only a name (Wine 8),
  // the older one reads a path of up to twice that, and past about 560
  // units it ends the program.
  const std::size_t takes = answer == ShellAnswer::kNotImplemented ? 2 * MAX_PATH : MAX_PATH;
  if (shellPath.size() >= takes) return;
  const ShellFileOperation operation = ShellFileOperationFunction();
  if (operation == nullptr) return;
  // A list of names, each ended by a NUL, the list by one more.
  const std::wstring from = shellPath + L'\0';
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
  // The form every file call below takes, whatever the length.
  const std::wstring full = LongPathForm(FullPathOf(destination));
  if (full.empty() || !OnFixedDrive(full)) return L"";
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return L"";
  const std::size_t nameStart = full.find_last_of(L"\\/") + 1;
  if (full.size() - nameStart + std::size(kSecondNameSuffix) - 1 > kMaxNameLength) return L"";

  const std::wstring secondName = LongPathForm(full + kSecondNameSuffix);
  if (!CreateHardLinkW(secondName.c_str(), newPath.c_str(), nullptr)) return L"";
  SendToRecycleBin(full);
  if (Exists(full)) {
    // The shell kept it (refused, could not take the path, or asked nobody
    // and did nothing): it is replaced in one step, and nothing of it is kept. While the
    // new file is open without sharing its deletion, none of its names can
    // go: the second name then goes once it is in place.
    return DeleteFileW(secondName.c_str()) ? L"" : secondName;
  }
  if (const auto& hook = RecycledHook()) hook();
  return secondName;
}

void FinishReplacing(const std::wstring& secondName) {
  if (!secondName.empty()) DeleteFileW(secondName.c_str());
}

}  // namespace win32_recycle
