#pragma once
// The "ZEL Comm Data" report of a complete answer, as a channel or the
// offline provider hands it on; the packet stays the caller's.

#include <string>

#include "platform/net/CommEvent.h"

namespace testsupport {

inline CommEvent CompleteAnswerEvent(const std::string& packet) {
    CommEvent event;
    event.eventCode = CommEvent::kAnswerData;
    event.state = CommEvent::kComplete;
    event.totalLength = static_cast<LONG>(packet.size());
    event.receivedLength = event.totalLength;
    event.packet = reinterpret_cast<const BYTE*>(packet.data());
    return event;
}

}  // namespace testsupport
