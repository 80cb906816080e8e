/*
 * Creates the benchmark's source files and checks that a copy matches its source byte for byte.
 * WriteRandomFile streams a seeded xorshift sequence to disk one mebibyte at a time, carrying the
 * generator state across chunks so the whole file is one continuous sequence. SameContent compares
 * the two sizes first and only then reads both files in step.
 */
#include "bench/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace bench {

namespace {

// The xorshift generator behind WriteRandomFile.
void FillRandom(char* data, std::size_t size, std::uint64_t& state) {
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    std::memcpy(data + i, &state, 8);
  }
}

}  // namespace

void WriteRandomFile(const fs::path& path, long long size, std::uint64_t seed) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path.string());
  std::vector<char> chunk(1 << 20);
  // Setting the low bit keeps a zero seed from giving the all-zero state, from which the shifts
  // and xors would only ever yield zeros.
  std::uint64_t state = seed | 1;
  for (long long done = 0; done < size;) {
    // The last chunk is cut to what is left: a size of 2.5 MiB is written as 1 MiB, 1 MiB and 0.5
    // MiB.
    const std::size_t n = static_cast<std::size_t>(std::min<long long>(chunk.size(), size - done));
    FillRandom(chunk.data(), n, state);
    if (write(fd, chunk.data(), n) != static_cast<ssize_t>(n)) {
      close(fd);
      throw std::runtime_error("cannot write " + path.string());
    }
    done += static_cast<long long>(n);
  }
  close(fd);
}

bool SameContent(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  const int fa = open(a.c_str(), O_RDONLY | O_CLOEXEC);
  const int fb = open(b.c_str(), O_RDONLY | O_CLOEXEC);
  bool same = fa >= 0 && fb >= 0;
  std::vector<char> ba(1 << 20), bb(1 << 20);
  while (same) {
    const ssize_t na = read(fa, ba.data(), ba.size());
    const ssize_t nb = read(fb, bb.data(), bb.size());
    same = na == nb && na >= 0 && std::memcmp(ba.data(), bb.data(), static_cast<std::size_t>(na)) == 0;
    if (na <= 0) break;
  }
  if (fa >= 0) close(fa);
  if (fb >= 0) close(fb);
  return same;
}

}  // namespace bench
