#include "bench/copy_bench.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "bench/files.h"
#include "bench/measure.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

using Argv = std::vector<std::string>;

struct Series {
  std::vector<double> tolvane;
  std::vector<double> reference;
  long tolvanePeakKib = 0;
};

// Runs both commands `runs` times after one untimed round that warms the
// page cache and the programs' own files. The order alternates each round so
// that neither side always finds the cache as the other left it. Each run
// starts with nothing dirty in the cache (sync), so no run pays for the
// write-back of the one before.
Series Compare(const char* name, int runs, const std::function<void()>& before, const Argv& tolvane,
               const Argv& reference, const std::function<void(bool isTolvane, int run)>& after, std::ostream& log,
               bool verbose) {
  Series series;
  for (int run = -1; run < runs; ++run) {
    const bool tolvaneFirst = run < 0 || run % 2 == 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool isTolvane = (turn == 0) == tolvaneFirst;
      before();
      sync();
      const RunResult result = Run(isTolvane ? tolvane : reference);
      if (!result.ok) {
        throw std::runtime_error(std::string(name) + ": " + (isTolvane ? tolvane : reference)[0] + " failed");
      }
      after(isTolvane, run);
      if (run < 0) continue;
      (isTolvane ? series.tolvane : series.reference).push_back(result.seconds);
      if (isTolvane) series.tolvanePeakKib = std::max(series.tolvanePeakKib, result.maxRssKib);
      if (verbose) {
        log << "  " << name << " run " << run + 1 << '/' << runs << ' ' << (isTolvane ? "tolvane" : "cp     ")
            << ' ' << Seconds(result.seconds) << ", peak " << Mib(result.maxRssKib) << '\n';
      }
    }
  }
  return series;
}

void Check(bool condition, const std::string& what) {
  if (!condition) throw std::runtime_error("wrong copy: " + what);
}

}  // namespace

fs::path CopyFolder(const Options& options) {
  const fs::path dir = fs::path(options.dir) / "copy";
  fs::create_directories(dir);
  return dir;
}

std::string LargeName(const Options& options) {
  return options.largeMib % 1024 == 0 ? std::to_string(options.largeMib / 1024) + " GiB"
                                      : std::to_string(options.largeMib) + " MiB";
}

// Made once and kept between invocations; it is read before any timed run,
// so every figure is with a warm cache.
fs::path LargeSource(const Options& options, std::ostream& log) {
  const fs::path source = CopyFolder(options) / "large.dat";
  const long long bytes = static_cast<long long>(options.largeMib) << 20;
  std::error_code ec;
  if (fs::file_size(source, ec) != static_cast<std::uintmax_t>(bytes) || ec) {
    log << "making a " << LargeName(options) << " source file...\n";
    WriteRandomFile(source, bytes, 0x746f6c76616e65);
  }
  return source;
}

