#include "tests/support/httpserver/HttpTestServer.h"

#include <poll.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace testsupport {
namespace {

constexpr std::size_t kLongestHead = 64 * 1024;
constexpr std::size_t kChunkSize = 4096;
constexpr std::size_t kReadSize = 64 * 1024;

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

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

HttpAnswer FileAnswer(const std::shared_ptr<const std::string>& bytes, const HttpSeenRequest& request) {
    HttpAnswer answer;
    answer.file = bytes;
    const std::optional<std::string> range = request.Header("Range");
    unsigned long long first = 0;
    if (!range || std::sscanf(range->c_str(), "bytes=%llu-", &first) != 1) return answer;
    const std::string size = std::to_string(bytes->size());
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

std::optional<std::string> HttpSeenRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) return value;
    }
    return std::nullopt;
}

HttpTestServer::HttpTestServer() {
    thread_ = std::thread([this] { Serve(); });
}

HttpTestServer::~HttpTestServer() {
    stop_.Raise();
    thread_.join();
    for (auto& talker : talkers_) talker.join();
}

std::string HttpTestServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(Port()) + std::string(path);
}

void HttpTestServer::ServeFile(const std::string& path, std::string bytes) {
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    Handle(path, [shared](const HttpSeenRequest& request) { return FileAnswer(shared, request); });
}

void HttpTestServer::Answer(const std::string& path, HttpAnswer answer) {
    Handle(path, [answer](const HttpSeenRequest&) { return answer; });
}

void HttpTestServer::Handle(const std::string& path, Handler handler) {
    std::lock_guard guard(lock_);
    handlers_[path] = std::move(handler);
}

std::vector<HttpSeenRequest> HttpTestServer::Requests() const {
    std::lock_guard guard(lock_);
    return requests_;
}

void HttpTestServer::Serve() {
    while (stop_.WaitReady(listener_.Fd(), POLLIN)) {
        plat::TcpSocket client = listener_.Accept();
        if (!client.IsOpen()) continue;
        const int fd = dup(client.Fd());
        talkers_.emplace_back([this, fd] {
            Talk(fd);
            close(fd);
        });
    }
}

void HttpTestServer::Talk(int client) {
    std::string pending;
    HttpSeenRequest request;
    while (ReadRequest(client, pending, request)) {
        {
            std::lock_guard guard(lock_);
            requests_.push_back(request);
        }
        const bool closing = request.Header("Connection") == "close";
        if (!Send(client, AnswerFor(request)) || closing) return;
    }
}

bool HttpTestServer::ReadRequest(int client, std::string& pending, HttpSeenRequest& request) const {
    std::size_t end;
    while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
        const std::string more = stop_.ReadSome(client, kReadSize);
        if (more.empty() || pending.size() > kLongestHead) return false;
        pending += more;
        // Not HTTP (a TLS greeting, say): the connection ends at once.
        if (pending[0] < 'A' || pending[0] > 'Z') return false;
    }
    const std::string head = pending.substr(0, end);
    pending.erase(0, end + 4);
    request = {};
    std::size_t lineEnd = head.find("\r\n");
    const std::string line = head.substr(0, lineEnd);
    const std::size_t space = line.find(' ');
    request.method = line.substr(0, space);
    request.target = line.substr(space + 1, line.rfind(' ') - space - 1);
    request.path = TargetPath(request.target);
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string_view header = std::string_view(head).substr(start, lineEnd - start);
        const std::size_t colon = header.find(':');
        if (colon != std::string_view::npos) {
            request.headers.emplace_back(std::string(Trim(header.substr(0, colon))),
                                         std::string(Trim(header.substr(colon + 1))));
        }
    }
    const std::size_t length = std::strtoul(request.Header("Content-Length").value_or("0").c_str(), nullptr, 10);
    while (pending.size() < length) {
        const std::string more = stop_.ReadSome(client, kReadSize);
        if (more.empty()) return false;
        pending += more;
    }
    request.body = pending.substr(0, length);
    pending.erase(0, length);
    return true;
}

HttpAnswer HttpTestServer::AnswerFor(const HttpSeenRequest& request) {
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

bool HttpTestServer::Send(int client, const HttpAnswer& answer) const {
    if (answer.silent) {
        // Holds the connection until the client gives up.
        while (!stop_.ReadSome(client, kReadSize).empty()) {
        }
        return false;
    }
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + ReasonPhrase(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
    if (answer.chunked) {
        head += "Transfer-Encoding: chunked\r\n";
    } else {
        head += "Content-Length: " + std::to_string(answer.declaredLength.value_or(answer.Body().size())) + "\r\n";
    }
    head += "\r\n";
    return stop_.WriteAll(client, head) && SendBody(client, answer) && !answer.cutAfter &&
           (answer.chunked || !answer.declaredLength || *answer.declaredLength == answer.Body().size());
}

bool HttpTestServer::SendBody(int client, const HttpAnswer& answer) const {
    std::string_view body = answer.Body();
    if (answer.cutAfter) body = body.substr(0, *answer.cutAfter);
    std::string_view rest;
    if (answer.pauseAfter && *answer.pauseAfter < body.size()) {
        rest = body.substr(*answer.pauseAfter);
        body = body.substr(0, *answer.pauseAfter);
    }
    if (!SendBytes(client, body, answer.chunked)) return false;
    if (answer.pauseAfter && answer.gate && !stop_.WaitReady(answer.gate->Fd(), POLLIN)) return false;
    if (!SendBytes(client, rest, answer.chunked)) return false;
    return !answer.chunked || answer.cutAfter || stop_.WriteAll(client, "0\r\n\r\n");
}

bool HttpTestServer::SendBytes(int client, std::string_view bytes, bool chunked) const {
    if (!chunked) return stop_.WriteAll(client, bytes);
    for (std::size_t at = 0; at < bytes.size(); at += kChunkSize) {
        const std::string_view chunk = bytes.substr(at, kChunkSize);
        char size[24];
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        if (!stop_.WriteAll(client, size) || !stop_.WriteAll(client, chunk) || !stop_.WriteAll(client, "\r\n")) {
            return false;
        }
    }
    return true;
}

}  // namespace testsupport
