#include "platform/win32/api/accessibility_api.h"

#include "platform/win32/api/system_api.h"

#include <windows.h>
#include <oleacc.h>

namespace {

// The library's identifiers, as its documentation gives them; its import
// library is not linked, so that nothing of it loads before it is needed.
constexpr CLSID kPropServicesClass{0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr IID kPropServicesInterface{0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID kNameProperty{0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

using CoInitializeExFunction = HRESULT(WINAPI*)(void*, DWORD);
using CoCreateInstanceFunction = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);

// The property service, made once for the thread that shows the dialogs;
// nullptr when the system has none.
IAccPropServices* PropertyService() {
  static IAccPropServices* const service = [] () -> IAccPropServices* {
    if (SystemLibrary(L"oleacc.dll") == nullptr) return nullptr;
    const auto initialize = SystemFunction<CoInitializeExFunction>(L"ole32.dll", "CoInitializeEx");
    const auto create = SystemFunction<CoCreateInstanceFunction>(L"ole32.dll", "CoCreateInstance");
    if (initialize == nullptr || create == nullptr) return nullptr;
    // The same apartment the shell's folder chooser needs on this thread;
    // a second initialisation of it only counts up.
    initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    void* made = nullptr;
    if (FAILED(create(kPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, kPropServicesInterface, &made))) {
      return nullptr;
    }
    return static_cast<IAccPropServices*>(made);
  }();
  return service;
}

}  // namespace

bool SetAccessibleName(WindowHandle control, const std::wstring& name) {
  IAccPropServices* service = PropertyService();
  if (service == nullptr || control == nullptr) return false;
  std::wstring text = name;
  return SUCCEEDED(service->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kNameProperty,
                                           text.data()));
}
