// The names a drag's CF_HDROP block carries. The block comes from another
// program: whatever it holds, the names are read within it, or none are.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/api/drop_target_api.h"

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

}  // namespace
