/*
 * Collects a header, then a payload, across as many calls as the stream needs. A payload in
 * pending_ marks that the header is done; once it is full, the frame moves to ready_ and the next
 * header begins. Callers either hand bytes to Feed or read them into the pending payload and
 * report the count through CommitDirect.
 */
#include "platform/net/FrameDecoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/base/ByteReader.h"
#include "platform/net/detail/FramePayloadPool.h"

namespace plat {

FrameDecoder::Status FrameDecoder::Feed(const BYTE* data, std::size_t size, std::size_t& consumed) {
    consumed = 0;
    if (malformed_) return Status::Malformed;
    if (!pending_.payload) {
        const std::size_t take = std::min(size, WireFrame::kHeaderSize - headerBytes_);
        std::memcpy(header_ + headerBytes_, data, take);
        headerBytes_ += take;
        consumed = take;
        if (headerBytes_ < WireFrame::kHeaderSize) return Status::NeedMore;
        if (ParseHeader() == Status::Malformed) return Status::Malformed;
    }
    // Reached in the same call that ends the header, even with no bytes left, so an empty payload
    // need not wait for more input.
    detail::FramePayload& payload = *pending_.payload;
    const std::size_t take = std::min(size - consumed, payload.Room());
    std::memcpy(payload.WriteArea(), data + consumed, take);
    payload.Commit(take);
    consumed += take;
    return FinishIfComplete();
}

FrameDecoder::Status FrameDecoder::CommitDirect(std::size_t n) {
    if (malformed_ || !pending_.payload || n > pending_.payload->Room()) return Status::Malformed;
    pending_.payload->Commit(n);
    return FinishIfComplete();
}

FrameDecoder::Frame FrameDecoder::TakeFrame() { return std::exchange(ready_, Frame{}); }

FrameDecoder::Status FrameDecoder::ParseHeader() {
    ByteReader reader(header_, sizeof header_);
    const WORD magic = reader.U16();
    const BYTE version = reader.U8();
    const BYTE kind = reader.U8();
    const DWORD length = reader.U32();
    headerBytes_ = 0;
    // The length is bounded before the payload is made, so a wild header claims no memory.
    if (magic != WireFrame::kMagic || version != WireFrame::kVersion || !WireFrame::IsKind(kind) ||
        length > WireFrame::kMaxPayload) {
        malformed_ = true;
        return Status::Malformed;
    }
    pending_.kind = static_cast<WireFrame::Kind>(kind);
    pending_.payload = pool_ ? pool_->Make(length) : std::make_shared<detail::FramePayload>(length);
    return Status::NeedMore;
}

FrameDecoder::Status FrameDecoder::FinishIfComplete() {
    if (!pending_.payload->Complete()) return Status::NeedMore;
    // Emptying pending_ sends the next Feed back to the header. ready_ holds one frame, so it must
    // be taken before another completes.
    ready_ = std::exchange(pending_, Frame{});
    return Status::Frame;
}

}  // namespace plat
