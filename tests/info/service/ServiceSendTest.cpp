#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "comm/PacketReader.h"
#include "comm/TextPacket.h"
#include "foundation/AppPath.h"
#include "info/service/InfoServiceSendApi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/FileSystem.h"
#include "tests/info/HtmlPageFixture.h"

namespace {

using ServiceSendTest = infotest::HtmlPageTest;

TEST_F(ServiceSendTest, RequestsGoToTheActiveFrameWrappedAndKeyedThenPauseFortyMilliseconds) {
    const std::string packet = BuildTaggedTextPacket("1\x01", 20056, 0x1234);
    std::uint64_t before = plat::Clock::Now();
    SendInfoServiceText(packet, 0x1234);
    // An exact 40 can be expected only while nothing but the pause moves the clock between the two
    // readings.
    EXPECT_EQ(plat::Clock::Now() - before, 40u);
    before = plat::Clock::Now();
    SendActionText("Action=getdepartment\r\n", 0x5678);
    EXPECT_EQ(plat::Clock::Now() - before, 40u);
    SendInfoServiceText("", 0x1234);

    ASSERT_EQ(frame_->sent.size(), 2u) << "an empty packet sends nothing";
    EXPECT_EQ(frame_->sent[0].packet, WrapInfoServiceRequest(packet, 0x1234));
    EXPECT_EQ(frame_->sent[1].packet, WrapActionRequest("Action=getdepartment\r\n", 0x5678));
    for (const auto& sent : frame_->sent) {
        EXPECT_EQ(sent.flags, 1u);
        EXPECT_EQ(sent.serverKind, 1);
    }
}

// A request counts its length in 16 bits: the longest it holds (32 767
// bytes) is sent, a longer one (40 044 bytes would count -25 492) is not,
// and the run log says so.
TEST_F(ServiceSendTest, ARequestLongerThanItsCountHoldsIsNotSentButLogged) {
    // The wrapping's own size is measured by wrapping one byte and taking that byte off again. The
    // texts below can then be sized so that the whole request has exactly the wanted length.
    const std::size_t wrapping = WrapInfoServiceRequest("x", 0x1234).size() - 1;
    const std::size_t actionWrapping = WrapActionRequest("x", 0x1234).size() - 1;
    SendInfoServiceText(std::string(32767 - wrapping, 'x'), 0x1234);
    SendInfoServiceText(std::string(40044 - wrapping, 'x'), 0x1234);
    SendActionText(std::string(40044 - actionWrapping, 'a'), 0x5678);

    ASSERT_EQ(frame_->sent.size(), 1u);
    const std::string& sent = frame_->sent[0].packet;
    EXPECT_EQ(PacketReader(sent.data(), static_cast<int>(sent.size())).Count(), 32767);
    // An unreadable log becomes an empty string, so the searches below fail as expectations.
    const std::string log = plat::ReadFileContents((GetAppPath(kPathSetting) + "runlog.dat").str()).value_or("");
    const std::string line = "资讯服务请求过长未发送:40044字节";
    EXPECT_NE(log.find(line), std::string::npos);
    // Searching on from one past the first match proves a second entry, since both overlong
    // requests log the same line.
    EXPECT_NE(log.find(line, log.find(line) + 1), std::string::npos) << "the action text too";
}

}  // namespace
