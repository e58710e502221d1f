/*
 * Starts answers from the fields of their requests and reports finished ones to the session's
 * window. DeliverAnswer copies the bytes once and calls Notify twice on that copy; each call looks
 * the session up again.
 */
#include "disk/offline/AnswerDelivery.h"

#include <cstdint>
#include <cstring>

#include "disk/offline/CDataBuffer.h"
#include "disk/offline/CLocalCommProvider.h"
#include "platform/net/CommEvent.h"

namespace answerdelivery {

// Sends one report of the answer unless the session was closed meanwhile
// (a window may close it while it handles the first report).
void Notify(DWORD session, const CDataBuffer& answer, ULONG_PTR state, LONG received) {
    // The shared pointer keeps the session alive through the send, even if the window closes it
    // while handling the message.
    const auto target = FindProviderSession(session);
    if (!target) return;
    CommEvent record;
    record.connection = session;
    record.eventCode = CommEvent::kAnswerData;
    record.state = state;
    record.totalLength = answer.length;
    record.receivedLength = received;
    record.packet = answer.data;
    target->SendToWindow(0, reinterpret_cast<LPARAM>(&record));
}

}  // namespace answerdelivery

RequestHeader AnswerHeader(const PacketReader& request) {
    RequestHeader header;
    header.type = request.Type();
    header.requestIndex = request.RequestIndex();
    // The key and the code only when both are there.
    if (request.Holds(offsetof(RequestHeader, key), kAfterCodeAt - offsetof(RequestHeader, key))) {
        header.key = request.Key();
        header.code = request.Code();
    }
    return header;
}

PacketWriter AnswerTo(const PacketReader& request) { return PacketWriter(AnswerHeader(request)); }

void DeliverAnswer(DWORD session, const BYTE* data, std::size_t size) {
    // Checked before the cast, which could otherwise turn a large size into a wrong length.
    if (size > static_cast<std::size_t>(INT32_MAX)) return;
    const auto length = static_cast<std::int32_t>(size);
    if (data == nullptr || length < 1) return;
    // Both reports point into this copy, which is freed on return; that works because SendToWindow
    // waits for the window to finish.
    CDataBuffer copy;
    if (!copy.AllocLarge(length)) return;
    std::memcpy(copy.data, data, static_cast<std::size_t>(length));
    // A 500-byte answer is reported as 0 of 500, then as 500 of 500.
    answerdelivery::Notify(session, copy, CommEvent::kArriving, 0);
    answerdelivery::Notify(session, copy, CommEvent::kComplete, length);
}

void DeliverAnswer(DWORD session, const PacketWriter& answer) {
    DeliverAnswer(session, reinterpret_cast<const BYTE*>(answer.Data().data()), answer.Size());
}
