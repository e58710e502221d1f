#pragma once
// One end of a local stream socket of the instance link (a Unix socket
// file), carrying lines of text.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace plat::detail {

class LinkSocket {
public:
    // The longest request or reply line, without its line feed.
    static constexpr std::size_t kMaxLine = 512;

    LinkSocket() = default;
    explicit LinkSocket(int fd) : fd_(fd) {}
    LinkSocket(LinkSocket&& other) noexcept : fd_(other.Release()) {}
    LinkSocket& operator=(LinkSocket&& other) noexcept;
    ~LinkSocket();

    // Connected to the socket file; invalid when no one listens there.
    static LinkSocket Connect(const std::filesystem::path& file);
    // Listening at the socket file, which must not exist; only the user
    // may connect.
    static LinkSocket Listen(const std::filesystem::path& file);

    bool Valid() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    int Release();

    // The process at the other end (the listener's for a connected socket).
    DWORD PeerProcess() const;
    // Whether the other end runs as the same user.
    bool PeerIsSameUser() const;
    bool SendLine(std::string_view line) const;
    // The next line, waiting at most timeoutMs real milliseconds; none on
    // timeout, end or a line too long.
    std::optional<std::string> ReadLine(int timeoutMs);
    // Takes in what has arrived, without waiting; false once the other end
    // closed.
    bool Receive();
    // A complete line received, if any.
    std::optional<std::string> TakeLine();
    // More than kMaxLine bytes came without a line feed.
    bool Overflowed() const;
    // Waits until the other end closes, up to waitMs on the platform
    // clock; whatever arrives meanwhile is dropped.
    bool WaitForClose(DWORD waitMs) const;

private:
    int fd_ = -1;
    std::string pending_;
};

}  // namespace plat::detail
