#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "comm/TextPacket.h"
#include "info/service/InfoServiceSendApi.h"
#include "platform/sys/Clock.h"
#include "tests/info/HtmlPageFixture.h"

namespace {

using ServiceSendTest = infotest::HtmlPageTest;

TEST_F(ServiceSendTest, RequestsGoToTheActiveFrameWrappedAndKeyedThenPauseFortyMilliseconds) {
    const std::string packet = BuildTaggedTextPacket("1\x01", 20056, 0x1234);
    std::uint64_t before = plat::Clock::Now();
    SendInfoServiceText(packet, 0x1234);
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

}  // namespace
