// Measures Tolvane against its references and prints one table.
//
//   bench_runner [--runs N] [--large-runs N] [--large-mib N] [--small-count N]
//                [--dir DIR] [--only copy|trash|startup|windows|windows-startup] [--verbose]
//                [--driver PATH] [--tolvane PATH] [--baseline PATH]
//                [--windows-program EXE --windows-baseline EXE --windows-styled EXE --windows-controls EXE
//                 --windows-driver EXE --wine-root DIR]
//
// --only windows measures the Windows build under Wine instead (bench/run.sh
// builds it and gives the --windows/--wine paths); windows-startup only its
// start-up, memory and size.
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "bench/copy_bench.h"
#include "bench/options.h"
#include "bench/startup_bench.h"
#include "bench/table.h"
#include "bench/wine_bench.h"

namespace {

int Usage() {
  std::cerr << "usage: bench_runner [--runs N] [--large-runs N] [--large-mib N] [--small-count N]\n"
               "                    [--dir DIR] [--only copy|trash|startup|windows|windows-startup] [--verbose]\n"
               "                    [--driver PATH] [--tolvane PATH] [--baseline PATH]\n"
               "                    [--windows-program EXE --windows-baseline EXE --windows-styled EXE\n"
               "                     --windows-controls EXE --windows-driver EXE --wine-root DIR]\n";
  return 2;
}

// Names the filesystem under the scratch folder from the statfs type code, for the header line. A
// path that cannot be read gives "unknown" and an unlisted code gives "other".
std::string FileSystemOf(const std::string& path) {
  struct statfs info {};
  if (statfs(path.c_str(), &info) != 0) return "unknown";
  switch (info.f_type) {
    case 0xEF53: return "ext4";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    case 0x01021994: return "tmpfs (not a disk: figures say little)";
    case 0x794c7630: return "overlayfs";
    default: return "other";
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Options options;
  // Defaults come from the TOLVANE_BENCH_* macros; the flags below override them.
  options.driver = TOLVANE_BENCH_DRIVER;
  options.tolvane = TOLVANE_BENCH_PROGRAM;
  options.baseline = TOLVANE_BENCH_BASELINE;
  options.dir = TOLVANE_BENCH_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every flag but --verbose takes a value, so any other word in last place, known or not, gives
    // the usage message before it is looked at.
    const bool hasValue = i + 1 < argc;
    if (arg == "--verbose") options.verbose = true;
    else if (!hasValue) return Usage();
    else if (arg == "--runs") options.runs = std::atoi(argv[++i]);
    else if (arg == "--large-runs") options.largeRuns = std::atoi(argv[++i]);
    else if (arg == "--large-mib") options.largeMib = std::atol(argv[++i]);
    else if (arg == "--small-count") options.smallCount = std::atoi(argv[++i]);
    else if (arg == "--dir") options.dir = argv[++i];
    else if (arg == "--driver") options.driver = argv[++i];
    else if (arg == "--tolvane") options.tolvane = argv[++i];
    else if (arg == "--baseline") options.baseline = argv[++i];
    else if (arg == "--windows-program") options.windowsProgram = argv[++i];
    else if (arg == "--windows-baseline") options.windowsBaseline = argv[++i];
    else if (arg == "--windows-styled") options.windowsStyled = argv[++i];
    else if (arg == "--windows-controls") options.windowsControls = argv[++i];
    else if (arg == "--windows-driver") options.windowsDriver = argv[++i];
    else if (arg == "--wine-root") options.wineRoot = argv[++i];
    else if (arg == "--only") {
      const std::string only = argv[++i];
      // One word picks the groups. copy turns on copy and trash; trash and startup each turn on
      // only themselves; windows sets windows, copy and startup; windows-startup sets windows and
      // startup. Any other word leaves copy, trash and startup all off and gives the usage
      // message.
      options.windows = only == "windows" || only == "windows-startup";
      options.copy = only == "copy" || only == "windows";
      options.trash = only == "trash" || only == "copy";
      options.startup = only == "startup" || options.windows;
      if (!options.copy && !options.startup && !options.trash) return Usage();
    } else {
      return Usage();
    }
  }
  // atoi and atol return 0 for text that is not a number, so a value such as --runs x fails here
  // too.
  if (options.runs < 1 || options.largeRuns < 1 || options.largeMib < 1 || options.smallCount < 1) return Usage();
  if (options.windows && (options.windowsProgram.empty() || options.windowsBaseline.empty() ||
                          options.windowsStyled.empty() || options.windowsControls.empty() ||
                          options.windowsDriver.empty() || options.wineRoot.empty())) {
    return Usage();
  }

  // Made before the header because statfs in FileSystemOf needs the folder to exist; absolute()
  // alone does not touch the disk.
  std::filesystem::create_directories(options.dir);
  utsname system{};
  uname(&system);
  // Flushed so the header comes out ahead of the progress written to std::cerr while the
  // benchmarks run.
  std::cout << "Tolvane benchmarks: median of " << options.runs << " runs (" << options.largeRuns
            << " for the large copies), program and reference interleaved, warm page cache\n"
            << "machine: " << system.sysname << ' ' << system.release << ", " << sysconf(_SC_NPROCESSORS_ONLN)
            << " cores; copies in " << std::filesystem::absolute(options.dir).string() << " ("
            << FileSystemOf(options.dir) << ")\n\n"
            << std::flush;

  std::vector<bench::Row> rows;
  try {
    // The Wine set takes the place of the native copy, trash and start-up groups. The two windows
    // choices differ only in options.copy, which is passed on along with the rest of options.
    if (options.windows) {
      rows = bench::RunWineBenchmarks(options, std::cerr);
    } else if (options.copy) {
      // Each group's rows are appended in turn, so the table lists copy, then trash, then
      // start-up.
      const auto copyRows = bench::RunCopyBenchmarks(options, std::cerr);
      rows.insert(rows.end(), copyRows.begin(), copyRows.end());
    }
    if (options.trash && !options.windows) {
      const auto trashRows = bench::RunTrashBenchmarks(options, std::cerr);
      rows.insert(rows.end(), trashRows.begin(), trashRows.end());
    }
    if (options.startup && !options.windows) {
      const auto startupRows = bench::RunStartupBenchmarks(options, std::cerr);
      rows.insert(rows.end(), startupRows.begin(), startupRows.end());
    }
  } catch (const std::exception& error) {
    std::cerr << "bench_runner: " << error.what() << '\n';
    if (!rows.empty()) bench::PrintTable(std::cout, rows);
    return 1;
  }
  std::cout << '\n';
  bench::PrintTable(std::cout, rows);
  return 0;
}
