/*
 * Converts a notice to its payload and back, the text running to the payload's end without a
 * length of its own.
 */
#include "platform/net/ServerNotice.h"

#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"
#include "platform/net/CommEvent.h"

namespace plat {

bool ServerNotice::IsForwarded() const {
    return eventCode == CommEvent::kCloseFrame || eventCode == CommEvent::kStatusText ||
           eventCode == CommEvent::kKeepAlive;
}

std::string ServerNotice::Encode() const {
    ByteWriter writer;
    writer.U32(eventCode);
    writer.Bytes(text);
    return writer.Take();
}

std::optional<ServerNotice> ServerNotice::Decode(std::string_view payload) {
    ByteReader reader(payload);
    ServerNotice notice;
    notice.eventCode = reader.U32();
    // A payload under four bytes gives no notice, one of exactly four an empty text. Unknown codes
    // still decode; IsForwarded judges them.
    if (!reader.Ok()) return std::nullopt;
    notice.text = std::string(reader.View(reader.Remaining()));
    return notice;
}

}  // namespace plat
