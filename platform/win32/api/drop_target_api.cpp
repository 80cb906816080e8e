/*
 * Lets a window take files dragged in from another program through OLE. StartOle sets up the
 * apartment once. FileDropRegistration then registers a reference-counted FileDropTarget for the
 * window, and on destruction revokes it and drops its own reference. As a drag enters,
 * DraggedFiles fetches the CF_HDROP block and DroppedFileNames parses it. The handler's CanTake
 * verdict is kept for the whole drag and joined with TakesDropsNow in every answer, and Drop hands
 * the files over only when a copy is the answer.
 */
#include "platform/win32/api/drop_target_api.h"

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <atomic>
#include <cstddef>
#include <cstring>

#include "platform/win32/api/system_api.h"

namespace {

// Resolves name in ole32.dll through SystemFunction; every caller treats nullptr as OLE being
// unavailable and gives up quietly.
template <typename Function>
Function Ole(const char* name) {
  return SystemFunction<Function>(L"ole32.dll", name);
}

// The files a drag carries; nothing when it carries no files.
std::vector<std::wstring> DraggedFiles(IDataObject* data) {
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  // A failed GetData leaves no medium to release, so it returns before ReleaseStgMedium is called.
  if (data == nullptr || FAILED(data->GetData(&format, &medium))) return {};
  std::vector<std::wstring> files;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
    if (const auto* drop = static_cast<const DROPFILES*>(GlobalLock(medium.hGlobal))) {
      // GlobalSize bounds the parse, so a block whose offset or names run past its allocation
      // yields no files instead of reading beyond it.
      files = DroppedFileNames(drop, GlobalSize(medium.hGlobal));
      GlobalUnlock(medium.hGlobal);
      // Listed as the user knows them: a name in the "\\?\" form in its
      // plain form, where that names the same file.
      for (std::wstring& file : files) file = PlainPathForm(file);
    }
  }
  using Release = void(WINAPI*)(STGMEDIUM*);
  // The names were copied out before this, so the medium is released whether or not it held a
  // usable block.
  if (const auto release = Ole<Release>("ReleaseStgMedium")) release(&medium);
  return files;
}

// Starts with one reference, owned by the FileDropRegistration that made it; OLE takes its own
// through AddRef, and the last Release deletes the object.
class FileDropTarget final : public IDropTarget {
 public:
  explicit FileDropTarget(FileDropHandler& handler) : handler_(handler) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
      *object = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD /*keys*/, POINTL /*at*/, DWORD* effect) override {
    files_ = DraggedFiles(data);
    // An empty list, whether there is no CF_HDROP or the block is malformed, refuses the drag
    // without asking the handler.
    acceptable_ = !files_.empty() && handler_.CanTake(files_);
    return Answer(effect);
  }
  // CanTake was asked once at DragEnter; as the pointer moves, only TakesDropsNow and the source's
  // allowed effects are checked again.
  HRESULT STDMETHODCALLTYPE DragOver(DWORD /*keys*/, POINTL /*at*/, DWORD* effect) override { return Answer(effect); }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    files_.clear();
    acceptable_ = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* /*data*/, DWORD /*keys*/, POINTL /*at*/, DWORD* effect) override {
    // The data passed to Drop is ignored: the files read at DragEnter are the ones taken, and
    // Answer checks TakesDropsNow again at the moment of the drop.
    Answer(effect);
    if (effect != nullptr && *effect == DROPEFFECT_COPY) handler_.Take(std::move(files_));
    // Clears the moved-from list and the verdict, so the next drag starts fresh.
    DragLeave();
    return S_OK;
  }

 private:
  // The files are copied from, never moved or linked: a source that only
  // lets them go is refused, and the pointer says so.
  HRESULT Answer(DWORD* effect) const {
    if (effect == nullptr) return E_INVALIDARG;
    // For example, a source that allows only DROPEFFECT_MOVE gets DROPEFFECT_NONE even when the
    // files are acceptable.
    const bool copy = acceptable_ && (*effect & DROPEFFECT_COPY) && handler_.TakesDropsNow();
    *effect = copy ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }

  FileDropHandler& handler_;
  std::atomic<ULONG> references_{1};
  std::vector<std::wstring> files_;
  bool acceptable_ = false;
};

}  // namespace

