#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ProgramStart.h"
#include "app/SnapshotBars.h"
#include "app/SnapshotCommonDialog.h"
#include "app/SnapshotControls.h"
#include "app/SnapshotFormulaEditor.h"
#include "app/SnapshotHtmlEditor.h"
#include "app/SnapshotHtmlView.h"
#include "app/SnapshotHomePage.h"
#include "app/SnapshotInfoPage.h"
#include "app/SnapshotKeyboardSpirit.h"
#include "app/SnapshotMdiFrame.h"
#include "app/SnapshotRightTables.h"
#include "app/SnapshotSkin.h"
#include "app/SnapshotStandardControls.h"
#include "app/SnapshotTabs.h"
#include "app/SnapshotTerminal.h"
#include "app/SnapshotWidgets.h"
#include "app/pages/ShippedPages.h"
#include "foundation/CrashGuard.h"
#include "platform/afx/CWinApp.h"
#include "platform/core/ProcessApi.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/gtk/GtkBackend.h"
#include "platform/gtk/GtkDesktop.h"
#include "platform/html/WebKitHtmlModule.h"
#include "platform/win/Backend.h"
#include "platform/win/Desktop.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/MessageApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinStyles.h"
#include "sample/SampleDataFolders.h"
#include "shell/COrielApp.h"

