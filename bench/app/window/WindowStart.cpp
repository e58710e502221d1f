// The terminal's start as a user sees it: the real program started on the
// X display of $DISPLAY (a window manager running) on a program folder
// with the sample market, watched from outside through the X server.
//   jolenstar-window-start PROGRAM SAMPLE_PROGRAM [RUNS]
// Runs take turns on a fresh program folder (a copy of the generated
// sample never started) and a warm one (started before). Each run prints,
// from the exec: the main window mapped ("map"), its first frame showing
// the program's pixels ("first", the window no longer one colour), its
// last change before a second without any ("idle"), the processor time
// the process had taken then ("cpu", all threads), the resident
// memory then ("rss"), three seconds after the map ("rss3") and at most
// ("peak"), and the shared libraries it had loaded then ("libs"). Least
// and median of each kind of run follow, with the load: on a busy
// machine "cpu" tells more than the wall times.

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "bench/app/StartBenchSupport.h"

namespace {

using startupbench::NowMs;

// Without a change for this long the window is idle.
constexpr double kQuietMs = 1000;
// A start that takes longer failed.
constexpr double kGiveUpMs = 30000;
// The memory the earlier notes compared: three seconds after the map.
constexpr double kRssAfterMapMs = 3000;

pid_t Spawn(const std::vector<std::string>& args, const std::string& folder) {
    std::vector<std::string> variables = startupbench::EnvironmentWithFolder(folder);
    std::vector<char*> env;
    for (std::string& variable : variables) env.push_back(variable.data());
    env.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A field of /proc/PID/status in MiB ("VmRSS", "VmHWM").
double StatusMiB(pid_t pid, std::string_view field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(std::string(field) + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0;
}

// The shared libraries mapped into the process.
double LibraryCount(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::unordered_set<std::string> libraries;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos) {
            libraries.insert(line.substr(path));
        }
    }
    return static_cast<double>(libraries.size());
}

// User and system time of the process so far, in milliseconds.
double ProcessorMs(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which may hold blanks: the
    // state is the third field, the times the 14th and 15th.
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) ticks += std::stod(field);
    }
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

unsigned long WindowPid(Display* display, Window window) {
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 32 && count == 1) pid = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return pid;
}

// Ignores the errors of windows that went away while being looked at.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Whether the window's pixels hold more than one colour.
bool ShowsPixels(Display* display, Window window, int width, int height) {
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < height && !varied; y += 3) {
        for (int x = 0; x < width && !varied; x += 3) varied = XGetPixel(image, x, y) != first;
    }
    XDestroyImage(image);
    return varied;
}

struct Run {
    bool fresh = false;
    bool ok = false;
    double mapMs = 0;
    double firstMs = 0;
    double idleMs = 0;
    double cpuMs = 0;
    double rssMiB = 0;
    double rss3MiB = 0;
    double peakMiB = 0;
    double libraries = 0;
};

class StartWatch {
public:
    StartWatch(Display* display, int damageEvent) : display_(display), damageEvent_(damageEvent) {}

    Run Watch(const std::string& program, const std::string& folder, bool fresh) {
        Run run{fresh};
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, True);
        const double began = NowMs();
        pid_ = Spawn({program}, folder);
        if (pid_ <= 0) return run;
        main_ = None;
        Damage damage = None;
        bool first = false;
        double lastChange = 0;
        std::unordered_set<Window> watched;
        for (;;) {
            const double now = NowMs() - began;
            if (now > kGiveUpMs) break;
            if (first && now - lastChange >= kQuietMs && run.idleMs == 0) {
                run.idleMs = lastChange;
                run.cpuMs = ProcessorMs(pid_);
                run.rssMiB = StatusMiB(pid_, "VmRSS");
                run.libraries = LibraryCount(pid_);
            }
            if (run.mapMs > 0 && run.rss3MiB == 0 && now >= run.mapMs + kRssAfterMapMs) {
                run.rss3MiB = StatusMiB(pid_, "VmRSS");
            }
            if (run.idleMs > 0 && run.rss3MiB > 0 && now - lastChange >= kQuietMs) {
                run.ok = true;
                break;
            }
            if (XPending(display_) == 0) {
                pollfd wait{ConnectionNumber(display_), POLLIN, 0};
                poll(&wait, 1, 10);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            const double at = NowMs() - began;
            if (event.type == CreateNotify && watched.insert(event.xcreatewindow.window).second) {
                XSelectInput(display_, event.xcreatewindow.window, StructureNotifyMask);
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display_, event.xcreatewindow.window, &attributes) &&
                    attributes.map_state == IsViewable) {
                    TakeIfMain(event.xcreatewindow.window, at, run, damage);
                }
            } else if (event.type == MapNotify && main_ == None) {
                TakeIfMain(event.xmap.window, at, run, damage);
            } else if (event.type == damageEvent_ + XDamageNotify) {
                XDamageSubtract(display_, damage, None, None);
                lastChange = at;
                if (!first && ShowsPixels(display_, main_, width_, height_)) {
                    first = true;
                    run.firstMs = at;
                }
            }
        }
        if (run.idleMs == 0) run.idleMs = lastChange;
        if (run.rssMiB == 0) {
            run.cpuMs = ProcessorMs(pid_);
            run.rssMiB = StatusMiB(pid_, "VmRSS");
            run.libraries = LibraryCount(pid_);
        }
        run.peakMiB = StatusMiB(pid_, "VmHWM");
        if (damage != None) XDamageDestroy(display_, damage);
        XSelectInput(display_, DefaultRootWindow(display_), NoEventMask);
        XSync(display_, True);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        return run;
    }

