#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "disk/files/LocalDataPaths.h"
#include "platform/sys/UnsyncedWrites.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "server/SampleQuoteServer.h"
#include "server/ServerFolder.h"
#include "server/StopSignals.h"
#include "server/TerminalSite.h"

// The quote server of the sample market, on the loopback address only:
//   jolenstar-server [--folder DIR] [--port N] [--speed X] [--from HH:MM]
//                    [--stop-after SECONDS] [--faults SECONDS] [--small] [--seed N]
// plays the next open day of the sample in the terminal's program folder
// ($JOLENSTAR_HOME, else $XDG_DATA_HOME/jolenstar), so that the day goes on
// from the terminal's history and is in it after the close, or in a folder
// of its own (DIR); a folder without market data gets a new sample. It
// plays from the stock markets' open or the given time, at the given
// speed (60: a minute a second); it prints the port it listens on, pushes
// as the day goes, rolls the day into the history at the stock markets'
// close and stops on SIGTERM or SIGINT, or after the given seconds (a day
// stopped before its roll leaves the folder as it was); a stop that takes
// longer than 20 seconds, or is asked for again, ends the process at once
// and leaves the rest to the folder's next start. A folder another server
// plays in is refused. SIGUSR1 resets every connection, as a
// failing network would; --faults spoils an answer that often, each time
// with the next kind of fault.
//   jolenstar-server --point-terminal PORT|off
// points the quote site of the terminal's program folder ($JOLENSTAR_HOME,
// else ~/.local/share/jolenstar) at the server on that port, or stops it
// connecting at start.
namespace {

constexpr int kFailed = 1;
constexpr int kMinutesPerHour = 60;

struct Arguments {
    std::string folder;
    SampleQuoteServer::Settings settings;
    SampleSize size = SampleSize::kDefault;
    std::uint64_t seed = SampleOptions().seed;
    double stopAfterSeconds = 0;
    std::optional<std::string> pointTerminal;
    bool valid = true;
};

int MinuteOf(std::string_view text) {
    int hours = 0;
    int minutes = 0;
    if (std::sscanf(std::string(text).c_str(), "%d:%d", &hours, &minutes) != 2 || hours < 0 || hours > 23 ||
        minutes < 0 || minutes >= kMinutesPerHour) {
        return -2;
    }
    return hours * kMinutesPerHour + minutes;
}

Arguments ParseArguments(int argc, char** argv) {
    Arguments arguments;
    SampleQuoteServer::Settings& settings = arguments.settings;
    for (int i = 1; i < argc && arguments.valid; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--small") {
            arguments.size = SampleSize::kSmall;
        } else if (!hasValue) {
            arguments.valid = false;
        } else if (arg == "--folder") {
            arguments.folder = argv[++i];
        } else if (arg == "--port") {
            settings.port = static_cast<WORD>(std::atoi(argv[++i]));
        } else if (arg == "--speed") {
            settings.speed = std::atof(argv[++i]);
            arguments.valid = settings.speed > 0;
        } else if (arg == "--from") {
            settings.startMinute = MinuteOf(argv[++i]);
            arguments.valid = settings.startMinute >= 0;
        } else if (arg == "--stop-after") {
            arguments.stopAfterSeconds = std::atof(argv[++i]);
        } else if (arg == "--faults") {
            settings.faultEveryMs = static_cast<DWORD>(std::atof(argv[++i]) * 1000);
        } else if (arg == "--seed") {
            arguments.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--point-terminal") {
            arguments.pointTerminal = argv[++i];
        } else {
            arguments.valid = false;
        }
    }
    return arguments;
}

int PointTerminal(const std::string& port) {
    const bool written = port == "off" ? TerminalSite::Release() : TerminalSite::PointAt(static_cast<WORD>(std::atoi(port.c_str())));
    if (written) return 0;
    std::fprintf(stderr, "jolenstar-server: the terminal's site settings could not be written\n");
    return kFailed;
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments arguments = ParseArguments(argc, argv);
    if (!arguments.valid) {
        std::fprintf(stderr,
                     "usage: jolenstar-server [--folder DIR] [--port N] [--speed X] [--from HH:MM] [--stop-after SECONDS]\n"
                     "                        [--faults SECONDS] [--small] [--seed N]\n"
                     "       jolenstar-server --point-terminal PORT|off\n");
        return kFailed;
    }
    if (arguments.pointTerminal) return PointTerminal(*arguments.pointTerminal);
    if (!arguments.folder.empty()) setenv("JOLENSTAR_HOME", arguments.folder.c_str(), 1);
    const StopSignals signals;
    // A folder of the server's own is made again at will; the terminal's
    // holds the user's settings too.
    std::optional<plat::UnsyncedWrites> regenerable;
    if (!arguments.folder.empty()) regenerable.emplace();
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>());
    ServerFolder folder;
    std::string error;
    if (!folder.Claim(error)) {
        std::fprintf(stderr, "jolenstar-server: %s\n", error.c_str());
        return kFailed;
    }
    InitLocalDataPaths();
    const std::optional<SampleOptions> sample = ServerFolder::Prepare(arguments.size, arguments.seed, error);
    if (!sample) {
        std::fprintf(stderr, "jolenstar-server: %s\n", error.c_str());
        return kFailed;
    }
    SampleQuoteServer server(*sample, arguments.settings);
    if (!server.IsListening()) {
        std::fprintf(stderr, "jolenstar-server: cannot listen on 127.0.0.1:%u\n", static_cast<unsigned>(arguments.settings.port));
        return kFailed;
    }
    std::printf("jolenstar-server: listening on 127.0.0.1:%u, playing %d at speed %g\n",
                static_cast<unsigned>(server.Port()), server.Date(), arguments.settings.speed);
    std::fflush(stdout);
    signals.Wait(arguments.stopAfterSeconds, [&server] { server.DropClients(); });
    signals.BoundStop();
    plat::Backend::Install(nullptr);
    return 0;
}
