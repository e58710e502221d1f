#pragma once
// A web page archive (MHTML: a MIME "multipart/related" message, as
// browsers save pages to ".mht" files): its parts, decoded, and the page
// it opens with.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::detail {

struct MhtmlPart {
    std::string contentType;  // lower case, without parameters
    std::string charset;      // as declared (empty: none)
    std::string location;
    std::string contentId;  // without its angle brackets
    std::string body;
};

class MhtmlArchive {
public:
    // Nullopt when the bytes are no multipart message with a part.
    static std::optional<MhtmlArchive> Parse(std::string_view bytes);

    // The part the message names as its start, else its first HTML part,
    // else its first part.
    const MhtmlPart& Page() const;
    const std::vector<MhtmlPart>& Parts() const { return parts_; }

private:
    std::vector<MhtmlPart> parts_;
    std::string start_;
};

}  // namespace plat::detail
