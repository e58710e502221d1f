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

void CopyRequestHeader(BYTE* answer, const PacketReader& request) {
    constexpr std::size_t kSequenceOffset = 2;
    constexpr std::size_t kKeysOffset = 4;  // the 32-bit key and the 8-byte private key
    constexpr std::size_t kKeysSize = 12;
    std::memset(answer, 0, 16);
    const WORD type = request.Type();
    std::memcpy(answer, &type, sizeof type);
    answer[kSequenceOffset] = request.Get<BYTE>(kSequenceOffset);
    if (request.Holds(kKeysOffset, kKeysSize))
        request.Copy(kKeysOffset, answer + kKeysOffset, kKeysSize);
}

bool StartAnswer(CDataBuffer& answer, std::size_t length, const PacketReader& request) {
    constexpr std::size_t kHeaderBytes = 16;
    if (length < kHeaderBytes || length > static_cast<std::size_t>(INT32_MAX)) return false;
    if (!answer.AllocLarge(static_cast<std::int32_t>(length))) return false;
    CopyRequestHeader(answer.data, request);
    return true;
}

void DeliverAnswer(DWORD session, const BYTE* data, int length) {
    if (data == nullptr || length < 1) return;
    CDataBuffer copy;
    if (!copy.AllocLarge(length)) return;
    std::memcpy(copy.data, data, static_cast<std::size_t>(length));
    answerdelivery::Notify(session, copy, CommEvent::kArriving, 0);
    answerdelivery::Notify(session, copy, CommEvent::kComplete, length);
}
