// Loaded into the program under test (LD_PRELOAD) to make its copies as slow
// as a slow disk makes them: every copy_file_range call first waits 150 ms
// for each MiB it asks to move. Nothing else changes.
#include <dlfcn.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>

extern "C" ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t length,
                                   unsigned flags) {
  using Real = ssize_t (*)(int, off_t*, int, off_t*, size_t, unsigned);
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "copy_file_range"));
  const std::uint64_t nanoseconds = static_cast<std::uint64_t>(length) * 150'000'000 / (1 << 20);
  timespec wait{static_cast<time_t>(nanoseconds / 1'000'000'000), static_cast<long>(nanoseconds % 1'000'000'000)};
  while (nanosleep(&wait, &wait) != 0) {
  }
  return real(in, inOffset, out, outOffset, length, flags);
}
