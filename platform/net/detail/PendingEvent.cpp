/*
 * Turns a waiting report into the record the owner's window gets. Each event code fills the fields
 * in its own way, and texts and packets go in as addresses of memory the report holds, so the
 * report must outlive the use of the record.
 */
#include "platform/net/detail/PendingEvent.h"

namespace plat::detail {
namespace {

ULONG_PTR AddressOf(const std::string& text) { return reinterpret_cast<ULONG_PTR>(text.c_str()); }

}  // namespace

void PendingEvent::Fill(DWORD connection, CommEvent& record) const {
    record = CommEvent{};
    record.connection = connection;
    record.eventCode = code;
    record.loginType = loginType;
    switch (code) {
        case CommEvent::kRefused:
            record.state = flag ? 1 : 0;
            record.detail = text.empty() ? 0 : AddressOf(text);
            break;
        case CommEvent::kLost: record.state = flag ? 1 : 0; break;
        case CommEvent::kStatusText: record.state = AddressOf(text); break;
        case CommEvent::kLoginAnswer:
            record.detail = reinterpret_cast<ULONG_PTR>(payload->Data());
            record.totalLength = record.receivedLength = static_cast<LONG>(payload->Size());
            break;
        case CommEvent::kAnswerData: {
            std::size_t received = payload->Size();
            // A progress report on a 100,000-byte answer made at 40,000 bytes and delivered at
            // 70,000 tells 70,000. Delivered after the last byte it tells 40,000, so it does not
            // look complete.
            if (arriving) {
                received = payload->Received();
                if (received >= payload->Size()) received = arrivedBytes;
            }
            record.state = arriving ? CommEvent::kArriving : CommEvent::kComplete;
            record.totalLength = static_cast<LONG>(payload->Size());
            record.receivedLength = static_cast<LONG>(received);
            record.packet = payload->Data();
            break;
        }
        default: break;
    }
}

}  // namespace plat::detail
