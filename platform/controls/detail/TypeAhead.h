#pragma once
// Finding an item by typing the start of its text (lists and trees): the
// characters typed within a second of each other make up the text sought.

#include <string>

#include "platform/base/WinTypes.h"

namespace plat::detail {

class TypeAhead {
public:
    // Adds a typed character and returns the text sought so far.
    const std::string& Add(char typed);
    // Whether the search goes on from the current item (a longer text) or
    // looks past it (a new search, or one character typed again).
    bool Continues() const { return continues_; }

private:
    static constexpr DWORD kPauseMs = 1000;

    std::string text_;
    DWORD last_ = 0;
    bool continues_ = false;
};

}  // namespace plat::detail
