/*
 * Answers HTTP requests with what a test has scripted for their path, faults included. The
 * underlying server passes a connection to Talk, which reads requests one after another, records
 * them, gets an answer from AnswerFor and sends it, until the client stops, asks to close or Send
 * returns false. The handlers and the recorded requests are shared between the test and the
 * connections under lock_.
 */
#include "tests/support/httpserver/HttpTestServer.h"

#include <poll.h>

#include <cstdio>
#include <optional>

namespace testsupport {
namespace {

constexpr std::size_t kChunkSize = 4096;
constexpr std::size_t kReadSize = 64 * 1024;

// Serves from the first number of the range to the file's end: of 1000 bytes, "bytes=400-" gives
// 206 with "bytes 400-999/1000", and "bytes=1000-" gives 416. Without a readable range the whole
// file goes out with 200.
HttpAnswer FileAnswer(const std::shared_ptr<const std::string>& bytes, const plat::HttpSeenRequest& request) {
    HttpAnswer answer;
    answer.file = bytes;
    const std::optional<std::string> range = request.Header("Range");
    unsigned long long first = 0;
    if (!range || std::sscanf(range->c_str(), "bytes=%llu-", &first) != 1) return answer;
    const std::string size = std::to_string(bytes->size());
    // Catches a range on an empty file too, so size() - 1 below cannot wrap.
    if (first >= bytes->size()) {
        answer.status = 416;
        answer.file.reset();
        answer.headers.emplace_back("Content-Range", "bytes */" + size);
        return answer;
    }
    answer.status = 206;
    answer.fileOffset = first;
    const std::string last = std::to_string(bytes->size() - 1);
    answer.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" + last + "/" + size);
    return answer;
}

}  // namespace

HttpTestServer::HttpTestServer() : server_([this](plat::HttpConnection& client) { Talk(client); }) {}

HttpTestServer::~HttpTestServer() = default;

void HttpTestServer::ServeFile(const std::string& path, std::string bytes) {
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    Handle(path, [shared](const plat::HttpSeenRequest& request) { return FileAnswer(shared, request); });
}

void HttpTestServer::Answer(const std::string& path, HttpAnswer answer) {
    // Requests get copies of the answer, but a gate in it is shared between them.
    Handle(path, [answer](const plat::HttpSeenRequest&) { return answer; });
}

void HttpTestServer::Handle(const std::string& path, Handler handler) {
    std::lock_guard guard(lock_);
    handlers_[path] = std::move(handler);
}

std::vector<plat::HttpSeenRequest> HttpTestServer::Requests() const {
    std::lock_guard guard(lock_);
    return requests_;
}

void HttpTestServer::Talk(plat::HttpConnection& client) {
    plat::HttpSeenRequest request;
    while (client.Read(request)) {
        {
            // Recorded before answering, so a test whose client has its answer finds the request
            // in Requests().
            std::lock_guard guard(lock_);
            requests_.push_back(request);
        }
        const bool closing = request.Header("Connection") == "close";
        if (!Send(client, AnswerFor(request)) || closing) return;
    }
}

HttpAnswer HttpTestServer::AnswerFor(const plat::HttpSeenRequest& request) {
    // Copied under the lock and called outside it, so a handler may itself call Handle or Requests
    // without a deadlock.
    Handler handler;
    {
        std::lock_guard guard(lock_);
        auto it = handlers_.find(request.path);
        if (it != handlers_.end()) handler = it->second;
    }
    if (handler) return handler(request);
    HttpAnswer missing;
    missing.status = 404;
    missing.body = "not found";
    return missing;
}

bool HttpTestServer::Send(plat::HttpConnection& client, const HttpAnswer& answer) const {
    if (answer.silent) {
        // Holds the connection until the client gives up.
        while (!server_.Stop().ReadSome(client.Fd(), kReadSize).empty()) {
        }
        return false;
    }
    const std::optional<std::size_t> length =
        answer.chunked ? std::nullopt : std::optional(answer.declaredLength.value_or(answer.Body().size()));
    // False makes Talk end the connection. That is needed after a cut or a wrong length: with 150
    // declared and 100 sent, the client would take the next answer's head for body.
    return client.WriteHead(answer.status, answer.headers, length) && SendBody(client, answer) && !answer.cutAfter &&
           (answer.chunked || !answer.declaredLength || *answer.declaredLength == answer.Body().size());
}

bool HttpTestServer::SendBody(plat::HttpConnection& client, const HttpAnswer& answer) const {
    std::string_view body = answer.Body();
    if (answer.cutAfter) body = body.substr(0, *answer.cutAfter);
    std::string_view rest;
    // With 1000 bytes, cutAfter 800 and pauseAfter 300, 300 bytes go out before the gate and 500
    // after it. A pause at or past the cut leaves rest empty, and the wait then follows the last
    // byte.
    if (answer.pauseAfter && *answer.pauseAfter < body.size()) {
        rest = body.substr(*answer.pauseAfter);
        body = body.substr(0, *answer.pauseAfter);
    }
    if (!SendBytes(client, body, answer.chunked)) return false;
    if (answer.pauseAfter && answer.gate && !server_.Stop().WaitReady(answer.gate->Fd(), POLLIN)) return false;
    if (!SendBytes(client, rest, answer.chunked)) return false;
    // A cut body gets no closing chunk, so the client can tell that it is incomplete.
    return !answer.chunked || answer.cutAfter || client.Write("0\r\n\r\n");
}

bool HttpTestServer::SendBytes(plat::HttpConnection& client, std::string_view bytes, bool chunked) {
    if (!chunked) return client.Write(bytes);
    // 10000 bytes become chunks of 4096, 4096 and 1808, the last announced as hexadecimal 710.
    // Empty input writes nothing, since a chunk of size zero would end the body.
    for (std::size_t at = 0; at < bytes.size(); at += kChunkSize) {
        const std::string_view chunk = bytes.substr(at, kChunkSize);
        char size[24];
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        if (!client.Write(size) || !client.Write(chunk) || !client.Write("\r\n")) return false;
    }
    return true;
}

}  // namespace testsupport
