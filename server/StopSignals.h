#pragma once
// How the quote server is stopped: SIGTERM or SIGINT, which the main thread
// takes, and SIGUSR1, which drops the clients. The stop waits for the
// server thread (a roll under way) and for the disk (a day undone, or the
// copies the rollback kept removed), which a busy machine can hold up for
// minutes: once it begins it has stopMs on the platform clock, and the end
// of that time or a second stop signal ends the process at once, with a
// line on stderr and exit code 1, as a kill would end it. The folder's
// rollback is made for that: its next start, the server's or the
// terminal's, puts right what the stop left.

#include <signal.h>

#include <functional>

#include "platform/base/WinTypes.h"

class StopSignals {
public:
    static constexpr DWORD kStopMs = 20000;

    // Blocks the signals in this thread and in the threads it starts from
    // now on.
    explicit StopSignals(DWORD stopMs = kStopMs);

    // Waits for a stop signal, or until stopAfterSeconds (0: none) have
    // passed; SIGUSR1 calls dropClients.
    void Wait(double stopAfterSeconds, const std::function<void()>& dropClients) const;
    // The stop begins.
    void BoundStop() const;

private:
    sigset_t signals_;
    DWORD stopMs_;
};
