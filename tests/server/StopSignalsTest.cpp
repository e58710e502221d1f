#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sys/Clock.h"
#include "server/StopSignals.h"
#include "tests/support/ChildProcess.h"

namespace {

// A server whose stop never ends (a disk that holds up its undo), with the
// bound given: it reports when it waits for the stop signal and when the
// stop has begun.
bool RunEndlessStop(const testsupport::ChildProcess::Report& report, DWORD stopMs) {
    // A child that is never ended fails the test instead of holding it.
    alarm(60);
    plat::Clock::InstallVirtual(0, 1710468000);
    const StopSignals signals(stopMs);
    report(1);
    signals.Wait(0, [] {});
    signals.BoundStop();
    report(2);
    for (;;) pause();
}

const bool kBoundedStop = testsupport::ChildProcess::Register(
    "StopSignalsTest.Bounded",
    [](const testsupport::ChildProcess::Report& report) { return RunEndlessStop(report, StopSignals::kStopMs); });
const bool kLongStop = testsupport::ChildProcess::Register(
    "StopSignalsTest.Long", [](const testsupport::ChildProcess::Report& report) { return RunEndlessStop(report, 0xFFFFFFF0); });

// SIGTERM stops the server; a stop that does not end within its bound, or
// that is asked for again, ends the process at once, failing.
TEST(StopSignalsTest, AStopThatDoesNotEndInTimeOrIsAskedForAgainEndsTheProcess) {
    struct Case {
        const char* body;
        bool askedAgain;
    };
    for (const Case c : {Case{"StopSignalsTest.Bounded", false}, Case{"StopSignalsTest.Long", true}}) {
        testsupport::ChildProcess child(c.body);
        ASSERT_EQ(child.NextReport(), 1) << c.body;
        child.Signal(SIGTERM);
        ASSERT_EQ(child.NextReport(), 2) << c.body;
        if (c.askedAgain) child.Signal(SIGINT);
        const int status = child.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << c.body << ": " << status;
    }
}

}  // namespace
