#include "bench/wine_bench.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/copy_bench.h"
#include "bench/files.h"
#include "bench/measure.h"
#include "bench/startup_bench.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

// The environment the project's scripts start every Wine program in, for
// the Wine folder root, taken from the one place that sets it
// (wine_environment in scripts/wine_command.sh): NAME=VALUE entries, each
// ended by a NUL.
void SetWineEnvironment(const std::string& root) {
  const auto listed = Capture({"bash", "-c",
                               "source \"$0\" && wine_environment \"$1\" && printf '%s\\0' \"${wine_variables[@]}\"",
                               TOLVANE_BENCH_WINE_COMMAND, root});
  if (!listed || listed->empty()) throw std::runtime_error("no Wine environment from " TOLVANE_BENCH_WINE_COMMAND);
  std::size_t start = 0;
  for (std::size_t end; (end = listed->find('\0', start)) != std::string::npos; start = end + 1) {
    const std::string entry = listed->substr(start, end - start);
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos) throw std::runtime_error("not NAME=VALUE: " + entry);
    setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
}

// One persistent wine server for a part of the measurement, in the prefix
// made for the benchmark: every program then starts as it would on a
// desktop where Wine is already up. The server, and every program of the
// session with it, has ended when the session object is gone.
class WineSession {
 public:
  explicit WineSession(const std::string& folder) {
    // Wine takes no relative prefix.
    const std::string root = fs::absolute(folder).string();
    if (!fs::is_directory(root + "/prefix")) throw std::runtime_error("no Wine prefix in " + root);
    SetWineEnvironment(root);
    // Wine's Recycle Bin, where replaced files go: the trash of this home.
    fs::create_directories(root + "/home/.local/share");
    // Fails when a server of the prefix is up already, which serves as well.
    Capture({"wineserver", "-p"});
  }
  ~WineSession() {
    Capture({"wineserver", "-k"});
    Capture({"wineserver", "-w"});
  }
  WineSession(const WineSession&) = delete;
  WineSession& operator=(const WineSession&) = delete;
};

// A Windows program's command line under Wine, with address-space
// randomisation off, as the project's scripts start Wine programs (see
// scripts/wine_command.sh): Debian's Wine 8 otherwise fails about one start
// in 8,000 before the program runs.
std::vector<std::string> UnderWine(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"setarch", "-R", "wine"});
  return arguments;
}

// The same file as Wine's Z: drive shows it.
std::string WindowsPath(const fs::path& path) {
  std::string text = "Z:" + fs::absolute(path).string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

// Times the copy inside the driver, through the service or through the
// reference the driver is asked for (referenceFlag), alternating which goes
// first, after one untimed round. before() readies the destination; every
// run starts with nothing dirty (sync).
std::pair<double, double> CompareCopies(const Options& options, const char* name, const fs::path& source,
                                        const fs::path& target, bool replace,
                                        const std::function<void(const fs::path&)>& before,
                                        const char* referenceFlag, std::ostream& log) {
  std::vector<double> service, reference;
  for (int run = -1; run < options.largeRuns; ++run) {
    const bool serviceFirst = run < 0 || run % 2 == 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool isService = (turn == 0) == serviceFirst;
      before(target);
      sync();
      std::vector<std::string> argv = UnderWine({options.windowsDriver, WindowsPath(source), WindowsPath(target)});
      if (replace) argv.push_back("--replace");
      if (!isService) argv.push_back(referenceFlag);
      const auto output = Capture(argv);
      if (!output) throw std::runtime_error(std::string(name) + ": the copy driver failed");
      if (run <= 0 && !SameContent(source, target)) throw std::runtime_error("wrong copy: " + target.string());
      const double seconds = std::atof(output->c_str());
      if (options.verbose) {
        log << "  " << name << " run " << run + 1 << '/' << options.largeRuns << ' '
            << (isService ? "service  " : referenceFlag) << ' ' << Seconds(seconds) << (run < 0 ? " (warm-up)" : "")
            << '\n';
      }
      if (run >= 0) (isService ? service : reference).push_back(seconds);
    }
  }
  return {Median(service), Median(reference)};
}

void RemoveTarget(const fs::path& target) { fs::remove(target); }

std::string Kib(double bytes) { return Fixed(bytes / 1024.0, 1) + " KiB"; }

}  // namespace

