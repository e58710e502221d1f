#pragma once
// A scripted answer of the test HTTP server, with the faults a test may
// ask for.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/SignalFd.h"

namespace testsupport {

struct HttpAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // A served file's bytes from offset, in place of body (not copied).
    std::shared_ptr<const std::string> file;
    std::size_t fileOffset = 0;
    // The body in chunks (Transfer-Encoding: chunked) instead of with a
    // length.
    bool chunked = false;
    // The Content-Length sent, when it is to differ from the body's.
    std::optional<std::size_t> declaredLength;
    // The connection ends after this many bytes of the body.
    std::optional<std::size_t> cutAfter;
    // After this many bytes of the body, the rest waits until the test
    // raises the gate.
    std::optional<std::size_t> pauseAfter;
    std::shared_ptr<plat::SignalFd> gate;
    // The request is read and never answered.
    bool silent = false;

    std::string_view Body() const {
        return file ? std::string_view(*file).substr(fileOffset) : std::string_view(body);
    }
    // An answer of the status with the body.
    static HttpAnswer Plain(int status, std::string body = {}) {
        HttpAnswer answer;
        answer.status = status;
        answer.body = std::move(body);
        return answer;
    }
    // A redirect to the location.
    static HttpAnswer Redirect(int status, std::string location) {
        HttpAnswer answer;
        answer.status = status;
        answer.headers.emplace_back("Location", std::move(location));
        return answer;
    }
};

}  // namespace testsupport
