/*
 * Writes the login answer field by field, filling the layout's gaps with zeros.
 */
#include "platform/net/LoginAnswer.h"

#include "platform/base/ByteWriter.h"

namespace plat {

std::string LoginAnswer::Encode() const {
    ByteWriter writer;
    writer.U16(type);
    writer.Zeros(2);
    writer.U32(serverId);
    writer.U16(type);
    writer.U16(flags);
    writer.Zeros(4);
    writer.I16(count);
    writer.Zeros(2);
    // Counts bytes, not characters: a two-byte GBK character adds 2.
    writer.I32(static_cast<INT>(text.size()));
    writer.Bytes(text);
    return writer.Take();
}

}  // namespace plat