std::vector<Row> RunWineBenchmarks(const Options& options, std::ostream& log) {
  std::vector<Row> rows;

  if (options.copy) {
    WineSession session(options.wineRoot);
    const fs::path source = LargeSource(options, log);
    const fs::path target = CopyFolder(options) / "large.out";
    const std::string large = LargeName(options);
    const auto seconds = [](double s) { return Seconds(s); };
    log << "copy " << large << " to a new name under Wine...\n";
    const auto fresh = CompareCopies(options, "new name", source, target, false, RemoveTarget, "--reference", log);
    rows.push_back(RatioRow("Windows: copy " + large + " to a new name (vs CopyFileW)", fresh.first, fresh.second,
                            1.05, seconds));
    // Over an old file of the same size, as an older version of a file is;
    // from the second run on, the copy the run before left.
    log << "copy " << large << " over an existing file under Wine...\n";
    WriteRandomFile(target, static_cast<long long>(fs::file_size(source)), 0x6f6c64);
    // The old file goes to the Recycle Bin: emptied before every run, so
    // that no run finds a fuller one, and the disk keeps its room.
    const fs::path recycleBin = fs::absolute(options.wineRoot) / "home/.local/share/Trash";
    const auto keep = [&](const fs::path&) { fs::remove_all(recycleBin); };
    const auto over = CompareCopies(options, "replace", source, target, true, keep, "--reference", log);
    // CopyFileW writes into the old file's place without waiting for the
    // disk, which the service will not do: a figure to know, not a goal.
    rows.push_back(RatioRow("Windows: copy " + large + " over an existing file (vs CopyFileW)", over.first,
                            over.second, 0, seconds));
    // The peer that keeps the old file whole until the new one is on the
    // disk, as the service does, but deletes the old file for good: a figure
    // to know too.
    log << "copy " << large << " over an existing file, against CopyFileW + FlushFileBuffers + MoveFileExW...\n";
    const auto safe = CompareCopies(options, "replace safely", source, target, true, keep, "--reference-safely", log);
    rows.push_back(RatioRow("Windows: copy " + large + " over an existing file (vs CopyFileW, flush, MoveFileExW)",
                            safe.first, safe.second, 0, seconds));
    // The peer that takes every step the service takes, the old file to the
    // Recycle Bin included.
    log << "copy " << large << " over an existing file, against the same with the old file to the Recycle Bin...\n";
    const auto recycled =
        CompareCopies(options, "replace recycling", source, target, true, keep, "--reference-recycling", log);
    fs::remove_all(recycleBin);
    fs::remove(target);
    rows.push_back(RatioRow("Windows: copy " + large +
                                " over an existing file (vs CopyFileW, flush, SHFileOperationW to the Recycle Bin, "
                                "MoveFileExW)",
                            recycled.first, recycled.second, 1.05, seconds));
  }

  if (options.startup) {
    // A session of its own, whose desktop and services the first start
    // brings up on the virtual screen. Those of the copies' session had no
    // display, and a window program started beside them ended at once.
    WineSession session(options.wineRoot);
    // Against the bare dialog for the time to show, the goal: the
    // program's looks and drop target must not cost the user a slower
    // start. Against the dialog with the same manifest and a drop target
    // for memory: what those take is the system's, the rest is Tolvane's.
    // Against the styled dialog with the main window's controls, reported:
    // what is Tolvane's own, the same window made by the dialog manager
    // from a resource with nothing of the program behind it.
    // The styled dialogs are also weighed against the bare one, reported:
    // what the visual styles and the drop target, and then the main
    // window's controls, cost any program: the least Tolvane's window can.
    const std::vector<StartupReference> references{
        {UnderWine({options.windowsBaseline}), "Windows: start-up to main window shown (vs Win32 dialog)",
         "Windows: resident memory 1 s after shown (vs Win32 dialog)", 1.2, 0,
         "Windows: processor time to main window shown (vs Win32 dialog)"},
        {UnderWine({options.windowsStyled}),
         "Windows: start-up to main window shown (vs Win32 dialog, styles, drop target)",
         "Windows: resident memory 1 s after shown (vs Win32 dialog, styles, drop target)", 0, 1.1,
         "Windows: processor time to main window shown (vs Win32 dialog, styles, drop target)",
         "Windows: start-up of the styled dialog itself, not Tolvane (vs Win32 dialog)"},
        {UnderWine({options.windowsControls}),
         "Windows: start-up to main window shown (vs styled dialog with its controls)",
         "Windows: resident memory 1 s after shown (vs styled dialog with its controls)", 0, 0,
         "Windows: processor time to main window shown (vs styled dialog with its controls)",
         "Windows: start-up of the styled dialog with its controls itself, not Tolvane (vs Win32 dialog)"}};
    // Primed: under Wine a program that starts after one of another code
    // page (the bare dialog's is the system's, the others' UTF-8) first
    // rewrites the font settings in the registry, and so pays for the
    // program before it.
    auto startup = CompareStartup(
        {UnderWine({options.windowsProgram}), references, {}, MapWatch::Toolkit::kWine, /*primed=*/true}, options,
        log);
    rows.insert(rows.end(), startup.begin(), startup.end());
  }

  // Static: everything the program needs is inside; the baseline is the
  // smallest program the same toolchain makes with a dialog.
  const double programBytes = static_cast<double>(fs::file_size(options.windowsProgram));
  const double baselineBytes = static_cast<double>(fs::file_size(options.windowsBaseline));
  rows.push_back(Row{"Windows: Tolvane.exe size, static (vs Win32 dialog)", Kib(programBytes), Kib(baselineBytes),
                     Fixed(programBytes / baselineBytes, 2), "reported", "-"});
  return rows;
}

}  // namespace bench