std::vector<Row> RunCopyBenchmarks(const Options& options, std::ostream& log) {
  const fs::path dir = CopyFolder(options);
  const long long largeBytes = static_cast<long long>(options.largeMib) << 20;
  const std::string largeName = LargeName(options);
  const fs::path largeSource = LargeSource(options, log);
  std::error_code ec;
  const fs::path smallSources = dir / "small";
  fs::create_directories(smallSources);
  Argv sources;
  for (int i = 0; i < options.smallCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "f%05d.dat", i);
    const fs::path path = smallSources / name;
    if (fs::file_size(path, ec) != static_cast<std::uintmax_t>(options.smallBytes) || ec) {
      WriteRandomFile(path, options.smallBytes, 1000 + static_cast<std::uint64_t>(i));
    }
    sources.push_back(path.string());
  }

  std::vector<Row> rows;
  const auto seconds = [](double s) { return Seconds(s); };
  const std::string cp = "cp";

  // A new name in the same folder, as Tolvane writes "name.new" beside "name.old".
  const fs::path largeTarget = dir / "large.out";
  fs::remove(largeTarget, ec);
  log << "copy " << largeName << " to a new name...\n";
  const Series fresh = Compare(
      "new name", options.largeRuns, [&] { fs::remove(largeTarget); },
      {options.driver, largeSource.string(), largeTarget.string()}, {cp, largeSource.string(), largeTarget.string()},
      [&](bool, int run) {
        if (run <= 0) Check(SameContent(largeSource, largeTarget), largeTarget.string());
        // Removed at once, its pages never go to the disk and the next run starts clean.
        fs::remove(largeTarget);
      },
      log, options.verbose);
  rows.push_back(RatioRow("copy " + largeName + " to a new name (vs cp)", Median(fresh.tolvane),
                          Median(fresh.reference), 1.05, seconds));

  // The same copy reporting its progress as it does under the progress
  // window, against the same copy without reports.
  log << "copy " << largeName << " with and without progress reports...\n";
  const Series reported = Compare(
      "progress", options.largeRuns, [&] { fs::remove(largeTarget); },
      {options.driver, largeSource.string(), largeTarget.string(), "--progress"},
      {options.driver, largeSource.string(), largeTarget.string()},
      [&](bool, int run) {
        if (run <= 0) Check(SameContent(largeSource, largeTarget), largeTarget.string());
        fs::remove(largeTarget);
      },
      log, options.verbose);
  rows.push_back(RatioRow("copy " + largeName + " with progress reports (vs without)", Median(reported.tolvane),
                          Median(reported.reference), 1.02, seconds));

  // Over an existing file of the same size. cp truncates the old file and
  // writes into it; Tolvane writes a new file and puts it in the old one's
  // place, so a reader never sees a half-written destination.
  log << "copy " << largeName << " over an existing file...\n";
  WriteRandomFile(largeTarget, largeBytes, 0x6f6c64);
  const Argv replacingDriver{options.driver, largeSource.string(), largeTarget.string(), "--replace"};
  const auto checkReplaced = [&](bool, int run) {
    if (run <= 0) Check(SameContent(largeSource, largeTarget), largeTarget.string());
  };
  const Series replace = Compare("replace", options.largeRuns, [] {}, replacingDriver,
                                 {cp, largeSource.string(), largeTarget.string()}, checkReplaced, log, options.verbose);
  rows.push_back(RatioRow("copy " + largeName + " over an existing file (vs cp)", Median(replace.tolvane),
                          Median(replace.reference), 1.05, seconds));

  // The peer that keeps the old file whole until the new one is on disk, as
  // Tolvane does: cp to a temporary name beside it, sync that file, mv over.
  log << "copy " << largeName << " over an existing file, against cp + sync + mv...\n";
  const Argv safeReplace{"sh", "-c", "cp \"$1\" \"$2.tmp\" && sync \"$2.tmp\" && mv \"$2.tmp\" \"$2\"", "sh",
                         largeSource.string(), largeTarget.string()};
  const Series replaceSafely =
      Compare("replace safely", options.largeRuns, [] {}, replacingDriver, safeReplace, checkReplaced, log,
              options.verbose);
  rows.push_back(RatioRow("copy " + largeName + " over an existing file (vs cp, sync, mv)",
                          Median(replaceSafely.tolvane), Median(replaceSafely.reference), 1.05, seconds));

  // How long a cancel takes to stop a replacement that is writing to the disk.
  log << "cancel a replacement of " << largeName << "...\n";
  const fs::path cancelReport = dir / "cancel.txt";
  double slowestCancel = 0;
  for (int run = 0; run < options.runs; ++run) {
    sync();
    if (!Run({options.driver, "--cancel", largeSource.string(), largeTarget.string(), cancelReport.string()}).ok) {
      throw std::runtime_error("the cancelled copy failed");
    }
    std::FILE* report = std::fopen(cancelReport.c_str(), "r");
    double took = 0;
    const bool read = report != nullptr && std::fscanf(report, "%lf", &took) == 1;
    if (report != nullptr) std::fclose(report);
    if (!read) throw std::runtime_error("no figure from the cancelled copy");
    Check(SameContent(largeSource, largeTarget), "the old file after a cancel");
    if (options.verbose) log << "  cancel run " << run + 1 << '/' << options.runs << ' ' << Seconds(took) << '\n';
    slowestCancel = std::max(slowestCancel, took);
  }
  fs::remove(largeTarget);
  rows.push_back(Row{"cancel a " + largeName + " replacement 0.3 s in (slowest of " + std::to_string(options.runs) +
                         ")",
                     Seconds(slowestCancel), "-", "-", "≤ 200 ms", slowestCancel <= 0.2 ? "yes" : "NO"});

  // One process for all files on both sides: a conversion run copies its whole
  // list in one program, and cp -t does the same with one start-up.
  log << "copy " << options.smallCount << " small files...\n";
  const fs::path smallTarget = dir / "small.out";
  Argv driverBatch{options.driver, "--batch", smallTarget.string()};
  Argv cpBatch{cp, "-t", smallTarget.string()};
  driverBatch.insert(driverBatch.end(), sources.begin(), sources.end());
  cpBatch.insert(cpBatch.end(), sources.begin(), sources.end());
  fs::remove_all(smallTarget, ec);
  const Series small = Compare(
      "small files", options.runs,
      [&] {
        fs::remove_all(smallTarget);
        fs::create_directory(smallTarget);
      },
      driverBatch, cpBatch,
      [&](bool, int run) {
        if (run <= 0) {
          Check(SameContent(sources.back(), smallTarget / fs::path(sources.back()).filename()), "last small file");
          Check(static_cast<int>(std::distance(fs::directory_iterator(smallTarget), fs::directory_iterator())) ==
                    options.smallCount,
                "number of small files");
        }
      },
      log, options.verbose);
  fs::remove_all(smallTarget);
  rows.push_back(RatioRow("copy " + std::to_string(options.smallCount) + " × " +
                              std::to_string(options.smallBytes / 1024) + " KiB files, one process (vs cp -t)",
                          Median(small.tolvane), Median(small.reference), 1.1, seconds));

  // The driver's size when it does nothing, against its peak while it streams
  // the large file: the difference is what the copy itself holds.
  std::vector<double> idle;
  for (int i = 0; i < options.runs; ++i) idle.push_back(static_cast<double>(Run({options.driver, "--idle"}).maxRssKib));
  const long idleKib = static_cast<long>(Median(idle));
  const long peakKib = std::max({fresh.tolvanePeakKib, reported.tolvanePeakKib, replace.tolvanePeakKib});
  const long growthKib = peakKib - idleKib;
  rows.push_back(Row{"driver peak RSS, " + largeName + " copy (vs its idle size)", Mib(peakKib), Mib(idleKib),
                     (growthKib >= 0 ? "+" : "") + Mib(growthKib), "≤ +2.0 MiB", growthKib <= 2048 ? "yes" : "NO"});
  if (options.verbose) log << "  driver peak RSS, small files: " << Mib(small.tolvanePeakKib) << '\n';
  return rows;
}

