// What the Windows copy carries besides the contents, and what it does when
// the file system fails it late: named data streams (the mark of the web
// among them) and a close that reports a lost write. Wine keeps no named
// streams, so a stand-in for the stream calls keeps them per file, by the
// file's identity, which a rename does not change.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/win32/api/copy_file_api.h"
#include "rules/copy_rules.h"
#include "tests/support/windows_name_cases.h"
#include "tests/win32/win32_files.h"

using namespace win32_test;

namespace {

const std::wstring kZone = L":Zone.Identifier:$DATA";
const std::wstring kNotes = L":notes:$DATA";
const std::string kZoneContents = "[ZoneTransfer]\r\nZoneId=3\r\nHostUrl=https://example.com/invoice.txt\r\n";

using Streams = std::map<std::wstring, std::string>;

std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

// A file system with named streams, as far as the copy's stream calls see:
// each file's streams are kept under its identity.
class StreamsByFile : public win32_copy::FileCalls {
 public:
  struct Write {
    std::wstring into;  // the file's name when the stream was written
    std::wstring path;  // the whole path the system was given for the stream
    std::wstring stream;
  };

  void Give(const std::wstring& path, const Streams& streams) { kept_[*FileId(path)] = streams; }
  Streams Of(const std::wstring& path) {
    const std::optional<std::uint64_t> id = FileId(path);
    return id && kept_.count(*id) ? kept_[*id] : Streams{};
  }
  // The stream whose copy fails, with this error.
  void FailOn(const std::wstring& stream, DWORD error) {
    failing_ = stream;
    error_ = error;
  }
  std::vector<Write> writes;

  std::uint32_t StreamsToCarry(const std::wstring& path, void*, std::vector<std::wstring>& names) override {
    for (const auto& [name, contents] : Of(path)) names.push_back(name);
    return ERROR_SUCCESS;
  }
  std::uint32_t CopyStream(const std::wstring& from, const std::wstring& to, const std::wstring& stream) override {
    writes.push_back({NameOf(to), to + stream, stream});
    if (stream == failing_) return error_;
    const std::optional<std::uint64_t> into = FileId(to);
    if (!into) return ERROR_FILE_NOT_FOUND;
    kept_[*into][stream] = Of(from).at(stream);
    return ERROR_SUCCESS;
  }

 private:
  std::map<std::uint64_t, Streams> kept_;
  std::wstring failing_;
  DWORD error_ = ERROR_SUCCESS;
};

class CopyStreams : public ::testing::Test {
 protected:
  CopyStreams() { win32_copy::SetFileCalls(&streams_); }
  ~CopyStreams() override {
    win32_copy::SetFileCalls(nullptr);
    win32_copy::SetBeforePublishHook(nullptr);
  }

  // A downloaded file: its contents, the mark of the web and one more stream.
  std::wstring Downloaded() {
    const std::wstring source = dir_ / L"invoice.txt";
    EXPECT_TRUE(WriteBytes(source, "pay now"));
    streams_.Give(source, {{kZone, kZoneContents}, {kNotes, "second stream"}});
    return source;
  }
  long Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) {
    return static_cast<long>(win32_copy::CopyFileWide(from, to, failIfExists, nullptr));
  }

  Folder dir_;
  StreamsByFile streams_;
};

struct Mode {
  const char* name;
  bool replace;
};
void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

class CopyStreamsInEitherMode : public CopyStreams, public ::testing::WithParamInterface<Mode> {
 protected:
  // The destination before the copy: none, or an old file with streams of
  // its own, which must not survive on the new one.
  std::wstring Destination() {
    const std::wstring destination = dir_ / L"invoice.exe";
    if (GetParam().replace) {
      EXPECT_TRUE(WriteBytes(destination, "old"));
      streams_.Give(destination, {{kZone, "[ZoneTransfer]\r\nZoneId=0\r\n"}, {L":old:$DATA", "the old file's"}});
    }
    return destination;
  }
};

TEST_P(CopyStreamsInEitherMode, EveryStreamIsInTheTemporaryFileBeforeItIsPutInPlace) {
  const std::wstring source = Downloaded();
  const std::wstring destination = Destination();
  const FileState before = StateOf(destination);
  bool published = false;
  win32_copy::SetBeforePublishHook([&](const std::wstring&) {
    published = true;
    ASSERT_EQ(streams_.writes.size(), 2u);
    for (const StreamsByFile::Write& write : streams_.writes) {
      EXPECT_TRUE(copy_rules::IsTempName<wchar_t>(write.into)) << Narrow(write.into);
    }
    EXPECT_EQ(StateOf(destination), before);
  });
  ASSERT_EQ(Copy(source, destination, !GetParam().replace), ERROR_SUCCESS);
  EXPECT_TRUE(published);
  EXPECT_EQ(ReadBytes(destination), "pay now");
  EXPECT_EQ(streams_.Of(destination), (Streams{{kZone, kZoneContents}, {kNotes, "second stream"}}));
  EXPECT_EQ(TempNames(dir_.path()), std::vector<std::wstring>{});
}

