/*
 * Cuts the text at each CRLF and each line at its first colon, so "Host: a:80" gives "Host" and
 * "a:80".
 */
#include "platform/html/detail/HtmlHeaderLines.h"

namespace plat::detail {

std::vector<std::pair<std::string, std::string>> SplitHtmlHeaderLines(std::string_view headers) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::size_t begin = 0;
    while (begin < headers.size()) {
        std::size_t end = headers.find("\r\n", begin);
        if (end == std::string_view::npos) end = headers.size();
        const std::string_view line = headers.substr(begin, end - begin);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            lines.emplace_back(std::string(line.substr(0, colon)), std::string(value));
        }
        // After a last line without CRLF this lies past the end, which stops the loop. An empty
        // value is kept as a pair.
        begin = end + 2;
    }
    return lines;
}

}  // namespace plat::detail
