#pragma once
// The tests' HTTP server on the loopback address: it serves files (with
// byte ranges, for resumed downloads) and scripted answers, by path, and
// notes every request it reads. Unknown paths get 404.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpConnection.h"
#include "platform/net/HttpSeenRequest.h"
#include "platform/net/LoopbackHttpServer.h"
#include "tests/support/httpserver/HttpAnswer.h"

namespace testsupport {

class HttpTestServer {
public:
    using Handler = std::function<HttpAnswer(const plat::HttpSeenRequest&)>;

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    WORD Port() const { return server_.Port(); }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(std::string_view path) const { return server_.Url(path); }

    // GET of the path answers the bytes; "Range: bytes=<first>-" answers
    // the rest from there (206), or 416 from the end on.
    void ServeFile(const std::string& path, std::string bytes);
    // Every request of the path gets the answer.
    void Answer(const std::string& path, HttpAnswer answer);
    void Handle(const std::string& path, Handler handler);

    std::vector<plat::HttpSeenRequest> Requests() const;

private:
    void Talk(plat::HttpConnection& client);
    HttpAnswer AnswerFor(const plat::HttpSeenRequest& request);
    // False when the connection is to end after the answer.
    bool Send(plat::HttpConnection& client, const HttpAnswer& answer) const;
    bool SendBody(plat::HttpConnection& client, const HttpAnswer& answer) const;
    static bool SendBytes(plat::HttpConnection& client, std::string_view bytes, bool chunked);

    mutable std::mutex lock_;
    std::map<std::string, Handler> handlers_;
    std::vector<plat::HttpSeenRequest> requests_;
    // Last: it stops first.
    plat::LoopbackHttpServer server_;
};

}  // namespace testsupport