private:
    // The main window: the program's first window mapped over half the
    // screen.
    void TakeIfMain(Window window, double at, Run& run, Damage& damage) {
        XWindowAttributes attributes;
        if (main_ != None || !XGetWindowAttributes(display_, window, &attributes)) return;
        const Screen* screen = DefaultScreenOfDisplay(display_);
        if (2L * attributes.width * attributes.height < static_cast<long>(screen->width) * screen->height) return;
        if (WindowPid(display_, window) != static_cast<unsigned long>(pid_)) return;
        main_ = window;
        width_ = attributes.width;
        height_ = attributes.height;
        run.mapMs = at;
        damage = XDamageCreate(display_, window, XDamageReportNonEmpty);
    }

    Display* display_;
    int damageEvent_;
    pid_t pid_ = -1;
    Window main_ = None;
    int width_ = 0;
    int height_ = 0;
};

bool Generate(const std::string& sample, const std::string& folder) {
    const pid_t pid = Spawn({sample, "--if-empty"}, folder);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-window-start-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Least(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

void PrintSummary(const std::vector<Run>& runs, bool fresh) {
    std::vector<double> map, first, idle, cpu, rss, rss3, peak, libraries;
    for (const Run& run : runs) {
        if (run.fresh != fresh || !run.ok) continue;
        map.push_back(run.mapMs);
        first.push_back(run.firstMs);
        idle.push_back(run.idleMs);
        cpu.push_back(run.cpuMs);
        rss.push_back(run.rssMiB);
        rss3.push_back(run.rss3MiB);
        peak.push_back(run.peakMiB);
        libraries.push_back(run.libraries);
    }
    std::printf("%-5s %zu runs, least/median: map %.0f/%.0f ms, first %.0f/%.0f ms, idle %.0f/%.0f ms, "
                "cpu %.0f/%.0f ms, rss %.0f/%.0f MiB, rss3 %.0f/%.0f MiB, peak %.0f/%.0f MiB, libs %.0f/%.0f\n",
                fresh ? "fresh" : "warm", map.size(), Least(map), Median(map), Least(first), Median(first),
                Least(idle), Median(idle), Least(cpu), Median(cpu), Least(rss), Median(rss), Least(rss3),
                Median(rss3), Least(peak), Median(peak), Least(libraries), Median(libraries));
}

void PrintLoad(const char* when) {
    double load[3] = {};
    if (getloadavg(load, 3) == 3) std::printf("load %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM SAMPLE_PROGRAM [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string program = std::filesystem::absolute(argv[1]).string();
    const std::string sample = std::filesystem::absolute(argv[2]).string();
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0;
    int damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "%s: needs an X display with the DAMAGE extension\n", argv[0]);
        return 1;
    }
    XSetErrorHandler(&IgnoreErrors);
    const std::string origin = MakeFolder();
    const std::string warm = MakeFolder();
    if (origin.empty() || warm.empty() || !Generate(sample, origin) || !Generate(sample, warm)) {
        std::fprintf(stderr, "%s: cannot generate the sample market\n", argv[0]);
        return 1;
    }
    StartWatch watch(display, damageEvent);
    // The warm folder's first start seeds its settings; the files are then
    // in the page cache for both kinds of run.
    watch.Watch(program, warm, false);
    PrintLoad("before");
    std::vector<Run> done;
    for (int i = 0; i < 2 * runs; ++i) {
        const bool fresh = i % 2 == 0;
        std::string folder = warm;
        if (fresh) {
            folder = MakeFolder();
            std::error_code error;
            std::filesystem::copy(origin, folder, std::filesystem::copy_options::recursive, error);
        }
        const Run run = watch.Watch(program, folder, fresh);
        if (fresh) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
        std::printf("%-5s %s map %5.0f ms  first %5.0f ms  idle %5.0f ms  cpu %5.0f ms  rss %4.0f MiB  "
                    "rss3 %4.0f MiB  peak %4.0f MiB  libs %3.0f\n",
                    fresh ? "fresh" : "warm", run.ok ? "  " : "!!", run.mapMs, run.firstMs, run.idleMs, run.cpuMs,
                    run.rssMiB, run.rss3MiB, run.peakMiB, run.libraries);
        std::fflush(stdout);
        done.push_back(run);
    }
    PrintLoad("after");
    PrintSummary(done, true);
    PrintSummary(done, false);
    std::error_code ignored;
    std::filesystem::remove_all(origin, ignored);
    std::filesystem::remove_all(warm, ignored);
    XCloseDisplay(display);
    return 0;
}