std::vector<Row> RunTrashBenchmarks(const Options& options, std::ostream& log) {
  // The driver's own trash (its data folder), and, for the replacement
  // without it, a file where that folder would be: no trash can be made
  // there, so the old file is replaced in one step and nothing is kept.
  const fs::path dir = CopyFolder(options) / "trash";
  const fs::path dataHome = dir / "data";
  const fs::path noTrash = dir / "no-trash";
  fs::create_directories(dir);
  std::ofstream(noTrash).put('\n');
  const fs::path smallSource = dir / "small.dat";
  WriteRandomFile(smallSource, 4096, 0x736d616c6c);

  struct Size {
    std::string name;
    fs::path source;
    long long bytes;
    int runs;
    double goal;  // 0: reported only
  };
  const std::string largeName = LargeName(options);
  const std::vector<Size> sizes{
      {largeName, LargeSource(options, log), static_cast<long long>(options.largeMib) << 20, options.largeRuns, 1.02},
      {"4 KiB", smallSource, 4096, options.runs, 0}};
  std::vector<Row> rows;
  for (const Size& size : sizes) {
    log << "replace a " << size.name << " file, the old one to the trash and not...\n";
    const fs::path target = dir / "target.out";
    WriteRandomFile(target, size.bytes, 0x6f6c64);
    const auto withData = [&](const fs::path& home) {
      return Argv{"env", "XDG_DATA_HOME=" + home.string(), options.driver, size.source.string(), target.string(),
                  "--replace"};
    };
    const Series series = Compare(
        "trash", size.runs, [] {}, withData(dataHome), withData(noTrash),
        [&](bool toTrash, int run) {
          if (run <= 0) Check(SameContent(size.source, target), target.string());
          if (toTrash && run <= 0) {
            Check(std::distance(fs::directory_iterator(dataHome / "Trash/files"), fs::directory_iterator()) == 1,
                  "the old file in the trash");
          }
          // The kept old file goes before the next run, outside the timing.
          fs::remove_all(dataHome);
        },
        log, options.verbose);
    Row row = RatioRow("replace a " + size.name + " file, old one to the trash (vs without)", Median(series.tolvane),
                       Median(series.reference), size.goal, Seconds);
    if (size.goal == 0) row.goal = row.met = "reported";
    rows.push_back(row);
  }
  fs::remove_all(dir);
  return rows;
}

}  // namespace bench
