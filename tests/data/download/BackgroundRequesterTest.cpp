/*
 * Drives the background requester against a test quote server, on a virtual clock. A batch is
 * queued and starts a one-second connect timer; when it fires, the requester logs in, sends the
 * queued batches and then an end marker. Answers come back through the requester to a main window,
 * where the fixture collects them in forwarded_. The server's answer to the marker starts a
 * one-minute idle timer that closes the connection. The tests follow this path and check the
 * timers and the filter on pushed packets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "data/download/CDataDownloadTempl.h"
#include "data/download/DownloadSharedState.h"
#include "disk/offline/DownloadAnswers.h"
#include "messages/RegisteredMessages.h"
#include "platform/net/AnswerCompressionApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/WindowApi.h"
#include "tests/data/download/DownloadFixture.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/ui/WaitUntil.h"

namespace downloadtest {
namespace {

// The requester made on this thread, so the test's pumps and the virtual
// clock drive its timers; answers go to a main window of this thread.
class BackgroundRequesterTest : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        main_ = MakeTopLevel();
        DownloadSharedState::SetMainWindowOnce(main_);
        // Copies the bytes by the received length, since a packet may contain zeros and the event
        // is only looked at during the message.
        Handle(main_, g_msgCommData, [this](HWND, UINT, WPARAM, LPARAM lParam) -> LRESULT {
            const auto* event = reinterpret_cast<const CommEvent*>(lParam);
            forwarded_.emplace_back(reinterpret_cast<const char*>(event->packet), event->receivedLength);
            return 0;
        });
        requester_ = new CDataDownloadTempl();
        ASSERT_TRUE(requester_->CreateModeless());
    }
    void TearDown() override {
        if (::IsWindow(requester_->m_hWnd)) requester_->DestroyWindow();
        DownloadTest::TearDown();
    }
    static std::string Packet(WORD type, const char* body) { return testsupport::AnswerPackets::Answer(type, body); }
    static std::vector<std::string> Batch(const char* body) { return {Packet(kPacketQuotes, body)}; }
    ::testing::AssertionResult WaitForForwarded(const std::string& packet) {
        // Looks at the last packet only, so tests that care about earlier ones compare the whole
        // list afterwards.
        return testsupport::WaitUntil([&] { return !forwarded_.empty() && forwarded_.back() == packet; },
                                      "the forwarded packet");
    }
    // The requests the server got, as the types of their first entries.
    std::vector<WORD> RequestTypes() const {
        std::vector<WORD> types;
        for (const std::string& request : quotes_.Requests()) {
            // A sent batch is wrapped, so it reads as kPacketBatch whatever packets it holds.
            types.push_back(PacketReader(request.data(), static_cast<int>(request.size())).Type());
        }
        return types;
    }

    HWND main_;
    CDataDownloadTempl* requester_ = nullptr;
    std::vector<std::string> forwarded_;
};

TEST_F(BackgroundRequesterTest, BatchesWithinASecondGoOutOnOneConnectionThenTheMarker) {
    EXPECT_EQ(CDataDownloadTempl::Instance(), requester_);
    EXPECT_FALSE(requester_->IsWindowVisible());
    for (const char* body : {"one", "two", "three"}) {
        std::vector<std::string> packets = Batch(body);
        requester_->SendRequests(packets, 0x1000);
        Pump();
        // Half a second after each batch: 1.5 seconds pass in all, but never a full one since the
        // latest batch, so the connection keeps being put off.
        plat::Clock::Advance(500);
    }
    EXPECT_EQ(requester_->QueuedBatches(), 3u);
    EXPECT_TRUE(quotes_.Logins().empty()) << "each batch put the connection off";
    plat::Clock::Advance(1000);
    ASSERT_TRUE(testsupport::WaitUntil([this] { return quotes_.Requests().size() == 4; }, "three batches and the marker"));
    EXPECT_EQ(quotes_.Logins().size(), 1u);
    EXPECT_EQ(RequestTypes(), (std::vector<WORD>{kPacketBatch, kPacketBatch, kPacketBatch, kPacketBatchEnd}));
    const std::vector<std::string> requests = quotes_.Requests();
    // The batches must arrive in the order in which they were queued.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(requests[i].find(std::vector<std::string>{"one", "two", "three"}[i]), std::string::npos) << i;
    }
    EXPECT_EQ(requests[3], BatchEndMarker());
    EXPECT_EQ(requester_->QueuedBatches(), 0u);

    // The acknowledgement reaches the main window and starts the idle
    // timer, which drops the connection a minute later.
    ASSERT_TRUE(testsupport::WaitUntil([this] { return !forwarded_.empty(); }, "the forwarded acknowledgement"));
    EXPECT_EQ(forwarded_.back(), BatchEndMarker());
    EXPECT_EQ(quotes_.ClientCount(), 1u);
    plat::Clock::Advance(59000);
    // At 59 seconds the connection must still be there, checked without waiting. One more second
    // completes the minute, and the closing then gets some time to reach the server.
    EXPECT_TRUE(quotes_.WaitForClients(1, 0));
    plat::Clock::Advance(1000);
    EXPECT_TRUE(quotes_.WaitForClients(0, 5000));
}

// Counted from the first acknowledgement, the second batch comes at 30 seconds and its login at
// 31. The last check is at 71, past the first minute, but only 40 seconds after the second
// acknowledgement, so the connection must still stand.
TEST_F(BackgroundRequesterTest, ANewBatchBeforeTheMinuteStopsTheIdleTimerAtTheNextLogin) {
    std::vector<std::string> packets = Batch("first");
    requester_->SendRequests(packets, 0x1000);
    Pump();
    plat::Clock::Advance(1000);
    ASSERT_TRUE(testsupport::WaitUntil([this] { return forwarded_.size() == 1; }, "the first acknowledgement"));
    plat::Clock::Advance(30000);
    packets = Batch("second");
    requester_->SendRequests(packets, 0x1000);
    Pump();
    plat::Clock::Advance(1000);
    ASSERT_TRUE(testsupport::WaitUntil([this] { return forwarded_.size() == 2; }, "the second acknowledgement"));
    EXPECT_EQ(quotes_.Logins().size(), 2u) << "the connect timer drops and connects again";
    plat::Clock::Advance(40000);
    EXPECT_TRUE(quotes_.WaitForClients(1, 0)) << "the first batch's minute no longer counts";
    std::vector<std::string> empty;
    requester_->SendRequests(empty, 0);
    EXPECT_EQ(requester_->QueuedBatches(), 0u) << "nothing to pack is dropped";
}

// Pushes reach the program on its own channels: the requester passes on
// the pushed types its batch asked for (a subscription's first push) until
// the marker's answer, and no other push, plain or compressed.
TEST_F(BackgroundRequesterTest, OnlyPushesTheBatchAskedForArePassedOnAndOnlyBeforeTheMarker) {
    const std::string tickers = Packet(kPacketIndexTickers, "tickers");
    const std::string commentary = Packet(kPacketCommentary, "commentary");
    // The server pushes a commentary while it answers the batch.
    quotes_.SetRequestHandler([&](std::string_view request) -> std::vector<std::string> {
        // The marker gets itself back as its answer; any other request gets both pushes, each
        // plain and compressed.
        if (PacketReader(request.data(), static_cast<int>(request.size())).Type() == kPacketBatchEnd) {
            return {BatchEndMarker()};
        }
        return {commentary, plat::CompressAnswer(commentary), tickers, plat::CompressAnswer(tickers)};
    });
    // The tickers are part of the batch and the commentary is not, which is the only reason one is
    // passed on and the other dropped.
    std::vector<std::string> packets{Packet(kPacketIndexTickers, "ask"), Packet(kPacketQuotes, "quotes")};
    requester_->SendRequests(packets, 0x1000);
    Pump();
    plat::Clock::Advance(1000);
    ASSERT_TRUE(WaitForForwarded(BatchEndMarker()));
    // The two tickers are equal because the plain and the compressed one end as the same bytes.
    EXPECT_EQ(forwarded_, (std::vector<std::string>{tickers, tickers, BatchEndMarker()}))
        << "the compressed answer is passed on inflated";

    const std::string quotes = Packet(kPacketQuotes, "late");
    // The quotes go last on purpose. They are passed on even after the marker, and packets arrive
    // in order, so once they are there the three pushes before them have been handled and were
    // dropped, not merely late.
    for (const std::string& push : {tickers, commentary, plat::CompressAnswer(tickers), quotes}) quotes_.Push(push);
    ASSERT_TRUE(WaitForForwarded(quotes));
    EXPECT_EQ(forwarded_, (std::vector<std::string>{tickers, tickers, BatchEndMarker(), quotes}));
}

}  // namespace
}  // namespace downloadtest
