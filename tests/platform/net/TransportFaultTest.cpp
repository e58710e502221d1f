/*
 * Makes the quote server refuse, garble, cut, stall or vanish, and checks what the owner window is
 * told and what the entry points return afterwards. Faults, login policies and request handlers
 * are set on the server before the record connects, and the waits then pump messages until the
 * expected report is recorded. Tables of cases give every case its own server and recorder, so no
 * fault or report leaks into the next one. Where timeouts matter the network clock is held and
 * moved by hand; the fixture's TearDown releases it.
 */
#include <algorithm>
#include <condition_variable>
#include <optional>
#include <thread>

#include "platform/net/AnswerCompressionApi.h"
#include "platform/net/NetClock.h"
#include "platform/net/detail/FramePayloadPool.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalLoop.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/platform/net/TransportFixture.h"
#include "tests/support/ui/WaitUntil.h"
#include "tests/support/quoteserver/AnswerPackets.h"

namespace nettest {
namespace {

using testsupport::AnswerPackets;
using testsupport::FaultPlan;
using Kind = plat::WireFrame::Kind;

// The same packet repeated count times; size is the text alone, so the packet is not shorter than
// that.
std::vector<std::string> Answers(std::size_t count, std::size_t size) {
    return std::vector<std::string>(count, AnswerPackets::Answer(0x0201, std::string(size, 'a')));
}

// Adds the check made after a connection is lost: the handle stays known until the owner releases
// it, and is unknown from then on.
class TransportFaultTest : public TransportTest {
protected:
    // The owner dropped the lost connection: the handle is forgotten.
    void ExpectForgottenAfterRelease(DWORD handle) {
        // Here sendFile with 0 is the release. The first call still finds the lost connection and
        // returns 1, the second finds nothing and returns 0, so their order matters.
        EXPECT_EQ(api_.sendFile(handle, 0), 1);
        EXPECT_EQ(api_.sendFile(handle, 0), 0);
        EXPECT_EQ(api_.isConnect(handle), 0);
        // A logged-in connection has status 0 as well, so isConnect is what tells the two apart.
        EXPECT_EQ(api_.getConnectStatus(handle, 0), 0);
        EXPECT_EQ(SendRequest(handle), 0);
    }
};

TEST_F(TransportFaultTest, ServerGoneReportsAFailedAttemptToRetry) {
    // Stopped before the connection starts, so the attempt cannot reach a login and has to end in
    // kRefused.
    server_.Stop();
    TestRecord record(owner_.Handle(), server_.Port());
    const DWORD handle = Connect(record);
    ASSERT_TRUE(WaitForEvents(CommEvent::kRefused));
    const testsupport::CommReport refused = owner_.ReportsOf(CommEvent::kRefused)[0];
    // State 0 leaves the attempt open to a retry; a final refusal by the server carries 1 instead.
    EXPECT_EQ(refused.state, 0u);
    EXPECT_FALSE(refused.hasDetail);
    EXPECT_EQ(api_.isConnect(handle), 0);
    EXPECT_EQ(api_.getConnectStatus(handle, 0), 0);
    EXPECT_NE(api_.getLastError(handle, 0), 0);
}

TEST_F(TransportFaultTest, BrokenLoginsFailTheAttempt) {
    struct Case {
        const char* name;
        std::optional<FaultPlan> fault;
        std::string packet;
    };
    // Text length 100 in a packet that holds 3 bytes of text.
    std::string lying = AnswerPackets::LoginAnswer(kStockLogin, 1, 1, 0, "abc");
    // Relies on LoginAnswer keeping its text length at offset 20. If that layout moves, this write
    // damages some other field and the case tests something else.
    lying[20] = 100;
    // Three cases spoil the answer through a fault; the other two leave the fault unset and hand
    // the server a malformed packet to send as its login answer.
    const Case cases[] = {
        {"silent server", FaultPlan{FaultPlan::Kind::Drop, Kind::LoginAnswer}, {}},
        {"garbled answer", FaultPlan{FaultPlan::Kind::Garble, Kind::LoginAnswer}, {}},
        {"cut answer", FaultPlan{FaultPlan::Kind::Truncate, Kind::LoginAnswer, 0, 10}, {}},
        {"text longer than the packet", std::nullopt, lying},
        {"compressed stream longer than the packet", std::nullopt,
         plat::CompressAnswer(std::string(100, 'z')).substr(0, 20)},
    };
    // The second value is the login's time, which Advance(300) below uses up exactly. The
    // transport is shared by the whole process, so SetUp puts the defaults back for the next test.
    plat::detail::Transport::Instance().SetTimeouts({5000, 300, 30000});
    // Held before the first connection, so that no login runs out of time by itself on a slow
    // machine.
    plat::NetClock::Hold();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::QuoteServer server;
        testsupport::LoginPolicy policy;
        policy.packet = c.packet;
        server.SetLoginPolicy(policy);
        if (c.fault) server.AddFault(*c.fault);
        testsupport::CommEventRecorder owner;
        TestRecord record(owner.Handle(), server.Port());
        const DWORD handle = Connect(record);
        // The login's time runs out once the server has it.
        ASSERT_TRUE(server.WaitForLogins(1, kWaitMs));
        // Advancing before the server has the login could end the attempt without the fault coming
        // into play. For the silent server this step is what ends the attempt, since no answer
        // comes.
        plat::NetClock::Advance(300);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !owner.ReportsOf(CommEvent::kRefused).empty(); }));
        EXPECT_EQ(owner.ReportsOf(CommEvent::kRefused)[0].state, 0u);
        // A broken login answer must not be passed on to the owner, not even next to the refusal.
        EXPECT_TRUE(owner.ReportsOf(CommEvent::kLoginAnswer).empty());
        EXPECT_EQ(api_.isConnect(handle), 0);
        EXPECT_TRUE(server.WaitForClients(0, kWaitMs));
    }
}

