/*
 * Checks what a notification sink answers by default and how a report crosses from one thread to a
 * window of another. In the second test a UI thread creates the window and pumps its messages,
 * while the test thread sends it the address of a CommEvent. The owner's message map hands the
 * report to its sink member, which notes the thread, the code and the packet. The notes are read
 * after the UI thread has been joined, so they need no lock.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "comm/CommNotifySink.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"

namespace commtest {
namespace {

TEST(CommNotifySinkTest, BaseOperationsAnswerZeroToEveryReportKnownOrNot) {
    CommNotifySink sink;
    // The braces give 7 the type DWORD, since a braced list in a for loop needs one common element
    // type.
    for (const DWORD code : {CommEvent::kConnecting, CommEvent::kAnswerData, CommEvent::kKeepAlive, DWORD{7}}) {
        CommEvent event;
        event.eventCode = code;
        EXPECT_EQ(sink.OnChannelEvent(0, &event), 0);
        EXPECT_EQ(sink.OnInfoChannelEvent(0, &event), 0);
        EXPECT_EQ(sink.OnReservedEvent1(0, &event), 0);
        EXPECT_EQ(sink.OnReservedEvent2(0, &event), 0);
        EXPECT_EQ(sink.OnReservedEvent3(0, &event), 0);
    }
}

// An owner of channels as the child frame is one: "ZEL Comm Data" bound in
// its message map, the report handed to the sink it holds as a member.
class StandInChannelOwner : public CWnd {
public:
    // The packet is kept as a string of its own because the sender's buffer may be gone once the
    // send has returned.
    struct Heard {
        DWORD thread;
        DWORD code;
        std::string packet;
    };
    std::vector<Heard> heard;

protected:
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) {
        // The sink's answer becomes the result of the message, which is how its 1 gets back to the
        // sending thread.
        return sink_.OnChannelEvent(wParam, reinterpret_cast<CommEvent*>(lParam));
    }
    DECLARE_MESSAGE_MAP()

private:
    class Sink : public CommNotifySink {
    public:
        explicit Sink(StandInChannelOwner& owner) : owner_(owner) {}
        int OnChannelEvent(WPARAM, CommEvent* event) override {
            const auto* bytes = reinterpret_cast<const char*>(event->packet);
            // The received length bounds the copy; the packet need not end in a zero.
            owner_.heard.push_back({GetCurrentThreadId(), event->eventCode,
                                    std::string(bytes, static_cast<std::size_t>(event->receivedLength))});
            return 1;
        }

    private:
        StandInChannelOwner& owner_;
    };
    // The owner is still under construction here, so the sink just stores the reference and does
    // not use it yet.
    Sink sink_{*this};
};

BEGIN_MESSAGE_MAP(StandInChannelOwner, CWnd)
    ON_REGISTERED_MESSAGE(g_msgCommData, &StandInChannelOwner::OnCommData)
END_MESSAGE_MAP()

TEST(CommNotifySinkTest, AReportFromAnotherThreadReachesTheSinkOnTheOwnersThreadWhileItsPacketLives) {
    // Hands the window over to the test thread. ownerThread is set before the promise, so it can
    // be read once the future has delivered.
    std::promise<HWND> created;
    StandInChannelOwner owner;
    DWORD ownerThread = 0;
    std::thread ui([&] {
        // The window has to be created on this thread, because a window's messages are handled on
        // the thread that created it. It is destroyed here for the same reason.
        ownerThread = GetCurrentThreadId();
        owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
        created.set_value(owner.GetSafeHwnd());
        MSG msg;
        while (GetMessage(&msg, HWND(), 0, 0) > 0) DispatchMessage(&msg);
        owner.DestroyWindow();
    });
    const HWND window = created.get_future().get();
    {
        const std::string answer = "answer bytes";
        CommEvent event;
        event.eventCode = CommEvent::kAnswerData;
        event.state = CommEvent::kComplete;
        event.totalLength = event.receivedLength = static_cast<LONG>(answer.size());
        event.packet = reinterpret_cast<const BYTE*>(answer.data());
        // The call blocks until the sink has answered on the other thread, so answer and event
        // outlive their use although they are locals of this block.
        EXPECT_EQ(SendMessage(window, g_msgCommData, 0, reinterpret_cast<LPARAM>(&event)), 1);
    }
    // WM_QUIT makes GetMessage return 0, which ends the loop and lets the join finish.
    PostThreadMessage(ownerThread, WM_QUIT, 0, 0);
    ui.join();
    ASSERT_EQ(owner.heard.size(), 1u);
    EXPECT_EQ(owner.heard[0].thread, ownerThread);
    EXPECT_NE(owner.heard[0].thread, GetCurrentThreadId());
    EXPECT_EQ(owner.heard[0].code, CommEvent::kAnswerData);
    EXPECT_EQ(owner.heard[0].packet, "answer bytes");
}

}  // namespace
}  // namespace commtest
