// Loads each library named on its command line by its bare name, as a
// careless program would: the folder it lies in is searched first. The
// planted-library test runs it to show that its planted libraries do get
// loaded when asked for so. Exit status: how many could not be loaded.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  int missing = 0;
  for (int i = 1; i < argc; ++i) {
    if (LoadLibraryW(argv[i]) == nullptr) ++missing;
  }
  return missing;
}