// As the platform's copy: one stream that cannot be written fails the
// whole copy, and nothing appears under the destination's name.
TEST_P(CopyStreamsInEitherMode, AStreamThatFailsFailsTheCopyAndLeavesTheDestinationAsItWas) {
  const std::wstring source = Downloaded();
  const std::wstring destination = Destination();
  const FileState before = StateOf(destination);
  streams_.FailOn(kZone, ERROR_DISK_FULL);
  bool published = false;
  win32_copy::SetBeforePublishHook([&](const std::wstring&) { published = true; });
  EXPECT_EQ(Copy(source, destination, !GetParam().replace), ERROR_DISK_FULL);
  EXPECT_FALSE(published);
  EXPECT_EQ(StateOf(destination), before);
  EXPECT_EQ(TempNames(dir_.path()), std::vector<std::wstring>{});
}

// A source without streams replacing a file that had some: the new file
// has none, never the old one's.
TEST_P(CopyStreamsInEitherMode, TheNewFileHasTheSourcesStreamsOnly) {
  const std::wstring source = dir_ / L"plain.txt";
  ASSERT_TRUE(WriteBytes(source, "made here"));
  const std::wstring destination = Destination();
  ASSERT_EQ(Copy(source, destination, !GetParam().replace), ERROR_SUCCESS);
  EXPECT_EQ(ReadBytes(destination), "made here");
  EXPECT_EQ(streams_.Of(destination), Streams{});
  EXPECT_TRUE(streams_.writes.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, CopyStreamsInEitherMode,
                         ::testing::Values(Mode{"new_name", false}, Mode{"replacing", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Any destination the platform's copy takes, this copy takes too, however
// close to MAX_PATH: its temporary file's name is longer than the
// destination's own, and a stream's name comes after that. Wine takes longer
// paths than Windows does, so what counts is that every path the system is
// given fits MAX_PATH or is in the "\\?\" form that lifts the limit.
TEST_F(CopyStreams, DestinationsUpToTheLongestPathThePlatformTakesAreCopiedWithTheirStreams) {
  const std::wstring source = Downloaded();
  for (const std::size_t room : {std::size_t{1}, std::size_t{5}, std::size_t{19}, std::size_t{30}}) {
    SCOPED_TRACE(room);
    // A folder that leaves room characters for the name below MAX_PATH.
    const std::wstring folder =
        dir_ / std::wstring(MAX_PATH - 1 - room - dir_.path().size() - 1, L'f') + L"\\";
    const std::wstring whole = L"\\\\?\\" + folder;
    ASSERT_TRUE(CreateDirectoryW(whole.c_str(), nullptr));
    const std::wstring reference = folder + std::wstring(room, L'r');
    const std::wstring destination = folder + std::wstring(room, L'd');
    ASSERT_EQ(destination.size(), std::size_t{MAX_PATH - 1});
    ASSERT_TRUE(CopyFileW(source.c_str(), reference.c_str(), TRUE)) << "the platform refuses it";
    streams_.writes.clear();
    EXPECT_EQ(Copy(source, destination, true), ERROR_SUCCESS);
    EXPECT_EQ(Copy(source, destination, false), ERROR_SUCCESS);
    EXPECT_EQ(ReadBytes(destination), "pay now");
    EXPECT_EQ(streams_.Of(destination), (Streams{{kZone, kZoneContents}, {kNotes, "second stream"}}));
    EXPECT_EQ(streams_.writes.size(), 4u);
    for (const StreamsByFile::Write& write : streams_.writes) {
      EXPECT_TRUE(write.path.size() < MAX_PATH || write.path.rfind(L"\\\\?\\", 0) == 0)
          << "Windows refuses " << Narrow(write.path);
    }
    EXPECT_EQ(TempNames(whole), std::vector<std::wstring>{});
    for (const std::wstring& file : {reference, destination}) DeleteFileW((L"\\\\?\\" + file).c_str());
    RemoveDirectoryW(whole.c_str());
  }
}

// The file a handle is open on, as FileId gives it for a path (the same
// formula).
std::uint64_t IdOf(void* handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  GetFileInformationByHandle(static_cast<HANDLE>(handle), &info);
  return (std::uint64_t{info.dwVolumeSerialNumber} << 40) ^ (std::uint64_t{info.nFileIndexHigh} << 32) ^
         info.nFileIndexLow;
}

// Extended attributes kept per file, as Wine keeps none.
class ExtendedAttributesByFile : public win32_copy::FileCalls {
 public:
  std::map<std::uint64_t, std::string> kept;
  std::vector<std::uint64_t> writtenInto;
  DWORD failWith = ERROR_SUCCESS;

  std::uint32_t CopyExtendedAttributes(void* from, void* to) override {
    writtenInto.push_back(IdOf(to));
    if (failWith != ERROR_SUCCESS) return failWith;
    if (kept.count(IdOf(from))) kept[IdOf(to)] = kept[IdOf(from)];
    return ERROR_SUCCESS;
  }
};

// Where the file system keeps them, the source's extended attributes go
// into the new file before it is put in place; one that cannot be written
// fails the copy, as a stream does.
TEST(CopyExtendedAttributes, GoIntoTheNewFileBeforeItIsPutInPlaceOrFailTheCopy) {
  for (const DWORD failure : {DWORD{ERROR_SUCCESS}, DWORD{ERROR_EA_TABLE_FULL}}) {
    for (const bool replace : {false, true}) {
      SCOPED_TRACE(std::to_string(failure) + (replace ? " replacing" : " new name"));
      Folder dir;
      const std::wstring source = dir / L"source";
      const std::wstring destination = dir / L"destination";
      ASSERT_TRUE(WriteBytes(source, "contents"));
      if (replace) {
        ASSERT_TRUE(WriteBytes(destination, "old"));
      }
      const FileState before = StateOf(destination);
      ExtendedAttributesByFile attributes;
      attributes.failWith = failure;
      attributes.kept[*FileId(source)] = "$KERNEL.PURGE.ESBCACHE";
      std::size_t writtenAtPublish = 0;
      win32_copy::SetFileCalls(&attributes);
      win32_copy::SetBeforePublishHook([&](const std::wstring&) { writtenAtPublish = attributes.writtenInto.size(); });
      const long result = static_cast<long>(win32_copy::CopyFileWide(source, destination, !replace, nullptr));
      win32_copy::SetBeforePublishHook(nullptr);
      win32_copy::SetFileCalls(nullptr);

      ASSERT_EQ(attributes.writtenInto.size(), 1u);
      if (failure != ERROR_SUCCESS) {
        EXPECT_EQ(result, static_cast<long>(failure));
        EXPECT_EQ(StateOf(destination), before);
      } else {
        ASSERT_EQ(result, ERROR_SUCCESS);
        EXPECT_EQ(writtenAtPublish, 1u);
        EXPECT_EQ(std::optional<std::uint64_t>(attributes.writtenInto[0]), FileId(destination))
            << "written into another file than the one put in place";
        EXPECT_EQ(attributes.kept[*FileId(destination)], "$KERNEL.PURGE.ESBCACHE");
      }
      EXPECT_EQ(TempNames(dir.path()), std::vector<std::wstring>{});
    }
  }
}

// A close that reports a lost write after the new file got its name: the
// file goes again, also when it carries the source's read-only attribute.
class FailingClose : public win32_copy::FileCalls {
 public:
  std::uint32_t CloseFile(void* handle) override {
    FileCalls::CloseFile(handle);
    return ERROR_NETNAME_DELETED;
  }
};

TEST(CopyLateFailure, ANewFileWhoseCloseFailsIsRemovedWhateverItsAttributes) {
  for (const DWORD attributes : {DWORD{FILE_ATTRIBUTE_NORMAL}, DWORD{FILE_ATTRIBUTE_READONLY},
                                 DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}}) {
    SCOPED_TRACE(attributes);
    Folder dir;
    const std::wstring source = dir / L"source";
    ASSERT_TRUE(WriteBytes(source, "contents"));
    ASSERT_TRUE(SetFileAttributesW(source.c_str(), attributes));
    FailingClose failing;
    win32_copy::SetFileCalls(&failing);
    const long result = static_cast<long>(win32_copy::CopyFileWide(source, dir / L"destination", true, nullptr));
    win32_copy::SetFileCalls(nullptr);
    EXPECT_EQ(result, ERROR_NETNAME_DELETED);
    EXPECT_FALSE(Exists(dir / L"destination"));
    EXPECT_EQ(TempNames(dir.path()), std::vector<std::wstring>{});
  }
}

std::wstring Wide(const char* utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length) - 1);
  return wide;
}

// Every entry of the Windows name rules, as the copy applies them.
TEST(CopyNameRules, EveryWindowsNameRule) {
  for (const auto& row : windows_name_cases::kCases) {
    EXPECT_EQ(win32_copy::CheckFileName(Wide(row.name)) == ERROR_SUCCESS, row.writable) << row.name;
  }
}

}  // namespace
