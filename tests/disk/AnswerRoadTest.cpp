#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "comm/InfoUserRecord.h"
#include "comm/CommDataManager.h"
#include "comm/ServerFlags.h"
#include "comm/ServerKinds.h"
#include "disk/road/ChannelEventRouter.h"
#include "disk/road/LoginAnswerHandler.h"
#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "messages/RegisteredMessages.h"
#include "platform/net/AnswerCompressionApi.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "tests/comm/ChannelFixture.h"
#include "tests/disk/AnswerRoadFixture.h"
#include "tests/disk/DiskFixtures.h"
#include "tests/support/quoteserver/AnswerPackets.h"
#include "tests/support/quoteserver/QuoteServer.h"
#include "tests/support/ui/WaitUntil.h"

namespace disktest {
namespace {

using testsupport::AnswerPackets;

std::string Plain(WORD type, const std::string& body) { return AnswerPackets::Answer(type, body); }

// Tests on this fixture need no channel: events go straight into the router. A login answer can
// change the global HkQuoteDelay, so TearDown puts it back to 0 for the next test.
class AnswerRoadTest : public DiskTest {
protected:
    void TearDown() override {
        HkQuoteDelay = 0;
        DiskTest::TearDown();
    }
    // The event is taken by value, so whatever the router changes in it stays out of the caller's
    // copy. Channel 0 is the one used throughout; the close test below shows that another number
    // is treated differently.
    int Send(CommEvent event) { return frame.router.OnChannelEvent(0, &event); }
    int Route(const std::string& packet, DWORD connection = 0) { return Send(AnswerEvent(packet, connection)); }