std::vector<std::wstring> DroppedFileNames(const void* block, std::size_t bytes) {
  // A DROPFILES header, then NUL-terminated names ending with an empty one.
  std::vector<std::wstring> names;
  DROPFILES header{};
  if (block == nullptr || bytes < sizeof header) return names;
  std::memcpy(&header, block, sizeof header);
  // The offset must lie past the header and inside the block; an offset of zero, or one at the
  // block's very end, yields nothing.
  if (header.pFiles < sizeof header || header.pFiles >= bytes) return names;
  const char* at = static_cast<const char*>(block) + header.pFiles;
  const char* const end = static_cast<const char*>(block) + bytes;
  if (header.fWide) {
    for (;;) {
      std::wstring name;
      wchar_t unit = L'\0';
      // Each unit is copied with memcpy because the names need not be aligned for wchar_t.
      for (; end - at >= static_cast<std::ptrdiff_t>(sizeof unit); at += sizeof unit) {
        std::memcpy(&unit, at, sizeof unit);
        if (unit == L'\0') break;
        name += unit;
      }
      // A name that runs off the block: the block is not what it claims.
      if (end - at < static_cast<std::ptrdiff_t>(sizeof unit)) return {};
      at += sizeof unit;
      // An empty name ends the list, so a block that holds no names at all yields an empty list.
      if (name.empty()) return names;
      names.push_back(std::move(name));
    }
  }
  // Names in the system's ANSI code page, from an older program.
  for (;;) {
    const char* stop = at;
    while (stop < end && *stop != '\0') ++stop;
    // Running to the end without a NUL means the block is incomplete, so nothing is returned.
    if (stop == end) return {};
    if (stop == at) return names;
    // The first call measures the name's UTF-16 length, and the second call fills a string of that
    // length.
    const int n = MultiByteToWideChar(CP_ACP, 0, at, static_cast<int>(stop - at), nullptr, 0);
    std::wstring name(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, at, static_cast<int>(stop - at), name.data(), n);
    names.push_back(std::move(name));
    at = stop + 1;
  }
}

bool StartOle() {
  // The static initializer runs OleInitialize once per process, on the first caller's thread;
  // every later call returns the same answer.
  static const bool started = [] {
    using Initialize = HRESULT(WINAPI*)(LPVOID);
    const auto initialize = Ole<Initialize>("OleInitialize");
    return initialize != nullptr && SUCCEEDED(initialize(nullptr));
  }();
  return started;
}

FileDropRegistration::FileDropRegistration(WindowHandle window, FileDropHandler& handler) : window_(window) {
  using Register = HRESULT(WINAPI*)(HWND, IDropTarget*);
  const auto registerTarget = Ole<Register>("RegisterDragDrop");
  if (!StartOle() || registerTarget == nullptr) return;
  // On success the target is kept until the destructor; on failure its one reference is dropped,
  // which deletes it.
  auto* target = new FileDropTarget(handler);
  if (SUCCEEDED(registerTarget(window, target))) {
    target_ = target;
  } else {
    target->Release();
  }
}

FileDropRegistration::~FileDropRegistration() {
  // Nothing was registered when OLE could not be started or RegisterDragDrop failed.
  if (target_ == nullptr) return;
  using Revoke = HRESULT(WINAPI*)(HWND);
  if (const auto revoke = Ole<Revoke>("RevokeDragDrop")) revoke(window_);
  // Revoking drops OLE's reference first; this Release drops the registration's own, and the
  // target is deleted once nothing else holds it.
  static_cast<FileDropTarget*>(target_)->Release();
}
