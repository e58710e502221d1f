#pragma once
// How an HTTP transfer ended, with the last answer's status, headers and
// (for a request without a target file) body.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpRequest.h"

namespace plat {

// Bytes of the body so far; total -1 while the length is unknown. A
// resumed download counts the bytes it continues from.
struct HttpProgress {
    std::int64_t received = 0;
    std::int64_t total = -1;
};

using HttpProgressHandler = std::function<void(const HttpProgress&)>;

struct HttpResult {
    enum class Outcome {
        // An answer came whole. A target file holds it (only a 2xx answer
        // is written: any other status is Failed).
        Done,
        // No answer, a broken one, a refused address or a file that
        // could not be written; error says which.
        Failed,
        TimedOut,
        Cancelled,
    };

    Outcome outcome = Outcome::Failed;
    // 0 when no answer came.
    long status = 0;
    std::vector<HttpHeader> headers;
    std::string body;
    HttpProgress progress;
    std::string error;

    bool Succeeded() const { return outcome == Outcome::Done; }
    // The first header of the name (ASCII case ignored).
    std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace plat
