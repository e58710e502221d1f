#pragma once
// The framing of the transport on TCP, spoken by the transport and by the
// test quote server. Every frame is an 8-byte header and a payload:
//
//   0  u16  magic 0x534A ("JS")
//   2  u8   version (1)
//   3  u8   kind
//   4  u32  payload length, at most kMaxPayload
//
// all little-endian. A header with another magic or version, an unknown
// kind or a longer payload is malformed: the peer drops the connection.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace plat {

class WireFrame {
public:
    enum class Kind : BYTE {
        Login = 1,        // client: LoginRequest
        LoginAnswer = 2,  // server: the login answer packet
        Refusal = 3,      // server: LoginRefusal, then it closes
        Request = 4,      // client: one request packet
        Answer = 5,       // server: one answer packet (or a push)
        Ping = 6,         // client: liveness probe, empty
        Pong = 7,         // server: answer to Ping, empty
        Notice = 8,       // server: ServerNotice
    };

    static constexpr WORD kMagic = 0x534A;
    static constexpr BYTE kVersion = 1;
    static constexpr std::size_t kHeaderSize = 8;
    static constexpr std::size_t kMaxPayload = 32u << 20;

    static bool IsKind(BYTE value);
    // Appends the frame of the payload to out.
    static void Append(std::string& out, Kind kind, std::string_view payload);
    static std::string Encode(Kind kind, std::string_view payload);
    // The header alone, for a payload that follows separately.
    static void AppendHeader(std::string& out, Kind kind, std::size_t payloadSize);
};

}  // namespace plat
