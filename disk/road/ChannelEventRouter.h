#pragma once
// The answer road of the child frame: every report of its channels, as
// "ZEL Comm Data" hands it over, and every complete answer routed to where
// it belongs. Compressed answers (0x8001) are inflated and batches
// (0x8FFE: a count at 16, the lengths from 18, the answers back to back)
// split, nested either way; login answers, channel status and server
// notices are taken out, and every other answer goes to the frame's
// handling and is fanned out to its views. Each answer is checked here
// once, whole with its request header, and handed on as a packet. The
// frame owns the router and gives it a host (ChannelEventHost.h);
// everything runs on its thread.

#include "comm/CommNotifySink.h"
#include "comm/PacketReader.h"
#include "disk/road/LoginAnswerHandler.h"
#include "platform/net/CommEvent.h"

class ChannelEventHost;
class CommConnection;
class CommThreadData;

class ChannelEventRouter : public CommNotifySink {
public:
    // Compressed answers and batches may nest this deep; deeper parts are
    // dropped.
    static constexpr int kMaxNesting = 8;

    explicit ChannelEventRouter(ChannelEventHost& host) : host_(host), login_(host) {}

    // The frame's handler of "ZEL Comm Data": through the communication
    // manager to this sink.
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    // Reports of every channel but the information channel. Event 4
    // answers the login handling's result, event 512 1 when a message was
    // pumped; the rest 0.
    int OnChannelEvent(WPARAM wParam, CommEvent* event) override;
    // The information channel's reports are not the frame's: 1.
    int OnInfoChannelEvent(WPARAM wParam, CommEvent* event) override;
    // Routes the answer of a complete report (state 4); an answer shorter
    // than its request header is logged and dropped.
    void RouteReport(const CommEvent& report) { RouteAnswer(report, 0); }

    LoginAnswerHandler& Login() { return login_; }

private:
    void OnConnecting(const CommEvent& event, CommConnection* connection);
    void OnRefused(const CommEvent& event, CommConnection* connection, CommThreadData* channel);
    int OnLoginEvent(const CommEvent& event);
    void OnDataEvent(const CommEvent& event);
    void OnStatusText(const CommEvent& event);
    int KeepAlive();

    void RouteAnswer(const CommEvent& report, int depth);
    void ReportTransferDone(DWORD connection, WORD type);
    void Dispatch(const PacketReader& answer, int depth);
    void RouteBatch(const PacketReader& batch, int depth);
    void HandOn(const PacketReader& answer);
    void FanOut(const PacketReader& answer);

    ChannelEventHost& host_;
    LoginAnswerHandler login_;
    LONG idleCount_ = 0;
};