    StandInFrame frame;
};

TEST_F(AnswerRoadTest, CompressedAndBatchAnswersNestedEitherWayReachTheViewsOnce) {
    const std::string a = Plain(0x0301, "a");
    const std::string b = Plain(0x0302, "bb");
    const std::string c = Plain(0x0303, "ccc");
    const std::string d = Plain(0x0304, "dddd");
    // One packet holds a plain answer, a compressed one and a compressed batch of two. The four
    // inner answers come out in their order, while neither the batches nor the compressed wrappers
    // show up in any list.
    Route(AnswerPackets::Batch({a, plat::CompressAnswer(b), plat::CompressAnswer(AnswerPackets::Batch({c, d}))}));
    EXPECT_EQ(frame.views, (std::vector<std::string>{a, b, c, d}));
    EXPECT_EQ(frame.handled, frame.views);
    EXPECT_EQ(frame.stored, frame.views);

    frame.views.clear();
    // An empty batch yields nothing. An answer compressed twice is inflated once only, and the
    // inner compressed packet is handed to the views as it is.
    Route(AnswerPackets::Batch({}));
    Route(plat::CompressAnswer(plat::CompressAnswer(a)));
    EXPECT_EQ(frame.views, (std::vector<std::string>{plat::CompressAnswer(a)}));
}

TEST_F(AnswerRoadTest, MalformedAnswersAreLoggedAndDroppedBeforeAnyoneReadsThem) {
    const std::string a = Plain(0x0301, "a");
    // The first part of this batch is still whole, so it is delivered before the cut second part
    // is noticed. It is the single answer that the expectations below find.
    std::string longer = AnswerPackets::Batch({a, a});
    longer.resize(longer.size() - 1);  // the second part lies past the end
    std::string damaged = plat::CompressAnswer(a);
    damaged[14] ^= 0x55;
    std::string oversized = plat::CompressAnswer(a);
    oversized[11] = 0x7F;  // claims almost 2 GiB
    std::string deep = a;
    // The loop runs kMaxNesting + 2 times, so the plain answer lies under more batches than the
    // router opens.
    for (int i = 0; i <= ChannelEventRouter::kMaxNesting + 1; ++i) deep = AnswerPackets::Batch({deep});
    // Shorter than the request header, plain or once inflated.
    const std::string cutNotice = Plain(0x0103, "").substr(0, 18);
    const std::string cutInside = plat::CompressAnswer(Plain(0x0302, "").substr(0, 12));
    // The batch-end marker is four bytes: dropped, but nothing is wrong.
    const std::string batchEnd = Plain(0x1905, "").substr(0, 4);
    for (const std::string& packet : {longer, damaged, oversized, deep, cutNotice, cutInside, batchEnd}) Route(packet);
    EXPECT_EQ(frame.views, (std::vector<std::string>{a}));
    EXPECT_EQ(frame.handled, frame.views);
    EXPECT_TRUE(frame.notices.empty());
    // Types 0103 and 0302 stem from the two packets cut inside their header, the second of which
    // shows its short length only after inflating.
    for (const char* type : {"8FFE", "8001", "0103", "0302"}) {
        EXPECT_NE(ReadRunLog().find(std::string("应答包长度错误:类型") + type), std::string::npos) << type;
    }
    EXPECT_EQ(ReadRunLog().find("类型1905"), std::string::npos);
}

// Each packet differs in one trait, and the four lists together show its route. The timer status,
// the answer of type 0x0050 and the event still arriving appear in none of them. The notice
// reaches the notices and the views but is not handled. Only the other status is stored: the init
// transfer and the answer on the local connection are handled and viewed without that.
TEST_F(AnswerRoadTest, AnswersAreTakenOutOrHandedOnByType) {
    std::string timerStatus = Plain(0x0206, "");
    // Bytes 16 and 17 hold the type low byte first, so 02 01 reads as 0x0102, and the other status
    // below, with 01 02, as 0x0201.
    timerStatus[16] = 0x02;
    timerStatus[17] = 0x01;  // the stock login type
    std::string otherStatus = Plain(0x0206, "");
    otherStatus[16] = 0x01;
    otherStatus[17] = 0x02;
    const std::string notice = Plain(0x0103, "notice");
    const std::string initTransfer = Plain(0x0A02, "init");
    const std::string local = Plain(0x0301, "local");
    for (const std::string& packet : {timerStatus, otherStatus, notice, initTransfer}) Route(packet);
    Route(local, frame.localConnection);
    Route(Plain(0x0050, "too low"));
    const std::string partial = Plain(0x0301, "arriving");
    CommEvent arriving = AnswerEvent(partial);
    arriving.state = CommEvent::kArriving;
    Send(arriving);

    EXPECT_EQ(frame.notices, (std::vector<std::string>{notice}));
    EXPECT_EQ(frame.handled, (std::vector<std::string>{otherStatus, initTransfer, local}));
    EXPECT_EQ(frame.stored, (std::vector<std::string>{otherStatus}));
    EXPECT_EQ(frame.views, (std::vector<std::string>{otherStatus, notice, initTransfer, local}));
}

TEST_F(AnswerRoadTest, DataMovesTheProgressBarOrTheTrayIcon) {
    frame.OpenProgress();
    // Without this the first complete answer would close the progress window, as the next test
    // shows, and later data would find no bar to move.
    frame.progress.keepOpen = true;
    Route(Plain(0x0301, "x"));
    Route(Plain(0x0A02, "x"));
    const std::string partial = Plain(0x0301, std::string(80, 'x'));
    CommEvent half = AnswerEvent(partial);
    half.state = CommEvent::kArriving;
    // The halving is done in whole numbers, so the total has to be even for the bar to stand at
    // exactly 0.5.
    half.receivedLength = half.totalLength / 2;
    Send(half);
    EXPECT_EQ(frame.progress.bars, (std::vector<double>{1.0, 0.5}));
    EXPECT_EQ(frame.tray, (std::vector<double>{1.0}));
    EXPECT_EQ(frame.progress.lines.size(), 0u);  // no channel owns the connection

    frame.progress.bars.clear();
    frame.progress.stoppable = true;
    // With a stoppable progress window the answer with a 100-byte body leaves the bar alone and
    // the one with 600 bytes moves it, hence a single entry.
    Route(Plain(0x0201, std::string(100, 'x')));
    Route(Plain(0x0201, std::string(600, 'x')));
    EXPECT_EQ(frame.progress.bars, (std::vector<double>{1.0}));
    Route(Plain(0x0301, "local"), frame.localConnection);
    // Six events were sent in this test, and the one on the local connection is not forwarded.
    EXPECT_EQ(frame.forwarded, 5);
}

TEST_F(AnswerRoadTest, TheProgressWindowClosesOnceEveryChannelAnswered) {
    frame.OpenProgress();
    // An answer of type 0x0A02 leaves the window open; the ordinary answer after it closes it.
    Route(Plain(0x0A02, "x"));
    EXPECT_TRUE(frame.progressOpen);
    Route(Plain(0x0301, "x"));
    EXPECT_FALSE(frame.progressOpen);
}

TEST_F(AnswerRoadTest, RefusalsLossAndCloseReachTheFrame) {
    frame.OpenProgress();
    CommEvent refused;
    refused.eventCode = CommEvent::kRefused;
    // With no detail the line falls back to a hint to check the network; the second refusal
    // carries its own reason. Each refusal moves the bar to 1.0 and then to 0.0, and sets the tray
    // to -1.0, as the loss does too.
    Send(refused);
    const std::string reason = "密码错误";
    refused.detail = reinterpret_cast<ULONG_PTR>(reason.c_str());
    Send(refused);
    EXPECT_EQ(frame.progress.lines, (std::vector<CString>{"登陆失败,服务器:请查看网络", "登陆失败,服务器:密码错误"}));
    EXPECT_EQ(frame.progress.bars, (std::vector<double>{1.0, 0.0, 1.0, 0.0}));
    CommEvent lost;
    lost.eventCode = CommEvent::kLost;
    Send(lost);
    EXPECT_EQ(frame.tray, (std::vector<double>{-1.0, -1.0, -1.0}));
    CommEvent close;
    close.eventCode = CommEvent::kCloseFrame;
    // Closing is obeyed for channel 0 only; from channel 1 the same event returns 0 and the frame
    // stays.
    EXPECT_EQ(frame.router.OnChannelEvent(1, &close), 0);
    EXPECT_FALSE(frame.destroyed);
    Send(close);
    EXPECT_TRUE(frame.destroyed);
    EXPECT_EQ(frame.router.OnInfoChannelEvent(0, &close), 1);
}

TEST_F(AnswerRoadTest, KeepAlivePumpsOneWaitingMessage) {
    // Messages left from creating the window are cleared first, or the first keep-alive would find
    // one and return 1 instead of 0.
    plat::PumpWaitingMessages();
    CommEvent keepAlive;
    keepAlive.eventCode = CommEvent::kKeepAlive;
    EXPECT_EQ(Send(keepAlive), 0);
    PostMessage(frame.FrameWindow(), WM_USER + 5, 0, 0);
    EXPECT_EQ(Send(keepAlive), 1);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE));
}

