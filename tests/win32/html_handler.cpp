#include "tests/win32/html_handler.h"

#include <windows.h>

#include <thread>
#include <vector>

#include "tests/win32/win32_files.h"

namespace win32_test {
namespace {

constexpr wchar_t kProgId[] = L"TolvaneTestPage";
constexpr wchar_t kWineBrowser[] = L"Software\\Wine\\WineBrowser";

// What the browser entries held before, to be put back: Wine's classes root
// does not show the user's own classes over the machine's, as Windows does,
// so the stand-in goes into the root itself (of the test's own prefix).
struct Saved {
  const wchar_t* key;
  std::optional<std::wstring> text;
};

std::optional<std::wstring> GetText(HKEY root, const wchar_t* key, const wchar_t* value) {
  wchar_t text[1024];
  DWORD bytes = sizeof text;
  if (RegGetValueW(root, key, value, RRF_RT_REG_SZ, nullptr, text, &bytes) != ERROR_SUCCESS) return std::nullopt;
  return std::wstring(text);
}

void SetText(HKEY root, const wchar_t* key, const wchar_t* value, const std::wstring& text) {
  RegSetKeyValueW(root, key, value, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

constexpr const wchar_t* kEntries[] = {L".html", L"TolvaneTestPage\\shell\\open\\command", L"http\\shell\\open\\command"};
std::vector<Saved>& SavedEntries() {
  static std::vector<Saved> saved;
  return saved;
}

}  // namespace

StandInBrowser::StandInBrowser(const std::wstring& command) {
  SavedEntries().clear();
  for (const wchar_t* key : kEntries) SavedEntries().push_back({key, GetText(HKEY_CLASSES_ROOT, key, nullptr)});
  SetText(HKEY_CLASSES_ROOT, L".html", nullptr, kProgId);
  SetText(HKEY_CLASSES_ROOT, kEntries[1], nullptr, command);
  SetText(HKEY_CLASSES_ROOT, kEntries[2], nullptr, command);
  SetText(HKEY_CURRENT_USER, kWineBrowser, L"Browsers", L"tolvane-test-no-browser");
}

StandInBrowser::~StandInBrowser() {
  for (const Saved& entry : SavedEntries()) {
    if (entry.text) {
      SetText(HKEY_CLASSES_ROOT, entry.key, nullptr, *entry.text);
    } else {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, entry.key);
    }
  }
  RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
  RegDeleteTreeW(HKEY_CURRENT_USER, kWineBrowser);
}

std::wstring RecorderCommand(const std::wstring& record) {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"win32_help_recorder.exe";
  return L"\"" + path + L"\" \"" + record + L"\" \"%1\"";
}

std::optional<std::string> WaitForText(const std::wstring& path, std::chrono::milliseconds patience) {
  const auto end = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // The recorder writes under another name and renames, so a file that is
    // there is whole.
    if (std::optional<std::string> text = ReadBytes(path)) return text;
    if (std::chrono::steady_clock::now() > end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace win32_test