// Once logged in, a failure must come out as kLost, be the owner's last report, and leave a handle
// the owner can still release once.
TEST_F(TransportFaultTest, BrokenAnswersAndLostServersDropTheConnection) {
    struct Case {
        const char* name;
        std::optional<FaultPlan> fault;
        bool dropClients;
    };
    // The faults aim at Answer frames, so the login goes through untouched. The last case has no
    // fault and drops the clients instead.
    const Case cases[] = {
        {"garbled header", FaultPlan{FaultPlan::Kind::Garble, Kind::Answer}, false},
        {"oversize length", FaultPlan{FaultPlan::Kind::Oversize, Kind::Answer}, false},
        {"closed mid-answer", FaultPlan{FaultPlan::Kind::Truncate, Kind::Answer, 0, 5000}, false},
        {"reset mid-answer", FaultPlan{FaultPlan::Kind::Reset, Kind::Answer, 0, 5000}, false},
        {"server gone", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::QuoteServer server;
        // A body of 40000 bytes is far longer than the 5000 in the cut and reset plans, so those
        // strike inside the answer.
        server.SetRequestHandler([](std::string_view) { return Answers(1, 40000); });
        if (c.fault) server.AddFault(*c.fault);
        testsupport::CommEventRecorder owner;
        TestRecord record(owner.Handle(), server.Port());
        const DWORD handle = Connect(record);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !owner.ReportsOf(CommEvent::kLoginAnswer).empty(); }));
        if (c.dropClients) server.DropClients(false);
        // The result is left unchecked because in the last case the connection is already being
        // dropped, and the request may or may not be taken.
        SendRequest(handle);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !owner.ReportsOf(CommEvent::kLost).empty(); }));
        EXPECT_EQ(owner.ReportsOf(CommEvent::kLost)[0].state, 1u);
        // There may be no answer reports here at all. Those that did arrive must be partial, as a
        // kComplete would pass off a broken answer as whole.
        for (const auto& answer : owner.ReportsOf(CommEvent::kAnswerData)) {
            EXPECT_EQ(answer.state, CommEvent::kArriving);
        }
        EXPECT_EQ(owner.Reports().back().code, CommEvent::kLost);
        ExpectForgottenAfterRelease(handle);
    }
}

