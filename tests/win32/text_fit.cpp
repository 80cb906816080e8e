/*
 * Measures how text fits in dialogs built by the real dialog manager and which characters a font
 * lacks. MeasureDialog builds a hidden dialog from a raw template and measures each text-bearing
 * static and button in its own font. It reports controls too small for their text, overlapping
 * pairs, and the control with the least spare width. ScreenDpi, SetLogPixels and RunSelf read the
 * screen DPI, change the stored LogPixels value and run this same program again with arguments.
 */
#include "tests/win32/text_fit.h"

#include "platform/win32/api/text_api.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>

namespace {

// Converts in two calls, first for the length and then into a string of that size. Empty text
// returns early because a zero-length conversion reports failure.
std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), length, nullptr, nullptr);
  return out;
}

INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

struct Control {
  HWND window;
  RECT onScreen;
};

// Screen coordinates are stored so that every control, whatever its parent, is compared for
// overlap in one coordinate space. Returning TRUE keeps the enumeration going.
BOOL CALLBACK Collect(HWND child, LPARAM into) {
  RECT r;
  GetWindowRect(child, &r);
  reinterpret_cast<std::vector<Control>*>(into)->push_back({child, r});
  return TRUE;
}

}  // namespace

TextFit MeasureDialog(const std::vector<std::uint16_t>& dialogTemplate) {
  // Registers the progress bar class; without it, a template holding a msctls_progress32 control
  // could not be created.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  TextFit fit;
  fit.dpi = ScreenDpi();
  // Shown or not, the dialog manager lays it out the same; hidden it
  // takes no focus from anything.
  std::vector<std::uint16_t> hidden = dialogTemplate;
  HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(hidden.data()),
                                           nullptr, NoDialogProc, 0);
  if (!dialog) {
    fit.misfits.push_back("the dialog could not be made");
    return fit;
  }
  ShowWindow(dialog, SW_HIDE);
  std::vector<Control> children;
  EnumChildWindows(dialog, Collect, reinterpret_cast<LPARAM>(&children));
  // Starts far above any real spare width, so the first measured text becomes the tightest. Spare
  // can go negative, and then the tightest is the text that overflows most.
  int spare = 1 << 30;
  for (std::size_t i = 0; i < children.size(); ++i) {
    HWND child = children[i].window;
    wchar_t className[32] = L"";
    GetClassNameW(child, className, 32);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    const bool isStatic = lstrcmpiW(className, L"Static") == 0;
    const bool isButton = lstrcmpiW(className, L"Button") == 0;
    wchar_t text[512] = L"";
    GetWindowTextW(child, text, 512);
    if ((isStatic && (style & SS_TYPEMASK) != SS_ICON) || isButton) {
      if (text[0] != L'\0') {
        RECT client;
        GetClientRect(child, &client);
        // A button's text has the button's edges and the focus frame around it.
        const int inset = isButton ? 2 * (GetSystemMetrics(SM_CXEDGE) + 1) : 0;
        const int width = client.right - inset;
        HDC dc = GetDC(child);
        // The control's own font is selected so the measure uses the face and size it draws with.
        // The old object is put back before the DC is released.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(child, WM_GETFONT, 0, 0)));
        RECT needed{0, 0, width, 0};
        // DT_CALCRECT only computes the rectangle. Statics wrap at the given width, so too long a
        // text grows in height, while button text stays on one line and grows in width.
        UINT format = DT_CALCRECT | (isStatic ? DT_WORDBREAK : DT_SINGLELINE);
        if (isStatic && (style & SS_NOPREFIX)) format |= DT_NOPREFIX;
        DrawTextW(dc, text, -1, &needed, format);
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        if (needed.right > width || needed.bottom > client.bottom) {
          fit.misfits.push_back(Utf8(text) + ": needs " + std::to_string(needed.right) + "x" +
                                std::to_string(needed.bottom) + ", has " + std::to_string(width) + "x" +
                                std::to_string(client.bottom));
        }
        if (width - needed.right < spare) {
          spare = width - needed.right;
          fit.tightest = Utf8(text);
          fit.tightestNeeded = needed.right;
          fit.tightestWidth = width;
        }
      }
    }
    // Each pair is checked once, against earlier controls only. Rectangles that merely touch along
    // an edge intersect in an empty rectangle and are not reported.
    for (std::size_t j = 0; j < i; ++j) {
      RECT both;
      if (IntersectRect(&both, &children[i].onScreen, &children[j].onScreen)) {
        fit.misfits.push_back("controls " + std::to_string(j) + " and " + std::to_string(i) + " overlap");
      }
    }
  }
  DestroyWindow(dialog);
  return fit;
}

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Writes LogPixels under both keys, or deletes it from both when dpi is zero or less; a key that
// cannot be opened is skipped. It returns the user key's earlier value, or 0 when there was none,
// so a test can pass that value back to restore the setting.
int SetLogPixels(int dpi) {
  int before = 0;
  for (const auto& [root, path] : {std::pair{HKEY_CURRENT_USER, L"Control Panel\\Desktop"},
                                   std::pair{HKEY_CURRENT_CONFIG, L"Software\\Fonts"}}) {
    HKEY key;
    if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) continue;
    DWORD value = 0, size = sizeof value;
    if (root == HKEY_CURRENT_USER && RegQueryValueExW(key, L"LogPixels", nullptr, nullptr,
                                                      reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS) {
      before = static_cast<int>(value);
    }
    if (dpi > 0) {
      value = static_cast<DWORD>(dpi);
      RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    } else {
      RegDeleteValueW(key, L"LogPixels");
    }
    RegCloseKey(key);
  }
  return before;
}

int RunSelf(const std::wstring& words) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(self) + L"\" " + words;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  // 2 is returned when the child cannot be started, and 2 also stays the result if its exit code
  // cannot be read.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return 2;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 2;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

void BecomeDpiAware() { SetProcessDPIAware(); }

FaceCoverage CoverageOf(const std::string& face, const std::vector<std::string>& texts) {
  FaceCoverage coverage;
  HDC dc = GetDC(nullptr);
  LOGFONTW request{};
  request.lfHeight = -12;
  request.lfCharSet = DEFAULT_CHARSET;
  // At most LF_FACESIZE - 1 characters are copied into the zeroed request, so the face name stays
  // ended by a zero. The -12 asks for a character height of 12 pixels.
  MultiByteToWideLossy(CP_UTF8, face).copy(request.lfFaceName, LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&request);
  HGDIOBJ previous = SelectObject(dc, font);
  wchar_t chosen[LF_FACESIZE] = L"";
  // The face the system actually chose is reported; it can differ from the requested one.
  GetTextFaceW(dc, LF_FACESIZE, chosen);
  coverage.chosenFace = Utf8(chosen);
  for (const std::string& text : texts) {
    const std::wstring wide = MultiByteToWideLossy(CP_UTF8, text);
    if (wide.empty()) continue;
    std::vector<WORD> glyphs(wide.size());
    // GGI_MARK_NONEXISTING_GLYPHS makes each character the font lacks come back as 0xFFFF. Each
    // UTF-16 unit is checked on its own.
    GetGlyphIndicesW(dc, wide.c_str(), static_cast<int>(wide.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    for (std::size_t i = 0; i < wide.size(); ++i) {
      if (glyphs[i] != 0xFFFF) continue;
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(wide[i]));
      coverage.missing.push_back(std::string(code) + " in " + text);
    }
  }
  SelectObject(dc, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return coverage;
}
