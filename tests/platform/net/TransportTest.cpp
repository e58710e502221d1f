/*
 * Checks the transport while the server behaves: binding the entry points, logging in, sending
 * requests, and the order, content and thread of the reports. A test sets up the server's policy
 * or handler, connects a record naming the owner window, then sends requests and compares the
 * recorded reports with packets built by the same helpers the server's answers come from. Packets
 * are expected exactly as sent, so compressed ones are inflated here and not by the transport.
 * Most waits pump messages in the fixture's way, while WaitInQueue blocks in the thread's queue to
 * cover the path where the owner's thread reads the connection itself.
 */
#include <thread>

#include "platform/net/AnswerCompressionApi.h"
#include "platform/net/detail/TransportRecord.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ThreadQueue.h"
#include "tests/platform/net/TransportFixture.h"
#include "tests/support/ui/WaitUntil.h"
#include "tests/support/quoteserver/AnswerPackets.h"

namespace nettest {
namespace {

using testsupport::AnswerPackets;

// Answers each request with an answer of its type carrying "re:" and the
// request's body.
std::vector<std::string> EchoBody(std::string_view request) {
    // The type is stored low byte first: the bytes 01 02 give 0x0201. Going through BYTE keeps a
    // byte above 0x7F from being widened as a negative number.
    const WORD type = static_cast<WORD>(static_cast<BYTE>(request[0]) | static_cast<BYTE>(request[1]) << 8);
    // The request must hold at least kPayloadAt bytes, as substr throws when it starts past the
    // end.
    return {AnswerPackets::Answer(type, "re:" + std::string(request.substr(kPayloadAt)))};
}

// An answer of a megabyte whose bytes differ from their neighbours.
std::string LongAnswer() {
    std::string body(1 << 20, '\0');
    // The values run 0, 7, 14 and so on, cut to a byte, and repeat after 256 positions. A piece
    // lost, doubled or misplaced therefore shows up, unless it is off by a multiple of 256.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7);
    return AnswerPackets::Answer(0x0402, body);
}

// Reports of the answer arriving, growing, then of the whole answer.
void ExpectProgressThenWhole(const std::vector<testsupport::CommReport>& answers, const std::string& answer) {
    // Needs one progress report and the final one at the least; this also makes the use of back()
    // below valid.
    ASSERT_GE(answers.size(), 2u);
    LONG lastReceived = 0;
    // Stops before the last report, which is the whole answer. Writing i + 1 on the left avoids an
    // unsigned size() - 1 that would wrap on an empty list.
    for (std::size_t i = 0; i + 1 < answers.size(); ++i) {
        EXPECT_EQ(answers[i].state, CommEvent::kArriving);
        EXPECT_EQ(answers[i].total, static_cast<LONG>(answer.size()));
        // Two reports may carry the same count, but it must not go back.
        EXPECT_GE(answers[i].received, lastReceived);
        EXPECT_GT(answers[i].received, 0);
        EXPECT_LT(answers[i].received, answers[i].total);
        // A progress report holds all bytes received so far from the start of the answer, not just
        // the newest piece.
        EXPECT_EQ(answers[i].packet, answer.substr(0, static_cast<std::size_t>(answers[i].received)));
        lastReceived = answers[i].received;
    }
    EXPECT_EQ(answers.back().packet, answer);
    EXPECT_EQ(answers.back().received, answers.back().total);
}

// Waits as a message loop does, blocked in the thread's queue between
// pumps (where the thread reads its connections itself).
::testing::AssertionResult WaitInQueue(const std::function<bool()>& condition, std::string_view what) {
    auto& queue = plat::ThreadQueue::Current();
    const std::uint64_t end = plat::Clock::Now() + kWaitMs;
    for (;;) {
        // Marked before the pump, so that something arriving between the pump and the wait still
        // ends the wait.
        queue.Mark();
        plat::PumpWaitingMessages();
        // Tested before the deadline, so a condition met in the last round still counts as
        // success.
        if (condition()) return ::testing::AssertionSuccess();
        if (plat::Clock::Now() > end) return ::testing::AssertionFailure() << "gave up waiting for " << what;
        // Sleeps for 50 ms at most, so the condition and the deadline are looked at again even
        // when nothing arrives.
        queue.WaitForArrival(plat::Clock::Now() + 50);
    }
}

TEST_F(TransportTest, EntryPointsAreFoundByNameAndTakeTheirArguments) {
    // Checked with ASSERT because a missing entry would be called through a null pointer further
    // down.
    ASSERT_TRUE(api_.commInit && api_.connect && api_.isConnect && api_.disconnect && api_.sendData &&
                api_.sendFile && api_.getLastError && api_.setCommOptions && api_.setControlColor &&
                api_.getConnectStatus);
    TestRecord record(owner_.Handle(), server_.Port());
    EXPECT_NE(api_.commInit("C:\\JolenStar\\Communication.ini", record.Data()), 0);
    // A missing record is turned down with 0, while the same path with a record gives a nonzero
    // result.
    EXPECT_EQ(api_.commInit("C:\\JolenStar\\Communication.ini", nullptr), 0);
    EXPECT_EQ(api_.setCommOptions(0, record.Data(), owner_.Handle(), 1, record.Data()), 1);
    api_.setControlColor(1, 2);
    EXPECT_EQ(api_.connect(nullptr), 0);
    // Without an owner window there is nobody to report to: connect returns 0 and leaves the
    // handle field untouched.
    TestRecord ownerless(HWND(), server_.Port());
    EXPECT_EQ(api_.connect(ownerless.Data()), 0);
    EXPECT_EQ(ownerless.Handle(), 0u);
}

TEST_F(TransportTest, ConnectsLogsInAndAnswersRequestsOnTheOwnerThread) {
    testsupport::LoginPolicy policy;
    policy.serverId = 77;
    policy.kindFlags = 0x0011;
    policy.configText = "[站点]\r\n";
    server_.SetLoginPolicy(policy);
    server_.SetRequestHandler(EchoBody);
    TestRecord record(owner_.Handle(), server_.Port());
    record.SetLogin(2, "张三", "secret");
    record.SetPending("pending");
    DWORD handleAtFirstEvent = 0;
    // Reads the handle field during the first report. The transport must fill it in before it
    // reports anything, or an owner could not tell which connection the report is about.
    owner_.SetHook([&](const testsupport::CommReport&) {
        if (handleAtFirstEvent == 0) handleAtFirstEvent = record.Handle();
    });

    const DWORD handle = ConnectAndLogIn(record);
    EXPECT_EQ(record.Handle(), handle);
    EXPECT_EQ(handleAtFirstEvent, handle);
    const auto events = owner_.Reports();
    // Exactly two reports up to here: the attempt starting and the login answer.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].code, CommEvent::kConnecting);
    // Built again from the policy's values, which shows that the packet reached the owner byte for
    // byte.
    EXPECT_EQ(events[1].packet, AnswerPackets::LoginAnswer(kStockLogin, 77, 0x0011, 0, "[站点]\r\n"));
    for (const auto& event : events) {
        EXPECT_EQ(event.connection, handle);
        EXPECT_EQ(event.loginType, kStockLogin);
        // Reports come on the thread that owns the window, whichever thread did the network work.
        EXPECT_EQ(event.thread, GetCurrentThreadId());
    }
    const auto logins = server_.Logins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].loginType, kStockLogin);
    EXPECT_EQ(logins[0].loginFlag, 2);
    EXPECT_EQ(logins[0].user, "张三");
    EXPECT_EQ(logins[0].password, "secret");
    EXPECT_EQ(logins[0].pendingData, "pending");
    EXPECT_EQ(api_.isConnect(handle), 1);
    // Status 0 together with isConnect 1 means logged in; during an attempt the status is 1 or 2.
    EXPECT_EQ(api_.getConnectStatus(handle, 0), 0);
    // Null data with length -1 is the probe, not a request; it returns 1 on a connection that is
    // up.
    EXPECT_EQ(api_.sendData(handle, nullptr, -1), 1);

