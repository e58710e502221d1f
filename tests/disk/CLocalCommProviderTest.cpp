/*
 * Sends request packets to the offline provider and checks the answers that it reports to the
 * window owning the session. A request goes through Send, or straight to DispatchRequest where the
 * test needs its result code. An answer comes back as two reports, which the owner window collects
 * until Clear is called, so tests that compare several sends clear it in between. The later tests
 * cut packets short, and send or close from inside a report.
 */
#include <cstring>

#include "disk/files/BarFiles.h"
#include "disk/offline/CLocalCommProvider.h"
#include "disk/offline/DownloadAnswers.h"
#include "disk/offline/RequestDispatch.h"
#include "platform/net/CommEvent.h"
#include "tests/disk/ProviderFixture.h"

namespace disktest {
namespace local_provider_test {

const StockCode kFirst = Code(0x1101, "600001");
const StockCode kSecond = Code(0x1101, "600002");

class OfflineProviderTest : public ProviderTest {
protected:
    // Both codes must belong to a quoted market before a request for them can be answered.
    void SetUp() override {
        ProviderTest::SetUp();
        AddQuotedMarket(0x1100, {{0x1101, "600001"}, {0x1101, "600002"}});
    }
    static std::string QuoteRequest(const StockCode& code) { return RequestBytes(0x0201, 1, Bytes(code)); }
    // The code of a one-code quote answer.
    static StockCode AnsweredCode(const std::string& answer) {
        StockCode code;
        // The answer's code follows a 20-byte header. It is copied out, since the text's bytes
        // need not be aligned for a StockCode.
        std::memcpy(&code, answer.data() + 20, sizeof code);
        return code;
    }
};

TEST_F(OfflineProviderTest, HandlesAreCheckedAndClosedOnce) {
    EXPECT_EQ(g_OfflineProvider->CheckHandle(handle_), 1);
    EXPECT_EQ(g_OfflineProvider->GetLastError(nullptr, 0), 0);
    EXPECT_EQ(g_OfflineProvider->Close(handle_), 1);
    // The second Close fails and sets the error text. From then on a Send with the old handle
    // fails the same way and reports nothing.
    EXPECT_EQ(g_OfflineProvider->Close(handle_), 0);
    EXPECT_EQ(LastError(), "非法的通讯句柄");
    EXPECT_EQ(Send(QuoteRequest(kFirst)), 0);
    EXPECT_EQ(LastError(), "非法的通讯句柄");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(OfflineProviderTest, UnservedOperationsReportTheirErrors) {
    struct Case {
        WORD kind;
        const char* error;
    };
    for (const Case& c : {Case{0x0C11, "一般性错误"}, Case{0x0C13, "一般性错误"}}) {
        EXPECT_EQ(Send(QuoteRequest(kFirst), c.kind), 0) << c.kind;
        EXPECT_EQ(LastError(), c.error);
    }
    EXPECT_EQ(g_OfflineProvider->SendFile(handle_, 0), 0);
    EXPECT_EQ(LastError(), "本版本不支持此功能");
    char text[4] = {'x', 'x', 'x', 'x'};
    // Room for one character holds just the terminator, and the byte after it must stay untouched.
    EXPECT_EQ(g_OfflineProvider->GetLastError(text, 1), 1);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(text[1], 'x');
    EXPECT_TRUE(Reports().empty());
}

TEST_F(OfflineProviderTest, EachAnswerArrivesTwiceAsAServerAnswerDoes) {
    EXPECT_EQ(Send(QuoteRequest(kFirst)), 1);
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 2u);
    const testsupport::CommReport& arriving = reports[0];
    const testsupport::CommReport& complete = reports[1];
    for (const testsupport::CommReport& report : reports) {
        EXPECT_EQ(report.connection, handle_);
        EXPECT_EQ(report.code, CommEvent::kAnswerData);
        // One quoted code gives 2 * 296 + 20 = 612 bytes. Both reports already carry this total,
        // while received goes from 0 to 612.
        EXPECT_EQ(report.total, 2 * 296 + 20);
    }
    EXPECT_EQ(arriving.state, CommEvent::kArriving);
    EXPECT_EQ(arriving.received, 0);
    EXPECT_EQ(complete.state, CommEvent::kComplete);
    EXPECT_EQ(complete.received, complete.total);
    // Both reports point to the same buffer, so a window may keep the address from the first
    // report until the second arrives.
    EXPECT_EQ(arriving.address, complete.address);
    EXPECT_EQ(complete.packet.size(), static_cast<std::size_t>(complete.total));
}

TEST_F(OfflineProviderTest, BatchesAreAnsweredRequestByRequest) {
    // The codes are sent in reverse order, so answers sorted by code would not pass.
    EXPECT_EQ(Send(BatchBytes({QuoteRequest(kSecond), QuoteRequest(kFirst)})), 1);
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(AnsweredCode(answers[0]), kSecond);
    EXPECT_EQ(AnsweredCode(answers[1]), kFirst);

    owner_->Clear();
    // An empty batch is valid: it succeeds and is answered by nothing.
    EXPECT_EQ(Send(BatchBytes({})), 1);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(OfflineProviderTest, ABatchAnswersEachTypeAsItsOwnRequestIsAnswered) {
    const BarRequestSpec barQuery = BarQuery(kBarKindDay, 1, kFirst);
    const KLineRecord bars[] = {Bar(20240314), Bar(20240315)};
    // The bar request below needs stored bars to answer from.
    ASSERT_TRUE(SaveAfterHoursData(&barQuery, bars, 2));
    // The count in a request is its payload in units of 8 bytes. The zeros fill the payload up: 4
    // + 4 + 2 + 14 = 24 bytes for 0x0202 and 2 + 2 + 2 + 2 + 2 + 14 = 24 for 0x0203, which is a
    // count of 3.
    const std::vector<std::string> requests = {
        RequestBytes(0x0101, 0), QuoteRequest(kFirst),
        RequestBytes(0x0202, 3, Bytes(DWORD{0xFF}) + Bytes(DWORD{1}) + Bytes(WORD{0x1101}) + std::string(14, '\0')),
        RequestBytes(0x0203, 3,
                     Bytes(WORD{0x1101}) + Bytes(std::int16_t{0}) + Bytes(std::int16_t{10}) + Bytes(WORD{1}) +
                         Bytes(std::int16_t{10049}) + std::string(14, '\0')),
        RequestBytes(0x0402, 3, Bytes(BarQuery(kBarKindDay, 1, kFirst, 5)))};
    std::vector<std::string> singles;
    for (const std::string& request : requests) {
        owner_->Clear();
        Send(request);
        const auto answers = Answers();
        ASSERT_EQ(answers.size(), 1u) << singles.size();
        singles.push_back(answers[0]);
    }
    owner_->Clear();
    EXPECT_EQ(Send(BatchBytes(requests)), 1);
    // The answers must match byte for byte and in order, so nothing may carry over from one
    // request of the batch to the next.
    EXPECT_EQ(Answers(), singles);
}

TEST_F(OfflineProviderTest, BatchesWhoseLengthsDoNotFitAreRefusedAndLogged) {
    const std::string request = QuoteRequest(kFirst);
    const std::string whole = BatchBytes({request, request});
    std::string negativeLength = whole;
    const std::int16_t minusOne = -1;
    // The number of requests stands at offset 16 and the first length at 18, both 16 bits wide. A
    // batch cut to 19 bytes therefore ends in the middle of the first length.
    std::memcpy(negativeLength.data() + 18, &minusOne, sizeof minusOne);
    std::string negativeCount = whole;
    std::memcpy(negativeCount.data() + 16, &minusOne, sizeof minusOne);
    for (const std::string& batch :
         {whole.substr(0, whole.size() - 1), whole.substr(0, 19), negativeLength, negativeCount}) {
        EXPECT_EQ(Send(batch), 0);
        EXPECT_EQ(LastError(), "一般性错误");
    }
    // The batch that lacks its last byte still holds a whole first request, but that one is not
    // answered either.
    EXPECT_TRUE(Reports().empty());
    EXPECT_NE(ReadRunLog().find("离线数据包长度错误:类型8FFE"), std::string::npos);
}

// The 20-byte header comes first. A positive count stands for units of 8 bytes, so 3 needs 20 + 24
// = 44 bytes. A negative count stands for single bytes, so -30 needs 20 + 30 = 50. A small one
// does not lower the need to its own size: -4 would come to 24 bytes, yet 27 are still too few.
TEST_F(OfflineProviderTest, ARequestNeedsThePayloadItsCountGives) {
    struct Case {
        std::int16_t count;
        std::size_t length;
        int result;
    };
    // 0x0A01 passes the length check and is answered by nothing.
    for (const Case& c : {Case{3, 43, -2}, Case{3, 44, 1}, Case{-8, 27, -2}, Case{-8, 28, 1}, Case{-4, 27, -2},
                          Case{-30, 49, -2}, Case{-30, 50, 1}, Case{0, 19, -2}, Case{0, 20, 1}}) {
        const std::string request = RequestBytes(0x0A01, c.count, std::string(60, '\0')).substr(0, c.length);
        EXPECT_EQ(DispatchRequest(handle_, request.data(), static_cast<int>(request.size()), 1), c.result)
            << c.count << " " << c.length;
    }
    EXPECT_TRUE(Reports().empty());

    const std::string twoCodes = RequestBytes(0x0201, 2, CodeBytes({kFirst, kSecond}));
    // The whole request has 20 + 16 = 36 bytes. Send returns 1 even for the cut one, so the
    // refusal shows only in the log and in the absence of reports.
    EXPECT_EQ(Send(twoCodes.substr(0, twoCodes.size() - 1)), 1);
    EXPECT_TRUE(Reports().empty());
    EXPECT_NE(ReadRunLog().find("离线数据包长度错误:类型0201,长度35"), std::string::npos);
    EXPECT_EQ(Send(twoCodes), 1);
    EXPECT_EQ(Answers().size(), 1u);
}

// The background requester's batch-end marker is four bytes by design: it
// is answered by nothing and logged as nothing, while short packets around
// it are still malformed.
TEST_F(OfflineProviderTest, TheBatchEndMarkerIsNoMalformedRequest) {
    const std::string marker = BatchEndMarker();
    EXPECT_EQ(Send(marker), 1);
    EXPECT_EQ(Send(BatchBytes({marker})), 1);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(ReadRunLog().find("类型1905"), std::string::npos);

    // A quote request cut to the marker's length is still malformed: the exception needs both type
    // 1905 and exactly four bytes. One byte less or more is refused too.
    const std::string cutQuote = QuoteRequest(kFirst).substr(0, marker.size());
    for (const std::string& request : {marker.substr(0, 3), marker + '\0', cutQuote}) {
        EXPECT_EQ(DispatchRequest(handle_, request.data(), static_cast<int>(request.size()), 1), -2) << request.size();
    }
    EXPECT_NE(ReadRunLog().find("离线数据包长度错误:类型1905,长度3"), std::string::npos);
    EXPECT_NE(ReadRunLog().find("离线数据包长度错误:类型1905,长度5"), std::string::npos);
    EXPECT_NE(ReadRunLog().find("离线数据包长度错误:类型0201,长度4"), std::string::npos);
}

TEST_F(OfflineProviderTest, OptionZeroLetsOnlyInformationRequestsThrough) {
    const std::string quotes = QuoteRequest(kFirst);
    EXPECT_EQ(DispatchRequest(handle_, quotes.data(), static_cast<int>(quotes.size()), 0), 0);
    // Send returns 1 here although the dispatcher let the request drop, so the caller cannot tell
    // from the result that no answer will come.
    EXPECT_EQ(Send(quotes, 0x0C12, 0), 1);
    EXPECT_TRUE(Reports().empty());
    for (WORD type : {0x0503, 0x0A08}) {
        const std::string request = RequestBytes(type, 0);
        EXPECT_EQ(DispatchRequest(handle_, request.data(), static_cast<int>(request.size()), 0), 1) << type;
    }
    // With kind 0x0001 the same option does not hold the quote request back.
    EXPECT_EQ(Send(quotes, 0x0001, 0), 1);
    EXPECT_EQ(Answers().size(), 1u);
}

TEST_F(OfflineProviderTest, TruncatedPacketsAreNeitherAnsweredNorReadPastTheirEnd) {
    BarRequestSpec barQuery = BarQuery(kBarKindDay, 1, kFirst, 10);
    const std::string list = RequestBytes(
        0x0202, 4, std::string(8, '\0') + Bytes(WORD{0x0800}) + Bytes(std::int16_t{2}) + CodeBytes({kFirst, kSecond}));
    const std::vector<std::string> packets = {RequestBytes(0x0201, 2, CodeBytes({kFirst, kSecond})), list,
                                              RequestBytes(0x0203, 5, Bytes(WORD{0x1101}) + std::string(20, '\0')),
                                              RequestBytes(0x0401, 3, Bytes(barQuery)),
                                              BatchBytes({QuoteRequest(kFirst), list})};
    for (const std::string& packet : packets) {
        Send(packet);
        // The answers to the uncut packet are the reference for the resend after the cuts.
        const auto whole = Answers();
        owner_->Clear();
        // Tries each length from 0 up to one byte short of the whole, so a cut falls inside every
        // field and on every boundary.
        for (std::size_t length = 0; length < packet.size(); ++length) {
            Send(packet.substr(0, length));
            EXPECT_TRUE(Reports().empty()) << packet.size() << "-byte packet cut to " << length;
        }
        // Nothing was left half-read: the whole packet is answered as before.
        Send(packet);
        EXPECT_EQ(Answers(), whole) << packet.size() << "-byte packet";
        owner_->Clear();
    }
}

TEST_F(OfflineProviderTest, AWindowMaySendANewRequestWhileItHandlesAnAnswer) {
    bool sent = false;
    owner_->SetHook([&](const testsupport::CommReport& report) {
        if (sent || report.state != CommEvent::kArriving) return;
        // Set before the nested Send, whose own arriving report calls this hook again. Otherwise
        // the hook would send without end.
        sent = true;
        EXPECT_EQ(Send(QuoteRequest(kSecond)), 1);
    });
    EXPECT_EQ(Send(QuoteRequest(kFirst)), 1);
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 4u);
    const std::vector<ULONG_PTR> states = {reports[0].state, reports[1].state, reports[2].state, reports[3].state};
    // The nested request is answered completely inside the first report of the outer one: outer
    // arriving, inner arriving, inner complete, outer complete.
    EXPECT_EQ(states, (std::vector<ULONG_PTR>{1, 1, 4, 4}));
    EXPECT_EQ(AnsweredCode(reports[2].packet), kSecond);
    EXPECT_EQ(AnsweredCode(reports[3].packet), kFirst);
    // The outer answer must keep its buffer while the inner one is built and delivered.
    EXPECT_EQ(reports[3].address, reports[0].address);
}

TEST_F(OfflineProviderTest, AWindowThatClosesItsSessionGetsNothingMore) {
    owner_->SetHook([&](const testsupport::CommReport&) { g_OfflineProvider->Close(handle_); });
    EXPECT_EQ(Send(BatchBytes({QuoteRequest(kFirst), QuoteRequest(kSecond)})), 1);
    // Two answers would make four reports. The hook closes the session during the first, and the
    // remaining three must not be sent.
    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_EQ(g_OfflineProvider->CheckHandle(handle_), 0);
}

}  // namespace local_provider_test
}  // namespace disktest
