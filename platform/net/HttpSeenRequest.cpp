/*
 * Looks up headers and query parameters by scanning the request's stored text on each call,
 * returning values as copies that are not percent-decoded.
 */
#include "platform/net/HttpSeenRequest.h"

#include <strings.h>

#include <algorithm>

namespace plat {

std::optional<std::string> HttpSeenRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
    }
    return std::nullopt;
}

std::optional<std::string> HttpSeenRequest::Query(std::string_view name) const {
    const std::string_view all(target);
    const std::size_t question = all.find('?');
    if (question == std::string_view::npos) return std::nullopt;
    std::string_view rest = all.substr(question + 1);
    while (!rest.empty()) {
        const std::string_view pair = rest.substr(0, rest.find('&'));
        // Drops the pair and its "&". The last pair has no "&" after it: for "b=2", min(3, 4)
        // removes just 3.
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        const std::size_t equals = pair.find('=');
        // A parameter without "=" is passed over, so "?a&a=1" gives "1" for a.
        if (equals != std::string_view::npos && pair.substr(0, equals) == name) return std::string(pair.substr(equals + 1));
    }
    return std::nullopt;
}

}  // namespace plat
