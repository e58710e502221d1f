/*
 * Decodes a fixed-layout server record into a TransportRecord that holds its own copies of the
 * text and pending bytes. One ByteReader goes through small helpers, and each seeks to an absolute
 * offset before it reads, so the order of the reads does not matter. The record names outside
 * memory by object id instead of by pointer; ObjectIdTable resolves the pending data while the
 * record is read, and the handle field only when a handle is published.
 */
#include "platform/net/detail/TransportRecord.h"

#include <array>
#include <utility>

#include "platform/base/ByteReader.h"
#include "platform/base/ObjectIdTable.h"

namespace plat::detail {
namespace {

// Login request type and channel number of each server kind.
constexpr std::array<std::pair<DWORD, DWORD>, 6> kChannelOfLoginType{{
    {0x0102, 1}, {0x0108, 2}, {0x010B, 3}, {0x0109, 4}, {0x0107, 5}, {0x010A, 6},
}};

std::string FixedText(ByteReader& reader, std::size_t offset, std::size_t width) {
    reader.Seek(offset);
    return reader.FixedString(width);
}

// T decides how the field is read, so it has to match the width and sign given in the layout: WORD
// for a u16, SHORT for an s16, DWORD for a u32.
template <class T>
T ValueAt(ByteReader& reader, std::size_t offset) {
    reader.Seek(offset);
    return reader.Read<T>();
}

// The length is signed, so a stored 0xFFFF reads as -1 and yields no data, as zero does, without a
// table lookup. An id that finds nothing also yields an empty string. Otherwise exactly length
// bytes are copied, zeros included, and the registered object must hold at least that many.
std::string PendingData(ByteReader& reader) {
    const auto length = ValueAt<SHORT>(reader, TransportRecord::kPendingLengthOffset);
    const auto id = ValueAt<DWORD>(reader, TransportRecord::kPendingDataOffset);
    const BYTE* data = length > 0 ? ObjectIdTable::Instance().Find<BYTE>(id) : nullptr;
    return data ? std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)) : std::string();
}

// With the use word zero, the default ProxyRoute is returned and the rest of the block is not
// looked at.
ProxyRoute Proxy(ByteReader& reader) {
    ProxyRoute proxy;
    if (ValueAt<WORD>(reader, TransportRecord::kProxyUseOffset) == 0) return proxy;
    proxy.kind = ValueAt<WORD>(reader, TransportRecord::kProxyTypeOffset) == 1 ? ProxyRoute::Kind::HttpConnect
                                                                               : ProxyRoute::Kind::Socks5;
    proxy.port = ValueAt<WORD>(reader, TransportRecord::kProxyPortOffset);
    proxy.host = FixedText(reader, TransportRecord::kProxyHostOffset, TransportRecord::kHostWidth);
    proxy.user = FixedText(reader, TransportRecord::kProxyUserOffset, TransportRecord::kLoginTextWidth);
    proxy.password = FixedText(reader, TransportRecord::kProxyPasswordOffset, TransportRecord::kLoginTextWidth);
    return proxy;
}

}  // namespace

TransportRecord TransportRecord::Read(const void* record) {
    ByteReader reader(record, kSize);
    TransportRecord fields;
    fields.host = FixedText(reader, kHostOffset, kHostWidth);
    fields.port = ValueAt<WORD>(reader, kPortOffset);
    fields.connectFlags = ValueAt<WORD>(reader, kConnectFlagsOffset);
    fields.owner = HWND(ValueAt<DWORD>(reader, kOwnerWindowOffset));
    fields.handleSlot = ValueAt<DWORD>(reader, kHandleSlotOffset);
    fields.loginType = ValueAt<DWORD>(reader, kLoginTypeOffset);
    fields.loginFlag = ValueAt<BYTE>(reader, kLoginFlagOffset);
    fields.user = FixedText(reader, kLoginUserOffset, kLoginTextWidth);
    fields.password = FixedText(reader, kLoginPasswordOffset, kLoginTextWidth);
    fields.pendingData = PendingData(reader);
    fields.proxy = Proxy(reader);
    return fields;
}

// The id is resolved at the moment of writing, so a slot the table does not find makes this a
// silent no-op.
void TransportRecord::PublishHandle(DWORD handleSlot, DWORD handle) {
    if (DWORD* slot = ObjectIdTable::Instance().Find<DWORD>(handleSlot)) *slot = handle;
}

// Only the low 16 bits are matched: with the private flag set, 0x00010109 is compared as 0x0109
// and gives channel 4. A type not in the table comes back whole, upper bits included.
DWORD TransportRecord::EventLoginType() const {
    if (!(connectFlags & kPrivateConnection)) return loginType;
    for (const auto& [type, channel] : kChannelOfLoginType) {
        if (type == (loginType & 0xFFFF)) return channel;
    }
    return loginType;
}

}  // namespace plat::detail
