/*
 * Finds a header of an answer by a linear scan and returns a copy of the first match's value.
 */
#include "platform/net/HttpResult.h"

#include <strings.h>

namespace plat {

std::optional<std::string> HttpResult::Header(std::string_view name) const {
    for (const HttpHeader& header : headers) {
        if (header.name.size() == name.size() && strncasecmp(header.name.data(), name.data(), name.size()) == 0) {
            return header.value;
        }
    }
    return std::nullopt;
}

}  // namespace plat
