#pragma once
// A client of a loopback quote server over a plain socket, for tests and
// benchmarks that look at the frames themselves: it logs in, sends frames
// and reads the frames that come, each read bounded by a timeout of real
// time.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/WinTypes.h"
#include "platform/net/FrameDecoder.h"
#include "platform/net/WireFrame.h"

namespace testsupport {

class RawFrameClient {
public:
    using Frame = std::pair<plat::WireFrame::Kind, std::string>;

    explicit RawFrameClient(WORD port);
    ~RawFrameClient();
    RawFrameClient(const RawFrameClient&) = delete;
    RawFrameClient& operator=(const RawFrameClient&) = delete;

    bool IsConnected() const { return connected_; }
    // False when the frame could not be sent whole.
    bool Send(plat::WireFrame::Kind kind, std::string_view payload) const;
    // The login answer packet; empty when none came.
    std::string LogIn(DWORD timeoutMs);
    // The next frame; nullopt when the connection ended, a frame was
    // malformed or none came in time.
    std::optional<Frame> Next(DWORD timeoutMs);
    // The next answer packet of the type, passing over other frames.
    std::optional<std::string> NextOfType(WORD type, DWORD timeoutMs);

private:
    int fd_;
    bool connected_ = false;
    plat::FrameDecoder decoder_;
    std::string received_;
    std::size_t used_ = 0;
};

}  // namespace testsupport