    // The second request goes out without waiting for the first answer, so the checks below also
    // cover the order of the answers.
    for (const char* body : {"one", "two"}) EXPECT_EQ(SendRequest(handle, 0x0201, body), 1);
    ASSERT_TRUE(WaitForEvents(CommEvent::kAnswerData, 2));
    const auto answers = owner_.ReportsOf(CommEvent::kAnswerData);
    EXPECT_EQ(answers[0].packet, AnswerPackets::Answer(0x0201, "re:one"));
    EXPECT_EQ(answers[1].packet, AnswerPackets::Answer(0x0201, "re:two"));
    for (const auto& answer : answers) {
        EXPECT_EQ(answer.state, CommEvent::kComplete);
        EXPECT_EQ(answer.total, static_cast<LONG>(answer.packet.size()));
        EXPECT_EQ(answer.received, answer.total);
        EXPECT_EQ(answer.thread, GetCurrentThreadId());
    }
    EXPECT_EQ(api_.disconnect(handle), 0);
    EXPECT_EQ(api_.isConnect(handle), 0);
    // The first disconnect gives 0, a repeated one gives 1 because the handle is no longer known.
    EXPECT_EQ(api_.disconnect(handle), 1);
    EXPECT_TRUE(server_.WaitForClients(0, kWaitMs));
}

