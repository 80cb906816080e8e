// The names a drag's CF_HDROP block carries. The block comes from another
// program: whatever it holds, the names are read within it, or none are.
// And what the drop target answers a drag's source.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/api/drop_target_api.h"
#include "tests/win32/files_data_object.h"

namespace {

using namespace std::string_literals;

// DROPFILES as the system lays it out: the offset of the names, a drop
// point, whether it was on a window's frame, whether names are UTF-16.
struct Header {
  std::uint32_t pFiles;
  std::int32_t x;
  std::int32_t y;
  std::int32_t fNC;
  std::int32_t fWide;
};

std::vector<char> Block(const std::u16string& names, bool wide = true, std::uint32_t offset = sizeof(Header)) {
  std::vector<char> block(sizeof(Header));
  const Header header{offset, 0, 0, 0, wide ? 1 : 0};
  std::memcpy(block.data(), &header, sizeof header);
  if (wide) {
    const char* bytes = reinterpret_cast<const char*>(names.data());
    block.insert(block.end(), bytes, bytes + names.size() * sizeof(char16_t));
  } else {
    for (char16_t c : names) block.push_back(static_cast<char>(c));
  }
  return block;
}

TEST(DroppedFileNames, AreReadWithinTheBlockOrNotAtAll) {
  struct Row {
    const char* label;
    std::vector<char> block;
    std::vector<std::wstring> names;
  };
  std::vector<char> cut = Block(u"C:\\a.txt\0C:\\b.txt\0\0"s);
  cut.resize(cut.size() - 10);  // into the second name
  std::vector<char> odd = Block(u"C:\\a.txt"s);
  odd.push_back('x');  // half a UTF-16 unit, no end
  const std::vector<Row> rows = {
      {"two files, in order", Block(u"C:\\b.txt\0C:\\\u8868.txt\0\0"s), {L"C:\\b.txt", L"C:\\\u8868.txt"}},
      {"no files", Block(u"\0\0"s), {}},
      {"ANSI names", Block(u"C:\\a.txt\0C:\\b.txt\0\0"s, false), {L"C:\\a.txt", L"C:\\b.txt"}},
      {"a name cut off by the block's end", cut, {}},
      {"a name without its end", odd, {}},
      {"an ANSI name without its end", Block(u"C:\\a.txt"s, false), {}},
      {"names said to start past the block", Block(u"C:\\a.txt\0\0"s, true, 4096), {}},
      {"names said to start inside the header", Block(u"C:\\a.txt\0\0"s, true, 4), {}},
      {"a block shorter than its header", std::vector<char>(10, '\0'), {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(DroppedFileNames(row.block.data(), row.block.size()), row.names);
  }
}

// Would take any files, at any moment.
class TakesAll final : public FileDropHandler {
 public:
  bool CanTake(const std::vector<std::wstring>&) override { return true; }
  bool TakesDropsNow() override { return true; }
  void Take(std::vector<std::wstring> files) override { taken = std::move(files); }
  std::vector<std::wstring> taken;
};

// The files are copied from, so the source must offer a copy: one that lets
// them go only as a move deletes them once they are dropped. OLE's own drag
// loop masks the target's answer with what the source offers, so under
// Wine a drag from another program cannot show this; the test speaks to the
// target itself, as a source with a loop of its own would.
TEST(FileDropTarget, TakesFilesOnlyWhenTheSourceOffersACopy) {
  struct Row {
    const char* label;
    DWORD offered;
    DWORD answer;
  };
  const Row rows[] = {
      {"copy, move or link", DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_COPY},
      {"only a move", DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {"only a link", DROPEFFECT_LINK, DROPEFFECT_NONE},
      {"a move or a link", DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_NONE},
  };
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  {
    TakesAll handler;
    const FileDropRegistration registration(window, handler);
    ASSERT_NE(registration.Target(), nullptr);
    auto* target = static_cast<IDropTarget*>(registration.Target());
    FilesData data({L"C:\\a.txt"});
    for (const Row& row : rows) {
      SCOPED_TRACE(row.label);
      handler.taken.clear();
      DWORD effect = row.offered;
      EXPECT_EQ(target->DragEnter(&data, MK_LBUTTON, POINTL{}, &effect), S_OK);
      EXPECT_EQ(effect, row.answer) << "as the drag entered";
      effect = row.offered;
      EXPECT_EQ(target->DragOver(MK_LBUTTON, POINTL{}, &effect), S_OK);
      EXPECT_EQ(effect, row.answer) << "as the drag moved";
      effect = row.offered;
      EXPECT_EQ(target->Drop(&data, 0, POINTL{}, &effect), S_OK);
      EXPECT_EQ(effect, row.answer) << "at the drop";
      EXPECT_EQ(handler.taken.empty(), row.answer == DROPEFFECT_NONE) << "whether the files were taken";
    }
  }
  DestroyWindow(window);
  OleUninitialize();
}

}  // namespace
