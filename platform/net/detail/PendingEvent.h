#pragma once
// One report waiting for delivery on the owner's thread. It owns what the
// record points to (texts, the packet), so the addresses stay valid for
// the whole call that delivers it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/CommEvent.h"
#include "platform/net/detail/FramePayload.h"

namespace plat::detail {

class PendingEvent {
public:
    std::uint64_t id = 0;
    DWORD code = 0;
    DWORD loginType = 0;
    // kRefused: final refusal; kLost: drop the connection.
    bool flag = false;
    // kRefused: the reason; kStatusText: the status.
    std::string text;
    // kLoginAnswer and kAnswerData: the packet.
    std::shared_ptr<FramePayload> payload;
    // kAnswerData: reports the progress of a payload still arriving, which
    // had this many bytes when the report was made.
    bool arriving = false;
    std::size_t arrivedBytes = 0;

    // The record of the event for the connection. A progress report tells
    // the bytes received by now, or, when the answer completed meanwhile
    // (its own report follows), those it had when the report was made.
    void Fill(DWORD connection, CommEvent& record) const;
};

}  // namespace plat::detail
