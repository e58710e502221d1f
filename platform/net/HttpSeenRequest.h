#pragma once
// A request as a loopback HTTP server read it.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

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
    // The value of the query's first parameter of the name, up to the next
    // "&"; none when the target has no such parameter.
    std::optional<std::string> Query(std::string_view name) const;
};

}  // namespace plat
