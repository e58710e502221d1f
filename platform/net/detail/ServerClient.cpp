/*
 * Sends a client's queued pieces in order, each no earlier than its due time, and closes the
 * connection when a queued close reaches the front. A piece the socket takes only in part stays at
 * the front with its count of sent bytes, and the next Flush goes on from there.
 */
#include "platform/net/detail/ServerClient.h"

#include <cerrno>

namespace plat::detail {

void ServerClient::Queue(std::string bytes, std::uint64_t due) {
    // Pieces go out in order: none is due before the one ahead of it.
    if (!pieces_.empty() && pieces_.back().due > due) due = pieces_.back().due;
    pieces_.push_back({std::move(bytes), 0, due});
}

void ServerClient::QueueClose(bool reset) {
    // The close takes the due time of the last piece, or 0 when none waits, so the next Flush
    // carries it out.
    const std::uint64_t due = pieces_.empty() ? 0 : pieces_.back().due;
    pieces_.push_back({{}, 0, due, true, reset});
}

void ServerClient::Flush(std::uint64_t now) {
    while (socket_.IsOpen() && !pieces_.empty() && pieces_.front().due <= now) {
        Piece& piece = pieces_.front();
        if (piece.close) {
            Close(piece.reset);
            return;
        }
        const ssize_t sent = socket_.Send(piece.bytes.data() + piece.sent, piece.bytes.size() - piece.sent);
        if (sent < 0) {
            // A full socket or an interrupted call leaves the piece for a later Flush; other
            // errors reset the connection and drop the queue.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Close(true);
            return;
        }
        piece.sent += static_cast<std::size_t>(sent);
        if (piece.sent < piece.bytes.size()) return;
        pieces_.pop_front();
    }
}

std::uint64_t ServerClient::NextDue() const { return pieces_.empty() ? 0 : pieces_.front().due; }

bool ServerClient::WaitsForSocket(std::uint64_t now) const {
    // A due close needs no room in the socket, so it does not count.
    return !pieces_.empty() && pieces_.front().due <= now && !pieces_.front().close;
}

void ServerClient::Close(bool reset) {
    pieces_.clear();
    if (reset) {
        socket_.Abort();
    } else {
        socket_.Close();
    }
}

}  // namespace plat::detail
