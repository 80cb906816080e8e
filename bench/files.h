// The files the copy benchmarks copy, and the check that a copy is whole.
#pragma once

#include <cstdint>
#include <filesystem>

namespace bench {

// Writes size incompressible bytes, different for each seed, so that no
// layer below can take a short cut and an old destination never equals the
// new one by chance.
void WriteRandomFile(const std::filesystem::path& path, long long size, std::uint64_t seed);

bool SameContent(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace bench