// The terminal's entry point: on a desktop it runs the application object
// until its main window is closed; without a display (--headless
// --snapshot FILE) it draws the started main window into a PNG file and
// exits, starting on a program folder of its own so that nothing of the
// user's changes (reading the market data of the user's folder, so a
// generated sample shows). With --window mdi the snapshot shows the MDI frame test
// window instead,
// with --window controls a window of the item controls, with --window
// standard one of each standard control, with --window widgets a dialog
// of the widget library with its data tip, with --window spirit the
// keyboard spirit, with --window formulas the formula editor, with
// --window bars a main frame with docked, floating and resized bars, with
// --window skin the terminal with skin pictures of its own, with
// --window info the terminal with its information page and information
// split bar open, with --window home the terminal with its home page, with
// --window tabs the market tab strip in its looks, with
// --window open-dialog (or save-, folder-, color-, font-, print-,
// page-setup-dialog) a common dialog. --help lists the options and the
// names; an unknown name, or a display that cannot be opened, ends the
// program with a status that is not 0.
namespace {

// The main frame's caption.
constexpr char kProgramTitle[] = "岚穗行情软件";

struct Options {
    bool headless = false;
    bool help = false;
    std::string snapshot;
    std::string window;
    // The arguments that are the application's command line.
    std::string commandLine;
    // Why the arguments cannot be followed; empty when they can.
    std::string error;
};

// The windows --window draws besides the terminal, in the order --help
// lists them.
std::vector<std::string> WindowNames() {
    std::vector<std::string> names{"mdi",  "controls", "standard", "widgets", "spirit", "formulas",
                                   "bars", "html",     "htmledit", "info",     "home",    "skin",   "tabs", "rtables"};
    for (std::string& dialog : SnapshotCommonDialog::Names()) names.push_back(std::move(dialog));
    return names;
}

std::string JoinedWindowNames() {
    std::string joined;
    for (const std::string& name : WindowNames()) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

bool IsWindowName(const std::string& name) {
    const std::vector<std::string> names = WindowNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void PrintHelp() {
    std::printf(
        "Usage: jolenstar [OPTION]... [ARGUMENT]...\n"
        "Starts the terminal on the X display; the arguments are its command line.\n"
        "\n"
        "  --headless --snapshot FILE  draw the started main window into the PNG file\n"
        "                              FILE without a display, and exit\n"
        "  --window NAME               with --snapshot: draw the window NAME instead of\n"
        "                              the terminal: %s\n"
        "  --help                      print this help and exit\n",
        JoinedWindowNames().c_str());
}

// An argument as the command line writes it: quoted when it holds a blank.
std::string CommandLineWord(std::string_view arg) {
    if (arg.find(' ') == std::string_view::npos) return std::string(arg);
    // Appended rather than "\"" + word: GCC 12 warns of a bound it cannot
    // see for a literal put before a temporary string.
    std::string word(1, '"');
    return word.append(arg).append(1, '"');
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "--snapshot" || arg == "--window";
        if (takesValue && i + 1 >= argc) {
            options.error = std::string(arg) + " needs a value";
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help") {
            options.help = true;
        } else if (arg == "--snapshot") {
            options.snapshot = argv[++i];
        } else if (arg == "--window") {
            options.window = argv[++i];
            if (!IsWindowName(options.window)) {
                options.error = "no window is named \"" + options.window + "\"; the windows are " + JoinedWindowNames();
            }
        } else {
            if (!options.commandLine.empty()) options.commandLine += ' ';
            options.commandLine += CommandLineWord(arg);
        }
    }
    return options;
}

bool SnapshotsTheTerminal(const Options& options) {
    return options.headless && !options.snapshot.empty() &&
           (options.window.empty() || options.window == "skin" || options.window == "info" ||
            options.window == "home" || options.window == "rtables");
}

// The default data roots: the bar and tick files, most of a market's data.
bool IsDataRoot(const std::filesystem::path& entry) { return entry == "data" || entry == "LOND"; }

// Mirrors a data root: its folders are made, so what a snapshot creates
// lands in its own folder, and its files are linked rather than copied. A
// snapshot answers from disk and receives nothing, so it only reads them;
// a file it replaced would replace the link, not the user's file.
void LinkDataRoot(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    if (!std::filesystem::create_directory(to, error) && error) return;
    for (std::filesystem::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path target = to / it->path().filename();
        std::error_code ignored;
        if (it->is_directory(ignored)) {
            LinkDataRoot(it->path(), target);
        } else {
            std::filesystem::create_symlink(it->path(), target, ignored);
        }
    }
}

// Gives a program folder the market data of another: the data roots
// linked, the rest (stock tables, records, blocks, settings) copied.
void ShareMarketData(const std::filesystem::path& from, const std::filesystem::path& to) {
    for (const std::filesystem::path& entry : SampleDataFolders::SampleEntries()) {
        std::error_code error;
        if (!std::filesystem::exists(from / entry, error)) continue;
        std::filesystem::create_directories((to / entry).parent_path(), error);
        if (IsDataRoot(entry)) {
            LinkDataRoot(std::filesystem::absolute(from / entry, error), to / entry);
        } else {
            std::filesystem::copy(from / entry, to / entry, std::filesystem::copy_options::recursive, error);
        }
    }
}

// Removes the folder once this process has ended, however it ends (a
// snapshot killed part way leaves nothing either), so the picture does not
// wait for thousands of links to go: a shell in a session of its own waits
// for the end of a pipe only this process holds, its output going nowhere
// a caller reads. False when it could not be started.
bool RemoveWhenEnded(const std::filesystem::path& folder) {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    std::string script = "read -r _; exec rm -rf -- \"$0\"";
    std::string shell = "sh";
    std::string option = "-c";
    std::string path = folder.string();
    char* const arguments[] = {shell.data(), option.data(), script.data(), path.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, "/bin/sh", &actions, &attributes, arguments, environ) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(ends[0]);
    // The writing end stays open, closed on exec, until the process ends.
    if (!started) close(ends[1]);
    return started;
}

// A fresh program folder for the snapshot of the terminal, reading the
// user's market data, and whether it goes by itself when the process has
// ended; an empty path when none could be made.
std::pair<std::filesystem::path, bool> MakeSnapshotProgramFolder() {
    const std::filesystem::path user = plat::ProgramFolder::HostFolder();
    std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-snapshot-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const bool goesAtEnd = RemoveWhenEnded(pattern);
    setenv("JOLENSTAR_HOME", pattern.c_str(), 1);
    if (!user.empty()) ShareMarketData(user, pattern);
    return {pattern, goesAtEnd};
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// The PNG of a window, drawn first.
std::optional<std::string> Picture(const plat::HeadlessBackend& backend, HWND window) {
    if (!window) return std::nullopt;
    RedrawWindow(window, nullptr, HRGN(), RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
    return backend.Png(window);
}

int Snapshot(const std::string& path, const std::string& window) {
    auto backend = std::make_shared<plat::HeadlessBackend>();
    plat::Backend::Install(backend);
    std::optional<std::string> png;
    if (window == "mdi") {
        const SnapshotMdiFrame frame(kProgramTitle);
        png = Picture(*backend, frame.Window());
    } else if (window == "controls") {
        const SnapshotControls controls;
        png = Picture(*backend, controls.Window());
    } else if (window == "standard") {
        const SnapshotStandardControls controls;
        png = Picture(*backend, controls.Window());
    } else if (window == "bars") {
        const SnapshotBars bars;
        png = bars.Picture(*backend);
    } else if (window == "tabs") {
        const SnapshotTabs tabs;
        png = Picture(*backend, tabs.Window());
    } else if (window == "widgets") {
        const SnapshotWidgets widgets;
        png = widgets.Picture(*backend);
    } else if (window == "spirit") {
        const SnapshotKeyboardSpirit spirit;
        png = Picture(*backend, spirit.Window());
    } else if (window == "formulas") {
        const SnapshotFormulaEditor editor;
        png = Picture(*backend, editor.Window());
    } else if (window == "html") {
        const SnapshotHtmlView view;
        png = Picture(*backend, view.Window());
    } else if (window == "htmledit") {
        const SnapshotHtmlEditor editor;
        png = Picture(*backend, editor.Window());
    } else if (window == "info") {
        const SnapshotInfoPage page;
        png = Picture(*backend, page.Window());
    } else if (window == "home") {
        const SnapshotHomePage page;
        png = Picture(*backend, page.Window());
    } else if (window == "rtables") {
        const SnapshotRightTables tables;
        png = Picture(*backend, tables.Window());
    } else if (window == "skin") {
        const SnapshotSkin skin;
        png = Picture(*backend, skin.Window());
    } else if (auto dialog = SnapshotCommonDialog::Picture(*backend, window)) {
        png = std::move(dialog);
    } else {
        const SnapshotTerminal terminal;
        png = Picture(*backend, terminal.Window());
    }
    if (!png || !WriteFile(path, *png)) {
        std::fprintf(stderr, "jolenstar: cannot write the snapshot to %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int RunOnDesktop(std::shared_ptr<plat::GtkBackend> display, std::string commandLine) {
    plat::Backend::Install(std::move(display));
    plat::Desktop::Install(plat::GtkDesktop::Connect());
    plat::WebKitHtmlModule::InstallForDesktop(plat::RealModulePath().parent_path() / plat::WebKitHtmlModule::kFileName);
    COrielApp app;
    return AfxWinMain(HINSTANCE(), HINSTANCE(), commandLine.data(), SW_SHOW);
}

}  // namespace

int main(int argc, char** argv) {
    // Termination signals end the program through its flush hooks, faults
    // with the crash report.
    plat::EndOnTerminationSignals();
    InstallCrashGuard("ExceptionAttacher - AfxWinMain");
    const Options options = ParseOptions(argc, argv);
    if (options.help) {
        PrintHelp();
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "jolenstar: %s.\n", options.error.c_str());
        return 2;
    }
    ProgramStart::UndoKilledSession();
    const auto [snapshotFolder, snapshotFolderGoesAtEnd] =
        SnapshotsTheTerminal(options) ? MakeSnapshotProgramFolder() : std::pair<std::filesystem::path, bool>();
    const ProgramStart start(ShippedPages());
    int status = 0;
    if (options.headless && !options.snapshot.empty()) {
        status = Snapshot(options.snapshot, options.window);
    } else if (auto display = plat::GtkBackend::Connect()) {
        status = RunOnDesktop(std::move(display), options.commandLine);
    } else {
        std::fputs("jolenstar: cannot open the display; try --headless --snapshot FILE.\n", stderr);
        status = 1;
    }
    plat::ShutdownMessaging();
    if (!snapshotFolder.empty()) {
        std::error_code error;
        if (!snapshotFolderGoesAtEnd) std::filesystem::remove_all(snapshotFolder, error);
        // The program ends as the terminal does, so that objects going
        // away at exit do not make the folder again.
        plat::EndOwnProcess(static_cast<UINT>(status));
    }
    return status;
}
