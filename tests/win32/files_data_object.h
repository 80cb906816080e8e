// The files of a drag as Explorer hands them over, for tests that play the
// drag's source: a data object with one CF_HDROP block.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

// A data object that offers one format, CF_HDROP in global memory, holding the file names it was
// built with; it owns its block and hands out copies of it.
class FilesData final : public IDataObject {
 public:
  // Builds the block a CF_HDROP receiver expects: a DROPFILES header, then each name followed by a
  // null, then one more null to end the list. For files "a" and "bc" the names are "a\0bc\0\0",
  // six wide characters, so bytes_ is sizeof(DROPFILES) plus 12.
  explicit FilesData(const std::vector<std::wstring>& files) {
    std::wstring names;
    for (const std::wstring& file : files) names += file + L'\0';
    names += L'\0';
    bytes_ = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    block_.resize(bytes_);
    DROPFILES header{};
    // pFiles is the names' offset from the start of the block, and they follow the header
    // directly.
    header.pFiles = sizeof(DROPFILES);
    // The names are written as UTF-16, so the receiver must read them wide.
    header.fWide = TRUE;
    std::memcpy(block_.data(), &header, sizeof header);
    std::memcpy(block_.data() + sizeof header, names.data(), names.size() * sizeof(wchar_t));
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // Release never deletes: the count only goes up and down, so the object must outlive every user
  // it is handed to.
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }  // lives on the stack
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    // Each call hands out a fresh copy and keeps block_ as it is; with pUnkForRelease null, the
    // receiver frees the copy.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, bytes_);
    if (copy == nullptr) return E_OUTOFMEMORY;
    std::memcpy(GlobalLock(copy), block_.data(), bytes_);
    GlobalUnlock(copy);
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    // Only the format and the medium are checked; aspect, index and target device are not looked
    // at.
    return format && format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    // The one format listed, in step with what QueryGetData accepts.
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return SHCreateStdEnumFmtEtc(1, &format, formats);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  ULONG references_ = 1;
  std::vector<char> block_;
  SIZE_T bytes_ = 0;
};