// Bit 7 (0x80) turns the delay on. A positive byte counts tenfold, so 9 gives 90, while 0 or a
// negative byte gives 1, which still differs from the 0 of a clear bit.
TEST(HkDelayTest, TheDelayFollowsBitSevenAndTheDelayByte) {
    struct Case {
        WORD flags;
        signed char delay;
        int expected;
    };
    for (const Case& c : {Case{0x80, 9, 90}, Case{0x80, 0, 1}, Case{0x80, -3, 1}, Case{0x00, 9, 0}}) {
        EXPECT_EQ(HkDelayOf(c.flags, c.delay), c.expected) << c.flags << " " << int(c.delay);
    }
}

TEST_F(AnswerRoadTest, ALoginAnswerSetsTheFlagsAndMergesOnTheWorker) {
    // Flags 0x0082 contain bit 7, so HkQuoteDelay becomes 1. For type 0x0107 the StockServerFlags
    // stay untouched, the text goes to baseinfotree.ini and the information trees are not
    // reloaded, unlike with type 0x0102 further down.
    const std::string answer = AnswerPackets::LoginAnswer(0x0107, 9, 0x0082, 0, "[新闻]\r\nb=2\r\n");
    CommEvent login;
    login.eventCode = CommEvent::kLoginAnswer;
    login.detail = reinterpret_cast<ULONG_PTR>(answer.data());
    login.totalLength = login.receivedLength = static_cast<LONG>(answer.size());
    EXPECT_EQ(Send(login), 0);
    EXPECT_EQ(HkQuoteDelay, 1);
    EXPECT_EQ(StockServerFlags, 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame.mergedJobs == 1; }, "the merge"));
    EXPECT_EQ(IniGetString("新闻", "b", "", GetAppPath(kPathSetting) + "baseinfotree.ini"), "2");
    EXPECT_EQ(frame.infoTreeLoads, 0);
    EXPECT_EQ(frame.tray, (std::vector<double>{1.0}));
}

TEST_F(AnswerRoadTest, TheLoginTextDescribesTheInformationServiceUser) {
    const std::string answer = AnswerPackets::LoginAnswer(
        0x0102, 9, 0x0001, 0, "[资讯用户]\r\n权限=0x42000000\r\n营业部=8\r\n发布者=1001\r\n名称=编辑甲\r\n星级=1\r\n");
    EXPECT_EQ(frame.router.Login().OnLoginAnswer(AnswerEvent(answer)), 0);
    const InfoUserRecord user = GetInfoUserRecord();
    // The record is global, so it is copied and reset at once, before an assertion that can leave
    // the test early.
    GetInfoUserRecord() = InfoUserRecord();
    EXPECT_EQ(user.flags, 0x42000000U);
    EXPECT_EQ(user.department, 8U);
    EXPECT_EQ(user.publisher, 1001U);
    EXPECT_EQ(user.displayName, "编辑甲");
    EXPECT_EQ(user.starLevelsShown, 1);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame.mergedJobs == 1; }, "the merge"));
    // The section is no information tree's.
    EXPECT_EQ(IniGetString("资讯用户", "营业部", "", GetAppPath(kPathSetting) + "InfoTree.ini"), "");
}

