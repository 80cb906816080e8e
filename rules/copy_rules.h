// The rules the POSIX and the Windows copy share, in plain C++: the name of
// the temporary file and how a leftover is recognised, how progress is
// reported, and the verdict on a destination, first before the copy and
// again just before the new file is put in place. Each system's copy keeps
// only its own system calls. Standard library only, so the Win32 system
// layer may include it beside <windows.h>.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace copy_rules {

// --- The temporary file ---

// Leftovers of a copy that was killed must never be mistaken for a user's
// file: hidden, and named after the program. ".tolvane-" + six letters or
// digits + ".tmp".
inline constexpr std::string_view kTempPrefix = ".tolvane-";
inline constexpr std::string_view kTempSuffix = ".tmp";
inline constexpr std::size_t kTempRandomLength = 6;
inline constexpr std::size_t kTempNameLength = kTempPrefix.size() + kTempRandomLength + kTempSuffix.size();
inline constexpr std::string_view kTempAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// One step of splitmix64: the names only need to differ and be hard to
// guess, and the exclusive create settles a clash.
constexpr std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The temporary name for a random value, in the characters of the system's
// paths (char or wchar_t).
template <typename Char>
std::basic_string<Char> TempName(std::uint64_t random) {
  std::basic_string<Char> name(kTempPrefix.begin(), kTempPrefix.end());
  for (std::size_t i = 0; i < kTempRandomLength; ++i, random /= kTempAlphabet.size()) {
    name += static_cast<Char>(kTempAlphabet[random % kTempAlphabet.size()]);
  }
  name.append(kTempSuffix.begin(), kTempSuffix.end());
  return name;
}

// Whether name is one that TempName makes.
template <typename Char>
constexpr bool IsTempName(std::basic_string_view<Char> name) {
  if (name.size() != kTempNameLength) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const Char c = name[i];
    const bool inRandom = i >= kTempPrefix.size() && i < kTempPrefix.size() + kTempRandomLength;
    if (inRandom) {
      if (static_cast<std::uint32_t>(c) > 0x7F || kTempAlphabet.find(static_cast<char>(c)) == std::string_view::npos) {
        return false;
      }
    } else {
      const char expected =
          i < kTempPrefix.size() ? kTempPrefix[i] : kTempSuffix[i - kTempPrefix.size() - kTempRandomLength];
      if (c != static_cast<Char>(expected)) return false;
    }
  }
  return true;
}

// --- Progress ---

// The reports a copy gives of how far it has come, whatever moves the
// bytes: a first one before any byte moves (so the caller knows the size
// from the start, and can stop a copy on a slow disk before it begins), one
// after every step that moved something, never more done than the total,
// and a last one with everything done. An empty file gets none: there is
// nothing to stop. Each report's answer carries on: false cancels.
class ProgressRules {
 public:
  using Report = std::function<bool(std::uint64_t done, std::uint64_t total)>;
  ProgressRules(Report report, std::uint64_t total) : report_(std::move(report)), total_(total) {}

  // False when the caller said stop.
  bool Start() { return total_ == 0 || Tell(0); }
  bool Moved(std::uint64_t bytes) {
    done_ += bytes;
    // Nothing moved is nothing to tell: the end of the file was reached.
    return bytes == 0 || total_ == 0 || Tell(std::min(done_, total_));
  }
  // Once every byte is written: a file that turned out shorter than its
  // size said is complete all the same.
  bool Finish() { return total_ == 0 || told_ == total_ || Tell(total_); }

 private:
  bool Tell(std::uint64_t done) {
    told_ = done;
    return !report_ || report_(done, total_);
  }

  Report report_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  std::uint64_t told_ = 0;
};

// --- The destination ---

// What each system finds at the destination's name, links not followed.
struct DestinationFacts {
  bool exists = false;
  bool folder = false;
  bool isSource = false;  // the source itself, under this or another name
  bool readOnly = false;  // made read-only on purpose by its owner
};

// Error codes as the Win32 API numbers them, which both systems' copies
// report (each checks that its own names for them agree).
inline constexpr std::uint32_t kErrorSuccess = 0;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorSharingViolation = 32;
inline constexpr std::uint32_t kErrorFileExists = 80;
inline constexpr std::uint32_t kErrorDirectory = 267;

// Whether the copy may go on to this destination, before it writes
// anything: 0, or the error the copy gives.
constexpr std::uint32_t DestinationVerdict(const DestinationFacts& facts, bool failIfExists) {
  if (!facts.exists) return kErrorSuccess;
  // A folder is never replaced, so asking whether to replace it is pointless.
  if (facts.folder) return kErrorDirectory;
  // A symbolic link counts as existing, also when it leads nowhere.
  if (failIfExists) return kErrorFileExists;
  // The source under another spelling would be destroyed by its own copy.
  if (facts.isSource) return kErrorSharingViolation;
  // Made read-only on purpose: it stays as it is.
  if (facts.readOnly) return kErrorAccessDenied;
  return kErrorSuccess;
}

// The look just before the new file takes the destination's name, with what
// is there now. Without replacing, the step that publishes refuses any entry
// by itself, also one that appeared a moment ago, as it refuses to replace a
// folder in either mode; but it would replace a file made read-only
// meanwhile, which must be spared.
constexpr std::uint32_t PublishVerdict(const DestinationFacts& now, bool failIfExists) {
  if (failIfExists || !now.exists || now.folder) return kErrorSuccess;
  if (now.readOnly) return kErrorAccessDenied;
  return kErrorSuccess;
}

}  // namespace copy_rules
