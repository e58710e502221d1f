#pragma once
// A signal of the loopback HTTP servers, which stays raised once raised:
// their stop (every wait on a socket here also ends when it is raised, so
// a server's destructor never waits for a peer), and the gate with which
// a test holds back the rest of a slow answer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

class SignalFd {
public:
    SignalFd();
    ~SignalFd();
    SignalFd(const SignalFd&) = delete;
    SignalFd& operator=(const SignalFd&) = delete;

    void Raise();
    bool Raised() const;
    // Readable once raised (for poll).
    int Fd() const { return fd_; }

    // Waits until fd is ready for events (POLLIN, POLLOUT); false once the
    // signal is raised, or once the network clock reaches deadlineMs (0:
    // no deadline).
    bool WaitReady(int fd, short events, std::uint64_t deadlineMs = 0) const;
    // Exactly n bytes; false when the peer ends first or on the signal.
    bool ReadExactly(int fd, std::string& out, std::size_t n) const;
    // What arrives next (at most n bytes); empty when the peer ends first,
    // on the signal or at the deadline.
    std::string ReadSome(int fd, std::size_t n, std::uint64_t deadlineMs = 0) const;
    bool WriteAll(int fd, std::string_view bytes) const;
    // Sends what the socket takes without waiting and drops it from the
    // front of bytes; false when the peer has ended.
    static bool SendAvailable(int fd, std::string_view& bytes);

private:
    int fd_;
};

}  // namespace plat