// The buffers kept for a connection's large answers go when it is lost.
TEST_F(TransportFaultTest, ALostConnectionKeepsNoBuffersOfItsAnswers) {
    testsupport::QuoteServer server;
    server.SetRequestHandler([](std::string_view) { return Answers(3, 300000); });
    testsupport::CommEventRecorder owner;
    TestRecord record(owner.Handle(), server.Port());
    const DWORD handle = Connect(record);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !owner.ReportsOf(CommEvent::kLoginAnswer).empty(); }));
    SendRequest(handle);
    // Counts complete answers and not reports, since a large answer may also be reported several
    // times while it arrives.
    const auto complete = [&owner] {
        const auto answers = owner.ReportsOf(CommEvent::kAnswerData);
        return std::count_if(answers.begin(), answers.end(),
                             [](const auto& answer) { return answer.state == CommEvent::kComplete; });
    };
    ASSERT_TRUE(testsupport::WaitUntil([&] { return complete() == 3; }));
    // Shows that buffers really are kept while the connection lives; without this the zero below
    // would prove nothing.
    EXPECT_GT(plat::detail::FramePayloadPool::ProcessKeptBytes(), 0u);
    server.DropClients(false);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !owner.ReportsOf(CommEvent::kLost).empty(); }));
    // The buffers must be gone by the time kLost is recorded, before the owner releases the
    // handle.
    EXPECT_EQ(plat::detail::FramePayloadPool::ProcessKeptBytes(), 0u);
    ExpectForgottenAfterRelease(handle);
}

TEST_F(TransportFaultTest, SlowFramesArriveWhole) {
    const std::string answer = AnswerPackets::Answer(0x0201, std::string(180, 's'));
    server_.SetRequestHandler([&](std::string_view) { return std::vector<std::string>{answer}; });
    // Sent slowly, the frame reaches the transport in pieces, which it has to put together again.
    server_.AddFault({FaultPlan::Kind::Slow, Kind::Answer, 1, 3});
    TestRecord record(owner_.Handle(), server_.Port());
    const DWORD handle = ConnectAndLogIn(record);
    ASSERT_EQ(SendRequest(handle), 1);
    ASSERT_TRUE(WaitForCompleteAnswer());
    // The last report is compared because earlier ones may hold just the first part of the packet.
    EXPECT_EQ(owner_.ReportsOf(CommEvent::kAnswerData).back().packet, answer);
}

TEST_F(TransportFaultTest, ProbeReportsAServerThatStoppedAnswering) {
    // The third value, 200, is how long a probe may stay unanswered.
    plat::detail::Transport::Instance().SetTimeouts({5000, 5000, 200});
    testsupport::LoginPolicy policy;
    policy.answerPings = false;
    server_.SetLoginPolicy(policy);
    TestRecord record(owner_.Handle(), server_.Port());
    // Held before the login so that the probe's start is exact: at 0 the probe goes out, at 200
    // the limit is reached but not passed and the result is still 1, at 201 it is 0.
    plat::NetClock::Hold();
    const DWORD handle = ConnectAndLogIn(record);
    EXPECT_EQ(api_.sendData(handle, nullptr, -1), 1);  // the probe goes out
    plat::NetClock::Advance(200);
    EXPECT_EQ(api_.sendData(handle, nullptr, -1), 1);  // and may still be answered
    plat::NetClock::Advance(1);
    EXPECT_EQ(api_.sendData(handle, nullptr, -1), 0);
}