TEST_F(TransportTest, AttemptReportsStatusOneOrTwoAndRefusesRequestsUntilLoggedIn) {
    // Holds back the login answer, which leaves time to look at the connection in the middle of
    // its attempt.
    server_.AddFault({testsupport::FaultPlan::Kind::Delay, plat::WireFrame::Kind::LoginAnswer, 300});
    TestRecord record(owner_.Handle(), server_.Port());
    const DWORD handle = Connect(record);
    const LONG status = api_.getConnectStatus(handle, 0);
    // Which of the two it is depends on how far the attempt has come at this moment, so both are
    // accepted.
    EXPECT_TRUE(status == 1 || status == 2) << status;
    // A request made before the login is turned down and not kept for later.
    EXPECT_EQ(SendRequest(handle), 0);
    EXPECT_EQ(api_.sendData(handle, nullptr, -1), 0);
    EXPECT_EQ(api_.isConnect(handle), 0);
    ASSERT_TRUE(server_.WaitForLogins(1, kWaitMs));
    // With the login in the server's hands the status is settled at 2 until the answer arrives.
    EXPECT_EQ(api_.getConnectStatus(handle, 0), 2);

    ASSERT_TRUE(WaitForEvents(CommEvent::kLoginAnswer));
    EXPECT_EQ(api_.getConnectStatus(handle, 0), 0);
    EXPECT_EQ(api_.isConnect(handle), 1);
    const std::string request = Request(0x0201);
    // Length 0 is refused even with valid data, and null data is refused with a positive length;
    // null is accepted together with -1, as the probe.
    EXPECT_EQ(api_.sendData(handle, request.data(), 0), 0);
    EXPECT_EQ(api_.sendData(handle, nullptr, 5), 0);
    // One above the valid handle stands for an unknown one. It gets 0 here and also as its status
    // below, the same status a logged-in connection has.
    EXPECT_EQ(SendRequest(handle + 1), 0);
    EXPECT_EQ(SendRequest(handle), 1);
    EXPECT_EQ(api_.getConnectStatus(handle + 1, 0), 0);
}

