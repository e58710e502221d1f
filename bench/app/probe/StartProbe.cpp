// The terminal started headless on the program folder of $JOLENSTAR_HOME,
// as the program starts it, for the start-up benchmark: once the main
// window shows the start page with the answers to its requests (sent by
// the request dispatcher after its delay), one byte (1) goes to
// descriptor 3 and the process ends at once.

#include <unistd.h>

#include <memory>

#include "app/ProgramStart.h"
#include "app/SnapshotTerminal.h"
#include "chart/core/RequestDispatchApi.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"

namespace {

// Beyond the dispatcher's delay, for its answers to be drawn.
constexpr DWORD kAnswerDrawnMs = 20;

}  // namespace

int main() {
    const ProgramStart start;
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>());
    const SnapshotTerminal terminal(kRequestDelayMs + kAnswerDrawnMs);
    const char painted = terminal.Window() ? 1 : 0;
    if (write(3, &painted, 1) != 1) _exit(1);
    _exit(0);
}
