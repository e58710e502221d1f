#pragma once
// An INI text held in memory (configuration a server sends, say), read as
// the profile functions (ProfileApi.h) read a file.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sys/detail/IniDocument.h"

namespace plat {

class ProfileText {
public:
    explicit ProfileText(std::string text) : document_(std::move(text)) {}

    // In text order, each once.
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;
    // As GetPrivateProfileString reads it; empty when missing.
    std::string Value(std::string_view section, std::string_view key) const;
    // As GetPrivateProfileInt reads it.
    std::uint32_t Int(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

private:
    detail::IniDocument document_;
};

}  // namespace plat