TEST_F(TransportTest, LoginAnswersAndRefusalsReachTheOwner) {
    struct Case {
        const char* name;
        testsupport::LoginPolicy policy;
        DWORD code;
        ULONG_PTR state;
        const char* reason;
    };
    testsupport::LoginPolicy message;
    message.message = "欢迎";
    testsupport::LoginPolicy compressed;
    compressed.compress = true;
    compressed.configText = std::string(3000, 'c');
    testsupport::LoginPolicy finalRefusal;
    // Both flags are needed: refuse alone gives state 0, and refuseFinal turns that into state 1.
    finalRefusal.refuse = finalRefusal.refuseFinal = true;
    finalRefusal.refuseReason = "用户已停用";
    testsupport::LoginPolicy quietRefusal;
    quietRefusal.refuse = true;
    const Case cases[] = {
        {"message", message, CommEvent::kLoginAnswer, 0, nullptr},
        {"compressed", compressed, CommEvent::kLoginAnswer, 0, nullptr},
        {"final refusal", finalRefusal, CommEvent::kRefused, 1, "用户已停用"},
        {"refusal without reason", quietRefusal, CommEvent::kRefused, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::QuoteServer server;
        server.SetLoginPolicy(c.policy);
        testsupport::CommEventRecorder owner;
        TestRecord record(owner.Handle(), server.Port());
        const DWORD handle = Connect(record);
        // Report 0 is the start of the attempt and report 1 its outcome, so two reports are enough
        // to judge a case.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return owner.Reports().size() >= 2; }));
        const testsupport::CommReport event = owner.Reports()[1];
        EXPECT_EQ(event.code, c.code);
        EXPECT_EQ(event.state, c.state);
        // A login answer comes with detail, a refusal just when the server gave a reason. The
        // refusal without one must not show an empty text as if it were a reason.
        EXPECT_EQ(event.hasDetail, c.reason != nullptr || c.code == CommEvent::kLoginAnswer);
        if (c.reason) {
            EXPECT_EQ(event.text, c.reason);
        }
        EXPECT_EQ(api_.isConnect(handle), c.code == CommEvent::kLoginAnswer ? 1 : 0);
        if (c.policy.compress) {
            // The owner gets the packet still compressed, and it is inflated here for the
            // comparison.
            EXPECT_EQ(plat::InflateAnswer(event.packet), AnswerPackets::LoginAnswer(kStockLogin, 1, 1, 0, c.policy.configText));
        } else if (c.code == CommEvent::kLoginAnswer) {
            // The message case passes -1 where an answer with configuration text has 0, so the two
            // texts are told apart by that argument.
            EXPECT_EQ(event.packet, AnswerPackets::LoginAnswer(kStockLogin, 1, 1, -1, "欢迎"));
        }
        // Closed before this case's recorder and server are destroyed at the end of the round.
        api_.disconnect(handle);
    }
}

TEST_F(TransportTest, CompressedAndBatchAnswersAndPushesArriveAsSent) {
    const std::string inner = AnswerPackets::Answer(0x0301, std::string(5000, 'q'));
    // A batch with a compressed answer inside. The transport must hand it over as one packet,
    // without splitting it or unpacking what it holds.
    const std::string batch =
        AnswerPackets::Batch({AnswerPackets::Answer(0x0202, "a"), plat::CompressAnswer(inner)});
    server_.SetRequestHandler([&](std::string_view) {
        // One request gets two answers, so the transport may not assume that they come in pairs.
        return std::vector<std::string>{plat::CompressAnswer(inner), batch};
    });
    TestRecord record(owner_.Handle(), server_.Port());
    const DWORD handle = ConnectAndLogIn(record);
    ASSERT_EQ(SendRequest(handle, 0x0301), 1);
    ASSERT_TRUE(WaitForEvents(CommEvent::kAnswerData, 2));
    const std::string push = AnswerPackets::Answer(0x0A01, "push", 0, 1);
    server_.StartPushes(push, 20);
    // Two answers plus at least three pushes make five. More pushes may arrive before they are
    // stopped, so the loop below looks at places 2 to 4 and leaves the rest alone.
    ASSERT_TRUE(WaitForEvents(CommEvent::kAnswerData, 5));
    server_.StopPushes();

    const auto answers = owner_.ReportsOf(CommEvent::kAnswerData);
    EXPECT_EQ(plat::InflateAnswer(answers[0].packet), inner);
    EXPECT_EQ(answers[1].packet, batch);
    for (std::size_t i = 2; i < 5; ++i) EXPECT_EQ(answers[i].packet, push);
}

TEST_F(TransportTest, LongAnswerReportsItsProgressBeforeItCompletes) {
    const std::string answer = LongAnswer();
    server_.SetRequestHandler([&](std::string_view) { return std::vector<std::string>{answer}; });
    // Slowed so that the megabyte cannot arrive at once and progress reports have to appear.
    server_.AddFault({testsupport::FaultPlan::Kind::Slow, plat::WireFrame::Kind::Answer, 5, 64 * 1024});
    TestRecord record(owner_.Handle(), server_.Port());
    const DWORD handle = ConnectAndLogIn(record);
    ASSERT_EQ(SendRequest(handle, 0x0402), 1);
    ASSERT_TRUE(WaitForCompleteAnswer());
    ExpectProgressThenWhole(owner_.ReportsOf(CommEvent::kAnswerData), answer);
}

TEST_F(TransportTest, AnOwnerWaitingInItsQueueGetsEveryReportInOrder) {
    const std::string answer = LongAnswer();
    server_.SetRequestHandler([&](std::string_view request) {
        // Looks at the low byte of the type: 0x0402 starts with 02 and gets the long answer,
        // 0x0201 starts with 01 and is echoed.
        return request[0] == 0x02 ? std::vector<std::string>{answer} : EchoBody(request);
    });
    server_.AddFault({testsupport::FaultPlan::Kind::Slow, plat::WireFrame::Kind::Answer, 5, 64 * 1024});
    TestRecord record(owner_.Handle(), server_.Port());
    const DWORD handle = Connect(record);
    ASSERT_TRUE(WaitInQueue([&] { return !owner_.ReportsOf(CommEvent::kLoginAnswer).empty(); }, "the login"));
    ASSERT_EQ(SendRequest(handle, 0x0402), 1);
    // Waits on Answers() and not on the reports, since one long answer produces many of those.
    ASSERT_TRUE(WaitInQueue([&] { return owner_.Answers().size() == 1; }, "the long answer"));
    ExpectProgressThenWhole(owner_.ReportsOf(CommEvent::kAnswerData), answer);

    // The long answer comes first, then the 20 echoes in the order they were sent, 21 in all.
    // Comparing the lists catches a lost, doubled or swapped answer.
    std::vector<std::string> expected{answer};
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(SendRequest(handle, 0x0201, std::to_string(i)), 1);
        expected.push_back(AnswerPackets::Answer(0x0201, "re:" + std::to_string(i)));
    }
    ASSERT_TRUE(WaitInQueue([&] { return owner_.Answers().size() == expected.size(); }, "the short answers"));
    EXPECT_EQ(owner_.Answers(), expected);

    // An owner that stops waiting in its queue still gets its answers.
    const std::size_t reports = owner_.ReportsOf(CommEvent::kAnswerData).size();
    ASSERT_EQ(SendRequest(handle, 0x0201, "busy"), 1);
    ASSERT_TRUE(WaitForEvents(CommEvent::kAnswerData, reports + 1));
    EXPECT_EQ(owner_.Answers().back(), AnswerPackets::Answer(0x0201, "re:busy"));

    server_.DropClients(false);
    ASSERT_TRUE(WaitInQueue([&] { return !owner_.ReportsOf(CommEvent::kLost).empty(); }, "the lost report"));
    // Nothing may follow the loss, whichever way the thread had been reading the connection.
    EXPECT_EQ(owner_.Reports().back().code, CommEvent::kLost);
}