// Even with nothing to merge the job runs and reports back, and that report is what leads to the
// reload of the trees.
TEST_F(AnswerRoadTest, ALoginWithoutConfigurationTextStillCompletes) {
    const std::string answer = AnswerPackets::LoginAnswer(0x0102, 9, 0x0001, 0, "");
    EXPECT_EQ(frame.router.Login().OnLoginAnswer(AnswerEvent(answer)), 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame.mergedJobs == 1; }, "the merge"));
    EXPECT_EQ(frame.tray, (std::vector<double>{1.0}));
    EXPECT_EQ(frame.infoTreeLoads, 1);
}

TEST_F(AnswerRoadTest, AStopBitOrAMessageTakesLessFromTheAnswer) {
    // Flags 0x0021 include the bit 0x20: the handler returns 1 before it takes over the flags.
    const std::string stop = AnswerPackets::LoginAnswer(0x0102, 9, 0x0021, 0, "[新闻]\r\nb=2\r\n");
    EXPECT_EQ(frame.router.Login().OnLoginAnswer(AnswerEvent(stop)), 1);
    EXPECT_EQ(StockServerFlags, 0);

    frame.OpenProgress();
    // The -1 marks the text as a message for the user. It is shown as a prompt, the flags are
    // still taken and the merge still runs, but neither a progress line nor the tray reports
    // success. The answer is also compressed here, which the login handler undoes itself.
    const std::string message = AnswerPackets::LoginAnswer(0x0102, 9, 0x0001, -1, "abc");
    EXPECT_EQ(frame.router.Login().OnLoginAnswer(AnswerEvent(plat::CompressAnswer(message))), 0);
    EXPECT_EQ(StockServerFlags, 0x0001);
    EXPECT_EQ(frame.prompts, (std::vector<CString>{"abc"}));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame.mergedJobs == 1; }, "the merge"));
    EXPECT_TRUE(frame.progress.lines.empty());
    EXPECT_TRUE(frame.tray.empty());
    EXPECT_EQ(frame.infoTreeLoads, 1);
}

using AnswerRoadOnlineTest = OnlineFrameTest;

TEST_F(AnswerRoadOnlineTest, ALoginAnswerSetsRightsAndFlagsMergesAndPostsTheInitialRequests) {
    testsupport::LoginPolicy policy;
    policy.serverId = 0x12345;
    policy.kindFlags = 0x0011;
    policy.compress = true;
    policy.configText = "[用户权限]\r\n限制查看=express=甲;乙\r\n[新闻]\r\nb=2\r\n";
    // The policy has to be set before the channel is created, since it shapes the answer to the
    // login.
    quotes_.SetLoginPolicy(policy);
    ASSERT_EQ(Create(), 1);
    Tick();
    ASSERT_TRUE(PumpUntil([&] { return !frame_.initialRequests.empty(); }));

    EXPECT_EQ(StockServerFlags, 0x0011);
    EXPECT_EQ(GetServerKindFlags(1), 0x0011);
    // The connection record keeps the low 16 bits of the server id, 0x2345 of 0x12345, while the
    // profile keeps the whole number under the server's name.
    EXPECT_EQ(Connection(1).Record().serverId, 0x2345);
    EXPECT_EQ(profile_->GetProfileInt("服务器标识", "行情测试", 0), 0x12345u);
    EXPECT_EQ(IniGetString("新闻", "b", "", GetAppPath(kPathSetting) + "InfoTree.ini"), "2");
    EXPECT_EQ(frame_.express, (std::vector<CString>{"甲", "乙"}));
    // The login type is in the high word and the server flags in the low word, which makes
    // 0x01020011.
    EXPECT_EQ(frame_.initialRequests, (std::vector<LPARAM>{(0x0102 << 16) | 0x0011}));
    EXPECT_EQ(frame_.infoTreeLoads, 1);
    EXPECT_EQ(frame_.tray.back(), 1.0);
    ASSERT_FALSE(frame_.progress.lines.empty());
    EXPECT_EQ(frame_.progress.lines.front(), "行情测试:正在尝试连接...");
    EXPECT_EQ(frame_.progress.lines.back(), "行情测试:连接成功");
}

}  // namespace
}  // namespace disktest
