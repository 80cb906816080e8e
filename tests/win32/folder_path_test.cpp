// The path of the folder the user confirms in the folder chooser, read from
// the shell's item identifier list as the chooser hands it over: the same
// as the shell's own answer where that is whole, the whole path where the
// shell cuts it (Wine 8 does at 259 units, and reports success), and none
// for a place outside the file system or a folder that is gone.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/api/common_dialogs_api.h"
#include "tests/win32/win32_files.h"

using namespace win32_test;

namespace {

// An item identifier list, freed when it goes.
class Item {
 public:
  explicit Item(PIDLIST_ABSOLUTE ids = nullptr) : ids_(ids) {}
  ~Item() { CoTaskMemFree(ids_); }
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;
  PIDLIST_ABSOLUTE get() const { return ids_; }
  PIDLIST_ABSOLUTE* out() { return &ids_; }

 private:
  PIDLIST_ABSOLUTE ids_;
};

class ChosenFolderPath : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }

  // The shell's own answer, for a folder whose path fits MAX_PATH.
  static std::wstring ShellAnswer(PCIDLIST_ABSOLUTE ids) {
    wchar_t path[MAX_PATH] = L"";
    return SHGetPathFromIDListW(ids, path) ? path : L"";
  }

  // The item of the folder named name in the folder parent, as the
  // chooser's tree gets it: by listing the parent, which the shell does
  // while the parent's path fits MAX_PATH, whatever the child's.
  static PIDLIST_ABSOLUTE ChildItem(PCIDLIST_ABSOLUTE parent, const std::wstring& name) {
    IShellFolder* desktop = nullptr;
    IShellFolder* folder = nullptr;
    IEnumIDList* children = nullptr;
    PIDLIST_ABSOLUTE found = nullptr;
    if (SUCCEEDED(SHGetDesktopFolder(&desktop)) &&
        SUCCEEDED(desktop->BindToObject(parent, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))) &&
        folder->EnumObjects(nullptr, SHCONTF_FOLDERS, &children) == S_OK) {
      PITEMID_CHILD child = nullptr;
      while (found == nullptr && children->Next(1, &child, nullptr) == S_OK) {
        PIDLIST_ABSOLUTE whole = ILCombine(parent, child);
        PWSTR shown = nullptr;
        if (SUCCEEDED(SHGetNameFromIDList(whole, SIGDN_PARENTRELATIVEPARSING, &shown)) && name == shown) {
          found = whole;
        } else {
          CoTaskMemFree(whole);
        }
        CoTaskMemFree(shown);
        CoTaskMemFree(child);
      }
    }
    for (IUnknown* object : {static_cast<IUnknown*>(children), static_cast<IUnknown*>(folder),
                             static_cast<IUnknown*>(desktop)}) {
      if (object != nullptr) object->Release();
    }
    return found;
  }

  win32_test::Folder dir;
};

TEST_F(ChosenFolderPath, IsTheShellsAnswerWhereThatIsWhole) {
  const std::wstring japanese = dir / L"\u51FA\u529B\u5148";  // 出力先
  ASSERT_TRUE(MakeFolder(japanese));
  for (const std::wstring& folder : {std::wstring(L"C:\\"), japanese}) {
    Item item;
    ASSERT_TRUE(SUCCEEDED(SHParseDisplayName(folder.c_str(), nullptr, item.out(), 0, nullptr))) << Narrow(folder);
    EXPECT_EQ(FolderPath(item.get()), folder);
  }
  // Places named by a class id: the documents folder has a path, as the
  // shell gives it (under Wine with a trailing "\").
  Item documents;
  ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, documents.out())));
  EXPECT_FALSE(ShellAnswer(documents.get()).empty());
  EXPECT_EQ(FolderPath(documents.get()), ShellAnswer(documents.get()));
}

TEST_F(ChosenFolderPath, IsNoneForAPlaceOutsideTheFileSystem) {
  for (const int place : {CSIDL_DRIVES, CSIDL_CONTROLS, CSIDL_BITBUCKET}) {
    Item item;
    ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, place, item.out()))) << place;
    EXPECT_EQ(FolderPath(item.get()), L"") << place;
  }
}

// A folder 500 units deep, below one of 250: the deepest the chooser's
// tree shows under Wine. Where the shell cuts its path, a folder of the
// cut path's name stands beside it; the path read is the folder's own.
TEST_F(ChosenFolderPath, IsWholeWhereTheShellCutsIt) {
  const std::wstring parent = MakeDeepFolder(dir, 250);
  ASSERT_FALSE(parent.empty());
  const std::wstring name = L"\u51FA\u529B\u5148" + std::wstring(500 - 250 - 4, L'y');
  const std::wstring deep = parent + L"\\" + name;
  ASSERT_TRUE(MakeFolder(L"\\\\?\\" + deep));
  ASSERT_TRUE(MakeFolder(deep.substr(0, MAX_PATH - 1)));

  Item parentItem;
  ASSERT_TRUE(SUCCEEDED(SHParseDisplayName(parent.c_str(), nullptr, parentItem.out(), 0, nullptr)));
  Item item(ChildItem(parentItem.get(), name));
  ASSERT_NE(item.get(), nullptr) << "the shell does not list the deep folder";
  EXPECT_EQ(FolderPath(item.get()), deep);

  // Gone since the chooser showed it: no path to copy into.
  ASSERT_TRUE(RemoveDirectoryW((L"\\\\?\\" + deep).c_str())) << GetLastError();
  EXPECT_EQ(FolderPath(item.get()), L"");
}

}  // namespace
