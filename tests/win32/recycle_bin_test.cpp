// The old file of a replacement goes to the Recycle Bin. Wine keeps its
// Recycle Bin in the freedesktop.org trash of the home it sees
// ($XDG_DATA_HOME/Trash), which is read here as any trash client reads it:
// an entry in files/ and its info file in info/ naming the original path.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/api/copy_file_api.h"
#include "platform/win32/api/recycle_bin_api.h"
#include "tests/win32/win32_files.h"

using namespace win32_test;

namespace {

class RecycleBin : public ::testing::Test {
 protected:
  void SetUp() override {
    if (WineTrash().empty()) GTEST_SKIP() << "the Recycle Bin is read through the trash Wine writes";
  }
  Folder dir;
};

TEST_F(RecycleBin, ReplacedFileGoesToTheRecycleBinAndTheNewOneIsInPlace) {
  for (const std::wstring name : {L"destination.txt", L"\u5831\u544a (1).txt"}) {
    SCOPED_TRACE(Narrow(name));
    Folder folder;
    ASSERT_TRUE(WritePattern(folder / name, 70000, 1));
    ASSERT_TRUE(WritePattern(folder / L"source.bin", 90000, 2));
    const auto oldSum = Checksum(folder / name);
    ASSERT_EQ(win32_copy::CopyFileWide(folder / L"source.bin", folder / name, false, nullptr), 0u);
    EXPECT_EQ(Checksum(folder / name), Checksum(folder / L"source.bin"));
    EXPECT_EQ(RecycledFrom(folder).sums, std::vector<std::uint64_t>{*oldSum});
    // Nothing else is left beside it: no second name, no temporary file.
    std::vector<std::wstring> expected{name, L"source.bin"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(folder.path()), expected);
  }
}

TEST_F(RecycleBin, TwoReplacementsOfOneNameKeepBothOldVersions) {
  ASSERT_TRUE(WritePattern(dir / L"a.txt", 3000, 3));
  ASSERT_TRUE(WritePattern(dir / L"first.bin", 4000, 4));
  ASSERT_TRUE(WritePattern(dir / L"second.bin", 5000, 5));
  std::vector<std::uint64_t> expected{*Checksum(dir / L"a.txt"), *Checksum(dir / L"first.bin")};
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(win32_copy::CopyFileWide(dir / L"first.bin", dir / L"a.txt", false, nullptr), 0u);
  ASSERT_EQ(win32_copy::CopyFileWide(dir / L"second.bin", dir / L"a.txt", false, nullptr), 0u);
  EXPECT_EQ(Checksum(dir / L"a.txt"), Checksum(dir / L"second.bin"));
  const Recycled recycled = RecycledFrom(dir);
  EXPECT_EQ(recycled.sums, expected);
  ASSERT_EQ(recycled.names.size(), 2u);
  EXPECT_NE(recycled.names[0], recycled.names[1]);
  EXPECT_EQ(recycled.withoutInfo, 0);
}

// A file replaced deep in folders goes to the Recycle Bin too, with its
// whole place, as far as the shell takes the path. Under Wine this is
// SHFileOperationW's work: Wine 8's IFileOperation answers E_NOTIMPL, and
// its older call, unlike Windows', takes paths past MAX_PATH, up to about
// twice that; past about 560 units it ends the program. Deeper, the file
// is replaced in one step, as on a drive without a Recycle Bin.
TEST_F(RecycleBin, AReplacedFileDeepInFoldersGoesToTheBinWithItsWholePlace) {
  for (const std::size_t depth : {std::size_t{300}, std::size_t{500}, std::size_t{1000}}) {
    SCOPED_TRACE(depth);
    const bool shellTakesIt = depth < 2 * MAX_PATH;
    Folder folder;
    const std::wstring deep = MakeDeepFolder(folder, depth);
    ASSERT_FALSE(deep.empty());
    const std::wstring name = L"\u5831\u544a.txt";  // 報告
    const std::wstring destination = deep + L"\\" + name;
    ASSERT_TRUE(WritePattern(destination, 5000, 8));
    ASSERT_TRUE(WritePattern(folder / L"source.bin", 6000, 9));
    const auto oldSum = Checksum(destination);
    ASSERT_EQ(win32_copy::CopyFileWide(folder / L"source.bin", destination, false, nullptr), 0u);
    EXPECT_EQ(Checksum(destination), Checksum(folder / L"source.bin"));
    EXPECT_EQ(Names(deep + L"\\"), std::vector<std::wstring>{name});
    if (!shellTakesIt) {
      EXPECT_TRUE(RecycledFrom(folder).sums.empty());
      continue;
    }
    EXPECT_EQ(RecycledFrom(folder).sums, std::vector<std::uint64_t>{*oldSum});
    std::wstring place = folder.path().substr(0, folder.path().size() - 1);
    place = place.substr(place.find_last_of(L'\\') + 1) + destination.substr(folder.path().size() - 1);
    std::replace(place.begin(), place.end(), L'\\', L'/');
    EXPECT_EQ(RecycledPlaces(folder), std::vector<std::string>{Narrow(place)});
  }
}

// Where the Recycle Bin is not used, the one-step replacement of before,
// and nothing in the Recycle Bin: a name with no room for the second name,
// and a drive that is not a fixed local one, where the shell would delete
// the old file for good. Wine calls every drive fixed, so the kind of drive
// comes through the copy's seam here.
TEST_F(RecycleBin, WhereTheBinIsNotUsedTheFileIsReplacedInOneStep) {
  struct Case {
    const char* name;
    std::wstring file;
    std::optional<UINT> driveType;  // none: as the system says
  };
  const Case cases[] = {
      {"name_with_no_room_for_the_second_name", std::wstring(250, L'x') + L".txt", std::nullopt},
      {"network_drive", L"doc.txt", DRIVE_REMOTE},
      {"removable_disk", L"doc.txt", DRIVE_REMOVABLE},
      {"optical_disc", L"doc.txt", DRIVE_CDROM},
      {"drive_of_unknown_kind", L"doc.txt", DRIVE_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    if (c.driveType) {
      win32_recycle::SetDriveTypeHook([&](const std::wstring&) { return *c.driveType; });
    }
    ASSERT_TRUE(WriteBytes(folder / c.file, "old"));
    ASSERT_TRUE(WriteBytes(folder / L"source.bin", "new"));
    const DWORD error = win32_copy::CopyFileWide(folder / L"source.bin", folder / c.file, false, nullptr);
    win32_recycle::SetDriveTypeHook(nullptr);
    ASSERT_EQ(error, 0u);
    EXPECT_EQ(ReadBytes(folder / c.file), std::optional<std::string>("new"));
    EXPECT_TRUE(RecycledFrom(folder).sums.empty()) << "the old file was sent to the Recycle Bin";
  }
}

std::wstring ChildProgram() {
  wchar_t self[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"win32_copy_child.exe";
}

// The process ends in the moment the destination's name is empty: the old
// file is in the Recycle Bin, the new one whole under its second name
// beside the destination, and the sweep of leftovers takes neither it nor
// its temporary name.
TEST_F(RecycleBin, KilledWhileTheNameIsEmptyLeavesTheNewFileWholeBesideIt) {
  ASSERT_TRUE(WritePattern(dir / L"doc.txt", 6000, 6));
  ASSERT_TRUE(WritePattern(dir / L"source.bin", 7000, 7));
  const auto oldSum = Checksum(dir / L"doc.txt");
  const auto newSum = Checksum(dir / L"source.bin");
  std::wstring command = L"\"" + ChildProgram() + L"\" \"" + (dir / L"source.bin") + L"\" \"" + (dir / L"doc.txt") +
                         L"\" die-in-the-bin-moment";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
  ASSERT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  ASSERT_EQ(code, 99u) << "the child did not end in the moment";

  const std::wstring secondName = dir / (std::wstring(L"doc.txt") + win32_recycle::kSecondNameSuffix);
  EXPECT_FALSE(Exists(dir / L"doc.txt"));
  EXPECT_EQ(RecycledFrom(dir).sums, std::vector<std::uint64_t>{*oldSum});
  EXPECT_EQ(Checksum(secondName), newSum);
  const std::vector<std::wstring> temps = TempNames(dir.path());
  ASSERT_EQ(temps.size(), 1u);
  win32_copy::SweepLeftovers(dir.path());
  EXPECT_EQ(Checksum(secondName), newSum);
  EXPECT_EQ(TempNames(dir.path()), temps);
}

}  // namespace
