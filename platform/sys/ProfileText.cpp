/*
 * Answers INI queries from one document in memory, copying names and values into strings the
 * caller owns, so results can outlive the object.
 */
#include "platform/sys/ProfileText.h"

namespace plat {
namespace {

std::vector<std::string> ProfileTextCopies(const std::vector<std::string_view>& names) {
    return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace

std::vector<std::string> ProfileText::SectionNames() const { return ProfileTextCopies(document_.SectionNames()); }

std::vector<std::string> ProfileText::KeyNames(std::string_view section) const {
    return ProfileTextCopies(document_.KeyNames(section));
}

std::string ProfileText::Value(std::string_view section, std::string_view key) const {
    return std::string(document_.Value(section, key).value_or(""));
}

// A missing value and an empty one both give the default; a negative default wraps modulo 2^32, so
// -1 comes back as 4294967295.
std::uint32_t ProfileText::Int(std::string_view section, std::string_view key, std::int32_t defaultValue) const {
    const std::string_view value = document_.Value(section, key).value_or("");
    return value.empty() ? static_cast<std::uint32_t>(defaultValue) : detail::ParseIniInt(value);
}

}  // namespace plat
