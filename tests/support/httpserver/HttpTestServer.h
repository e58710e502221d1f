#pragma once
// A small HTTP/1.1 server on the loopback address for the tests: it serves
// files (with byte ranges, for resumed downloads) and scripted answers, by
// path, and notes every request it reads. Connections stay open between
// requests. A request in the absolute form a forwarding proxy sends is
// served as its path. Unknown paths get 404.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/httpserver/HttpAnswer.h"
#include "tests/support/httpserver/SignalFd.h"
#include "platform/net/TcpListener.h"

namespace testsupport {

struct HttpSeenRequest {
    std::string method;
    // As the request line gave it.
    std::string target;
    // Without scheme, host and query.
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of the name (ASCII case ignored).
    std::optional<std::string> Header(std::string_view name) const;
};

class HttpTestServer {
public:
    using Handler = std::function<HttpAnswer(const HttpSeenRequest&)>;

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    WORD Port() const { return listener_.Port(); }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(std::string_view path) const;

    // GET of the path answers the bytes; "Range: bytes=<first>-" answers
    // the rest from there (206), or 416 from the end on.
    void ServeFile(const std::string& path, std::string bytes);
    // Every request of the path gets the answer.
    void Answer(const std::string& path, HttpAnswer answer);
    void Handle(const std::string& path, Handler handler);

    std::vector<HttpSeenRequest> Requests() const;

private:
    void Serve();
    void Talk(int client);
    // False when the client ends or sends no request that can be read.
    bool ReadRequest(int client, std::string& pending, HttpSeenRequest& request) const;
    HttpAnswer AnswerFor(const HttpSeenRequest& request);
    // False when the connection is to end after the answer.
    bool Send(int client, const HttpAnswer& answer) const;
    bool SendBody(int client, const HttpAnswer& answer) const;
    bool SendBytes(int client, std::string_view bytes, bool chunked) const;

    plat::TcpListener listener_;
    SignalFd stop_;
    mutable std::mutex lock_;
    std::map<std::string, Handler> handlers_;
    std::vector<HttpSeenRequest> requests_;
    std::vector<std::thread> talkers_;
    std::thread thread_;
};

}  // namespace testsupport
