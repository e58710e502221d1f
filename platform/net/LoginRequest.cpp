/*
 * Writes and reads the login payload: a fixed part, then pending data led by its length. Decode
 * has to read the fields in the order in which Encode writes them.
 */
#include "platform/net/LoginRequest.h"

#include "platform/base/ByteReader.h"
#include "platform/base/ByteWriter.h"

namespace plat {

std::string LoginRequest::Encode() const {
    ByteWriter writer;
    writer.U32(loginType);
    writer.U8(loginFlag);
    writer.FixedString(user, kTextWidth);
    writer.FixedString(password, kTextWidth);
    writer.U32(static_cast<DWORD>(pendingData.size()));
    writer.Bytes(pendingData);
    return writer.Take();
}

std::optional<LoginRequest> LoginRequest::Decode(std::string_view payload) {
    ByteReader reader(payload);
    LoginRequest request;
    request.loginType = reader.U32();
    request.loginFlag = reader.U8();
    request.user = reader.FixedString(kTextWidth);
    request.password = reader.FixedString(kTextWidth);
    const DWORD pendingLength = reader.U32();
    // The length has to match what is left exactly: the fixed part takes 137 bytes, so a 140-byte
    // payload must state 3.
    if (!reader.Ok() || pendingLength != reader.Remaining()) return std::nullopt;
    request.pendingData = std::string(reader.View(pendingLength));
    return request;
}

}  // namespace plat
