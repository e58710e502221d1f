#pragma once
// Hashing and equality of GBK texts without regard to ASCII letter case,
// for string-keyed maps whose keys the program compares that way. Only
// single-byte letters fold; the trail byte of a double-byte character is
// never taken for a letter.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/CString.h"

namespace plat::detail {

struct NoCaseTextHash {
    std::size_t operator()(std::string_view text) const;
    std::size_t operator()(const std::string& text) const { return (*this)(std::string_view(text)); }
    std::size_t operator()(const CString& text) const { return (*this)(std::string_view(text.str())); }
};

struct NoCaseTextEqual {
    bool operator()(std::string_view a, std::string_view b) const;
    bool operator()(const std::string& a, const std::string& b) const {
        return (*this)(std::string_view(a), std::string_view(b));
    }
    bool operator()(const CString& a, const CString& b) const {
        return (*this)(std::string_view(a.str()), std::string_view(b.str()));
    }
};

}  // namespace plat::detail