TEST_F(TransportTest, NoticesBecomeStatusCloseAndKeepAliveReports) {
    TestRecord record(owner_.Handle(), server_.Port());
    ConnectAndLogIn(record);
    server_.Notify(CommEvent::kStatusText, "正在传输");
    // An unknown code must be dropped without a report and without disturbing the notices after
    // it.
    server_.Notify(999, "ignored");
    server_.Notify(CommEvent::kKeepAlive, "");
    server_.Notify(CommEvent::kCloseFrame, "");
    // The close notice is sent last, so once it is here the others have been dealt with. The five
    // reports are connecting, login, status text, keep-alive and close; 999 is absent.
    ASSERT_TRUE(WaitForEvents(CommEvent::kCloseFrame));
    const auto events = owner_.Reports();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[2].code, CommEvent::kStatusText);
    EXPECT_EQ(events[2].text, "正在传输");
    EXPECT_EQ(events[3].code, CommEvent::kKeepAlive);
    EXPECT_EQ(events[4].code, CommEvent::kCloseFrame);
}

TEST_F(TransportTest, PrivateConnectionNamesItsChannelInTheLoginReport) {
    TestRecord record(owner_.Handle(), server_.Port(), 0x0108);
    // The 8 is given again because SetFlags replaces the value set by the constructor.
    record.SetFlags(8 | plat::detail::TransportRecord::kPrivateConnection);
    ConnectAndLogIn(record);
    const auto events = owner_.Reports();
    EXPECT_EQ(events[0].loginType, 0x0108u);
    // The login report carries 2, while the connecting report and the login the server received
    // keep 0x0108.
    EXPECT_EQ(events[1].loginType, 2u);
    EXPECT_EQ(server_.Logins()[0].loginType, 0x0108u);
}

