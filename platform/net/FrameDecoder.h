#pragma once
// Cuts a received byte stream into frames. Feed hands it bytes as they
// come; it stops after each complete frame so the caller can act on it
// (and, e.g., stop reading) before the next one. Payloads come from the
// pool when it has one.

#include <cstddef>
#include <memory>
#include <utility>

#include "platform/net/WireFrame.h"
#include "platform/net/detail/FramePayload.h"

namespace plat {

namespace detail {
class FramePayloadPool;
}  // namespace detail

class FrameDecoder {
public:
    enum class Status { NeedMore, Frame, Malformed };

    FrameDecoder() = default;
    explicit FrameDecoder(std::shared_ptr<detail::FramePayloadPool> pool) : pool_(std::move(pool)) {}

    struct Frame {
        WireFrame::Kind kind = WireFrame::Kind::Ping;
        std::shared_ptr<detail::FramePayload> payload;
    };

    // Takes bytes up to the end of the current frame; consumed tells how
    // many. After Frame, TakeFrame gives it. After Malformed the decoder
    // stays malformed.
    Status Feed(const BYTE* data, std::size_t size, std::size_t& consumed);
    Frame TakeFrame();

    // The payload under way (its header read, bytes missing), or null.
    const std::shared_ptr<detail::FramePayload>& Pending() const { return pending_.payload; }
    WireFrame::Kind PendingKind() const { return pending_.kind; }
    // Bytes read straight into the pending payload.
    Status CommitDirect(std::size_t n);

private:
    Status ParseHeader();
    Status FinishIfComplete();

    BYTE header_[WireFrame::kHeaderSize] = {};
    std::size_t headerBytes_ = 0;
    Frame pending_;
    Frame ready_;
    bool malformed_ = false;
    std::shared_ptr<detail::FramePayloadPool> pool_;
};

}  // namespace plat
