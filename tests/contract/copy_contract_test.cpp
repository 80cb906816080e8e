// The contract of the CopyFile service (framework/services.h), written once
// and run against each system's copy: natively against the POSIX copy, with
// each kind of temporary file it uses, and under Wine against the Windows
// copy. Real files in a fresh folder per case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "framework/services.h"
#include "tests/contract/copy_contract.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

const std::string kNew = "new contents";

void Write(const fs::path& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

void SetReadOnly(const fs::path& path, bool readOnly) {
  constexpr fs::perms kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(path, readOnly ? kWrite : fs::perms::owner_write,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

// What is at a path: "none", "folder[names]", or "file:contents" with its
// read-only mark; enough to tell that a failed copy left an entry as it was.
std::string Describe(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status)) return "none";
  if (fs::is_directory(status)) {
    std::string names = "folder[";
    for (const auto& entry : fs::directory_iterator(path)) names += entry.path().filename().string() + ";";
    return names + "]";
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  const bool readOnly = (status.permissions() & fs::perms::owner_write) == fs::perms::none;
  return (readOnly ? "read-only file:" : "file:") + contents.str();
}

// The copy's temporary files: ".tolvane-" names, whatever comes after.
std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".tolvane-", 0) == 0) names.push_back(name);
  }
  return names;
}

// A fresh folder, removed with everything in it, read-only files too.
class Folder {
 public:
  // A name of its own, never another test process's: they run side by side.
  Folder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = fs::temp_directory_path() / ("tolvane-contract-" + std::to_string(random()) + std::to_string(random()));
      if (fs::create_directory(path_)) return;
    }
    throw std::runtime_error("no fresh folder in " + fs::temp_directory_path().string());
  }
  ~Folder() {
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(path_, error)) {
      if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, error);
    }
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

class Answering : public CopyProgress {
 public:
  explicit Answering(bool goOn) : goOn_(goOn) {}
  bool OnProgress(std::uint64_t, std::uint64_t) override { return goOn_; }

 private:
  bool goOn_;
};

using Step = std::function<void(const fs::path& folder, const fs::path& destination)>;

struct ContractCase {
  const char* name;
  Step before;        // what is there before the copy; may be empty
  Step late;          // done just before the copy publishes; may be empty
  DWORD failing;      // the result with failIfExists
  DWORD replacing;    // the result without it
  std::string source = "source";
  std::string destination = "destination";
  bool cancel = false;
};

void PrintTo(const ContractCase& c, std::ostream* out) { *out << c.name; }

void AFile(const fs::path&, const fs::path& d) { Write(d, "old, and longer than the new"); }
void AFolder(const fs::path&, const fs::path& d) {
  fs::create_directory(d);
  Write(d / "inside", "inside");
}
void MadeReadOnly(const fs::path&, const fs::path& d) { SetReadOnly(d, true); }

std::vector<ContractCase> Cases() {
  return {
      {"new_name", nullptr, nullptr, ERROR_SUCCESS, ERROR_SUCCESS},
      {"existing_file", AFile, nullptr, ERROR_FILE_EXISTS, ERROR_SUCCESS},
      {"empty_file", [](const fs::path&, const fs::path& d) { Write(d, ""); }, nullptr, ERROR_FILE_EXISTS,
       ERROR_SUCCESS},
      {"read_only_file",
       [](const fs::path& f, const fs::path& d) {
         AFile(f, d);
         MadeReadOnly(f, d);
       },
       nullptr, ERROR_FILE_EXISTS, ERROR_ACCESS_DENIED},
      {"folder", AFolder, nullptr, ERROR_DIRECTORY, ERROR_DIRECTORY},
      {"the_source_itself", nullptr, nullptr, ERROR_FILE_EXISTS, ERROR_SHARING_VIOLATION, "source", "source"},
      {"the_source_under_a_second_name",
       [](const fs::path& f, const fs::path& d) { fs::create_hard_link(f / "source", d); }, nullptr,
       ERROR_FILE_EXISTS, ERROR_SHARING_VIOLATION},
      {"nul_in_destination", nullptr, nullptr, ERROR_INVALID_NAME, ERROR_INVALID_NAME, "source", "out\0.evil"s},
      {"nul_in_source", nullptr, nullptr, ERROR_INVALID_NAME, ERROR_INVALID_NAME, "source\0.x"s, "destination"},
      {"missing_source", nullptr, nullptr, ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND, "missing", "destination"},
      {"missing_folder", nullptr, nullptr, ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND, "source", "missing/out"},
      // Entries that appear after every check, just before the new file is
      // put in place.
      {"late_file", nullptr, AFile, ERROR_FILE_EXISTS, ERROR_SUCCESS},
      {"late_folder", nullptr, AFolder, ERROR_FILE_EXISTS, ERROR_DIRECTORY},
      {"late_folder_in_place_of_a_file", AFile,
       [](const fs::path& f, const fs::path& d) {
         fs::remove(d);
         AFolder(f, d);
       },
       ERROR_FILE_EXISTS, ERROR_DIRECTORY},
      {"made_read_only_late", AFile, MadeReadOnly, ERROR_FILE_EXISTS, ERROR_ACCESS_DENIED},
      {"cancelled", AFile, nullptr, ERROR_FILE_EXISTS, ERROR_REQUEST_ABORTED, "source", "destination", true},
      {"cancelled_new_name", nullptr, nullptr, ERROR_REQUEST_ABORTED, ERROR_REQUEST_ABORTED, "source",
       "destination", true},
  };
}

class CopyContract : public ::testing::TestWithParam<std::tuple<std::string, ContractCase>> {
 protected:
  void SetUp() override { copy_contract::UseTemporaryFileKind(std::get<0>(GetParam())); }
  void TearDown() override {
    copy_contract::SetBeforePublish(nullptr);
    copy_contract::UseTemporaryFileKind(copy_contract::TemporaryFileKinds().front());
  }
  const ContractCase& Case() const { return std::get<1>(GetParam()); }
};

// The result, and afterwards: the destination whole with the new contents,
// or as it was (as the late step left it); the source as it was; no
// temporary file in the folder.
TEST_P(CopyContract, HoldsOnThisSystem) {
  for (const bool failIfExists : {true, false}) {
    SCOPED_TRACE(failIfExists ? "failing if it exists" : "replacing");
    Folder folder;
    const fs::path& dir = folder.path();
    Write(dir / "source", kNew);
    const fs::path destination = dir / Case().destination;
    if (Case().before) Case().before(dir, destination);
    std::string expected = Describe(destination);
    copy_contract::SetBeforePublish([&] {
      if (Case().late) Case().late(dir, destination);
      expected = Describe(destination);
    });
    Answering progress(!Case().cancel);

    const DWORD result = AfxGetSystem().CopyFile(CString((dir / Case().source).string()), CString(destination.string()),
                                  failIfExists, &progress);
    copy_contract::SetBeforePublish(nullptr);
    EXPECT_EQ(result, failIfExists ? Case().failing : Case().replacing);
    if (result == ERROR_SUCCESS) {
      EXPECT_EQ(Describe(destination), "file:" + kNew);
    } else {
      EXPECT_EQ(Describe(destination), expected);
    }
    EXPECT_EQ(Describe(dir / "source"), "file:" + kNew);
    EXPECT_EQ(Temporaries(dir), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyContract,
                         ::testing::Combine(::testing::ValuesIn(copy_contract::TemporaryFileKinds()),
                                            ::testing::ValuesIn(Cases())),
                         [](const auto& info) {
                           return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
