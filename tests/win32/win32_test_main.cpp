// The tests see the code page the program would: the system's, read at
// start as the program's own start-up reads it.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/win32/api/text_api.h"
#include "platform/win32/code_page_win32.h"

int main(int argc, char** argv) {
  SetActiveCodePage(CodePageFromSystem(SystemCodePage()));
  std::printf("active code page %u\n", SystemCodePage());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
