// Runs the test quote server on its own: "quote_server [port]" listens on
// the loopback address (a free port when none is given), answers every
// request with the request itself, and stops on SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "tests/support/quoteserver/QuoteServer.h"

int main(int argc, char** argv) {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    testsupport::QuoteServer server(static_cast<WORD>(argc > 1 ? std::atoi(argv[1]) : 0));
    if (!server.IsListening()) {
        std::fprintf(stderr, "quote_server: cannot listen\n");
        return 1;
    }
    server.SetRequestHandler([](std::string_view request) { return std::vector<std::string>{std::string(request)}; });
    std::printf("quote_server: listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    return 0;
}
