/*
 * Builds outgoing frames by appending the header and then the payload to a string. Encode and
 * Append both go through AppendHeader, so the layout is set in one place.
 */
#include "platform/net/WireFrame.h"

#include "platform/base/ByteWriter.h"

namespace plat {

// A range test that relies on the kinds being numbered without gaps: 1 to 8 pass, 0 and 9 do not.
// A kind added after Notice needs the upper bound moved.
bool WireFrame::IsKind(BYTE value) {
    return value >= static_cast<BYTE>(Kind::Login) && value <= static_cast<BYTE>(Kind::Notice);
}

void WireFrame::AppendHeader(std::string& out, Kind kind, std::size_t payloadSize) {
    ByteWriter header;
    header.U16(kMagic);
    header.U8(kVersion);
    header.U8(static_cast<BYTE>(kind));
    header.U32(static_cast<DWORD>(payloadSize));
    out += header.Data();
}

void WireFrame::Append(std::string& out, Kind kind, std::string_view payload) {
    AppendHeader(out, kind, payload.size());
    out += payload;
}

std::string WireFrame::Encode(Kind kind, std::string_view payload) {
    std::string out;
    out.reserve(kHeaderSize + payload.size());
    Append(out, kind, payload);
    return out;
}

}  // namespace plat