TEST_F(TransportTest, ConnectingTheRecordAgainReplacesItsConnection) {
    TestRecord record(owner_.Handle(), server_.Port());
    const DWORD first = ConnectAndLogIn(record);
    const DWORD second = Connect(record);
    EXPECT_NE(second, first);
    EXPECT_EQ(record.Handle(), second);
    // The old connection is down as soon as the second connect returns, without waiting for the
    // new login.
    EXPECT_EQ(api_.isConnect(first), 0);
    // Two are asked for because the first login's report is still in the recorder.
    ASSERT_TRUE(WaitForEvents(CommEvent::kLoginAnswer, 2));
    EXPECT_TRUE(server_.WaitForClients(1, kWaitMs));
    for (const auto& event : owner_.Reports()) {
        // Replacing a connection is silent: the owner must not get a kLost or kRefused for the old
        // one.
        if (event.code != CommEvent::kConnecting && event.code != CommEvent::kLoginAnswer) ADD_FAILURE() << event.code;
    }
    EXPECT_EQ(owner_.Reports().back().connection, second);
}

TEST_F(TransportTest, OwnerOnAnotherThreadGetsItsReportsThere) {
    server_.SetRequestHandler(EchoBody);
    std::vector<testsupport::CommReport> events;
    DWORD workerThread = 0;
    std::thread worker([&] {
        workerThread = GetCurrentThreadId();
        testsupport::CommEventRecorder owner;
        TestRecord record(owner.Handle(), server_.Port());
        // Goes to the entry point directly, which keeps the handle out of opened_; the worker
        // closes it on its own thread below.
        const DWORD handle = static_cast<DWORD>(api_.connect(record.Data()));
        testsupport::WaitUntil([&] { return !owner.ReportsOf(CommEvent::kLoginAnswer).empty(); });
        SendRequest(handle, 0x0201, "w");
        testsupport::WaitUntil([&] { return !owner.ReportsOf(CommEvent::kAnswerData).empty(); });
        api_.disconnect(handle);
        // Copied out before the recorder is destroyed with the worker's scope; the test reads the
        // copy after the join.
        events = owner.Reports();
    });
    worker.join();
    // Connecting, login answer and the echo, which is why the answer is at place 2 below.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].packet, AnswerPackets::Answer(0x0201, "re:w"));
    for (const auto& event : events) EXPECT_EQ(event.thread, workerThread);
    // The fixture's own window, on the test's thread, must not see reports of the worker's
    // connection.
    EXPECT_TRUE(owner_.Reports().empty());
}

}  // namespace
}  // namespace nettest