TEST_F(TransportFaultTest, DisconnectWhileReportsWaitDeliversNoMore) {
    server_.SetRequestHandler([](std::string_view) { return Answers(200, 300); });
    TestRecord record(owner_.Handle(), server_.Port());
    const DWORD handle = ConnectAndLogIn(record);
    // Disconnects from inside the delivery of the first answer, while up to 199 more may be
    // waiting. The hook is set after the login, when handle has its value.
    owner_.SetHook([&](const testsupport::CommReport& event) {
        if (event.code == CommEvent::kAnswerData) api_.disconnect(handle);
    });
    ASSERT_EQ(SendRequest(handle), 1);
    ASSERT_TRUE(WaitForEvents(CommEvent::kAnswerData));
    EXPECT_TRUE(server_.WaitForClients(0, kWaitMs));
    // Pumps once more after the close, so that a report still queued would show up in the count
    // below.
    plat::PumpWaitingMessages();
    EXPECT_EQ(owner_.ReportsOf(CommEvent::kAnswerData).size(), 1u);
    EXPECT_EQ(api_.isConnect(handle), 0);
}

TEST_F(TransportFaultTest, OwnerDestroyedWhileAnAnswerIsInFlight) {
    server_.SetRequestHandler([](std::string_view) { return Answers(3, 100000); });
    // Slowed so that the three answers are still on their way when the window is destroyed.
    server_.AddFault({FaultPlan::Kind::Slow, Kind::Answer, 2, 16 * 1024});
    TestRecord record(owner_.Handle(), server_.Port());
    const DWORD handle = ConnectAndLogIn(record);
    ASSERT_EQ(SendRequest(handle), 1);
    ASSERT_TRUE(server_.WaitForRequests(1, kWaitMs));
    // Nothing is pumped between this count and Destroy, so a higher count at the end means a
    // report came after the owner was gone.
    const std::size_t before = owner_.Reports().size();
    owner_.Destroy();
    // The transport notices the owner is gone and closes the connection.
    EXPECT_TRUE(server_.WaitForClients(0, kWaitMs));
    EXPECT_EQ(api_.isConnect(handle), 0);
    plat::PumpWaitingMessages();
    EXPECT_EQ(owner_.Reports().size(), before);
}

TEST_F(TransportFaultTest, ModalLoopOnTheOwnerThreadReceivesAnswers) {
    server_.SetRequestHandler([](std::string_view) { return Answers(5, 1000); });
    TestRecord record(owner_.Handle(), server_.Port());
    const DWORD handle = ConnectAndLogIn(record);
    testsupport::CommEventRecorder dialog;
    plat::ModalLoop loop(dialog.Handle(), owner_.Handle());
    // Ends the loop from within a report, and counts reports, so it relies on each 1000-byte
    // answer coming as a single one.
    owner_.SetHook([&](const testsupport::CommReport&) {
        if (owner_.ReportsOf(CommEvent::kAnswerData).size() == 5) loop.End(1);
    });
    // Ends a loop that waits in vain, so the test cannot hang.
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock guard(lock);
        // The predicate covers a notification sent before the wait begins: done is then already
        // true and no close is posted.
        if (!finished.wait_for(guard, std::chrono::milliseconds(kWaitMs), [&] { return done; })) {
            // Posted because this runs on the watchdog's thread; the dialog's own thread handles
            // the close inside its loop.
            PostMessage(dialog.Handle(), WM_CLOSE, 0, 0);
        }
    });
    ASSERT_EQ(SendRequest(handle), 1);
    const int result = loop.Run(plat::ModalLoop::kNoKickIdle);
    {
        // Set under the lock, so the change cannot fall between the watchdog's check and its wait
        // and be missed.
        std::lock_guard guard(lock);
        done = true;
    }
    finished.notify_all();
    // Joined before the lock, the condition and the dialog it refers to go out of scope.
    watchdog.join();
    // 1 is the value the hook passes to End, so the loop ended through the answers.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(owner_.ReportsOf(CommEvent::kAnswerData).size(), 5u);
}

}  // namespace
}  // namespace nettest
