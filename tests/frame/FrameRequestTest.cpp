#include <gtest/gtest.h>

#include <string>

#include "frame/CKxChildFrame.h"
#include "messages/RegisteredMessages.h"
#include "tests/frame/PageFrameFixture.h"
#include "tests/frame/RecordingOfflineTarget.h"

namespace frametest {
namespace {

// A request of the report information path's type, its route byte naming
// the quotes' kind.
std::string InfoRequest() {
    std::string packet(28, '\0');
    packet[0] = 0x02;
    packet[1] = 0x05;
    packet[3] = 1 << 2;
    return packet;
}

class FrameRequestTest : public PageFrameTest {
protected:
    RecordingOfflineTarget offline_;
};

TEST_F(FrameRequestTest, OtherWindowsInformationRequestsAndThePagesPacketsLeaveThroughTheSendRoad) {
    CChildFrame* frame = Open(RUNTIME_CLASS(CViewCutPage));
    ASSERT_NE(frame, nullptr);
    const std::string request = InfoRequest();
    // No channel is connected: the offline provider answers every type.
    EXPECT_EQ(Main()->SendMessage(g_msgZiXunDataRequest, request.size(), reinterpret_cast<LPARAM>(request.data())),
              0);
    ASSERT_EQ(offline_.handed.size(), 1u);
    EXPECT_EQ(offline_.handed[0].packet, request);
    EXPECT_EQ(offline_.handed[0].option, 1u);

    EXPECT_EQ(frame->SendCommRequest(request.data(), static_cast<int>(request.size()), 0, 1), 0);
    EXPECT_EQ(offline_.handed.size(), 2u);
}

}  // namespace
}  // namespace frametest
