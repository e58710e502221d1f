/*
 * Reads requests from a client socket and writes answers to it, with a small state machine that
 * lets another thread close the connection while it waits. Read and Write enter the idle state
 * through BeginIdle, wait against the deadline it returns, and leave through EndIdle, which fails
 * if CloseIdle came first. The lock covers only the state and its time; pending_ belongs to the
 * thread that reads.
 */
#include "platform/net/HttpConnection.h"

#include <poll.h>
#include <sys/socket.h>

#include <cstdlib>

#include "platform/net/NetClock.h"

namespace plat {

namespace {

constexpr std::size_t kLongestHead = 64 * 1024;
constexpr std::size_t kReadSize = 64 * 1024;
// The longest request body read; a longer one is answered 413.
constexpr std::size_t kLongestBody = 1024 * 1024;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 206: return "Partial Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 307: return "Temporary Redirect";
        case 401: return "Unauthorized";
        case 404: return "Not Found";
        case 413: return "Payload Too Large";
        case 416: return "Range Not Satisfiable";
        default: return "Status";
    }
}

// The path of a request target, also of the absolute form.
std::string TargetPath(std::string_view target) {
    if (const std::size_t scheme = target.find("://"); scheme != std::string_view::npos) {
        const std::size_t slash = target.find('/', scheme + 3);
        target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
    }
    return std::string(target.substr(0, target.find('?')));
}

}  // namespace

bool HttpConnection::Read(HttpSeenRequest& request) {
    const std::optional<std::uint64_t> deadline = BeginIdle();
    if (!deadline) return false;
    std::size_t end;
    // Bytes left from the previous request are searched first, so a request that arrived together
    // with it needs no new read. The one deadline covers head and body, so a client sending in
    // trickles gains no extra time.
    while ((end = pending_.find("\r\n\r\n")) == std::string::npos) {
        const std::string more = stop_.ReadSome(fd_, kReadSize, *deadline);
        if (more.empty() || pending_.size() > kLongestHead) return false;
        pending_ += more;
        // Not HTTP (a TLS greeting, say): the connection ends at once.
        if (pending_[0] < 'A' || pending_[0] > 'Z') return false;
    }
    const std::string head = pending_.substr(0, end);
    pending_.erase(0, end + 4);
    request = {};
    std::size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const std::size_t space = line.find(' ');
    request.method = line.substr(0, space);
    // The target lies between the first and the last space: in "GET /a?x=1 HTTP/1.1" these are at
    // 3 and 10, which gives 6 characters from position 4.
    request.target = line.substr(space + 1, line.rfind(' ') - space - 1);
    request.path = TargetPath(request.target);
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        // On the last header lineEnd is npos; the difference is then larger than what remains, and
        // substr stops at the end of the head.
        const std::string_view header = std::string_view(head).substr(start, lineEnd - start);
        const std::size_t colon = header.find(':');
        if (colon != std::string_view::npos) {
            request.headers.emplace_back(std::string(Trim(header.substr(0, colon))),
                                         std::string(Trim(header.substr(colon + 1))));
        }
    }
    // strtoull reads "-1" as the largest number, which is refused too.
    const std::size_t length = std::strtoull(request.Header("Content-Length").value_or("0").c_str(), nullptr, 10);
    if (length > kLongestBody) {
        WriteHead(413, {{"Connection", "close"}}, 0);
        return false;
    }
    while (pending_.size() < length) {
        const std::string more = stop_.ReadSome(fd_, kReadSize, *deadline);
        if (more.empty()) return false;
        pending_ += more;
    }
    request.body = pending_.substr(0, length);
    // What follows the body stays in pending_ as the start of the next request.
    pending_.erase(0, length);
    return EndIdle();
}

bool HttpConnection::Write(std::string_view bytes) {
    // The first attempt does not wait, so an answer the socket takes at once never makes the
    // connection idle. SendAvailable shortens bytes by what it sent, and the loop below goes on
    // with the remainder.
    if (!SignalFd::SendAvailable(fd_, bytes)) return false;
    if (bytes.empty()) return true;
    // A client that takes no more holds the connection as an idle one
    // does, until it has taken the rest.
    const std::optional<std::uint64_t> deadline = BeginIdle();
    if (!deadline) return false;
    while (!bytes.empty()) {
        if (!stop_.WaitReady(fd_, POLLOUT, *deadline) || !SignalFd::SendAvailable(fd_, bytes)) return false;
    }
    // Even with all bytes handed over this is false if CloseIdle came in between, since the socket
    // is then shut down.
    return EndIdle();
}

std::optional<std::uint64_t> HttpConnection::BeginIdle() {
    const std::lock_guard guard(lock_);
    if (state_ == State::kClosed) return std::nullopt;
    state_ = State::kIdle;
    idleSince_ = NetClock::NowMs();
    return idleSince_ + kIdleMs;
}

bool HttpConnection::EndIdle() {
    const std::lock_guard guard(lock_);
    if (state_ == State::kClosed) return false;
    state_ = State::kBusy;
    return true;
}

std::optional<std::uint64_t> HttpConnection::IdleSince() const {
    const std::lock_guard guard(lock_);
    return state_ == State::kIdle ? std::optional<std::uint64_t>(idleSince_) : std::nullopt;
}

// The shutdown wakes a thread waiting on the socket but leaves the descriptor open, for its owner
// to close. Doing it under the lock keeps End from returning, and the descriptor from being closed
// and reused, between the check and the shutdown.
bool HttpConnection::CloseIdle() {
    const std::lock_guard guard(lock_);
    if (state_ != State::kIdle) return false;
    state_ = State::kClosed;
    shutdown(fd_, SHUT_RDWR);
    return true;
}

// Must come before the descriptor is closed; otherwise CloseIdle could shut down an unrelated
// socket that was given the same number.
void HttpConnection::End() {
    const std::lock_guard guard(lock_);
    state_ = State::kClosed;
}

bool HttpConnection::WriteHead(int status, const Headers& headers, std::optional<std::size_t> length) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status) + "\r\n";
    for (const auto& [name, value] : headers) head += name + ": " + value + "\r\n";
    // A length of 0 still counts as given and is sent as "Content-Length: 0". Without a length the
    // caller has to write the chunk framing itself, as Write sends bytes unchanged.
    head += length ? "Content-Length: " + std::to_string(*length) + "\r\n" : std::string("Transfer-Encoding: chunked\r\n");
    head += "\r\n";
    return Write(head);
}

}  // namespace plat
