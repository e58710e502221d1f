#pragma once
// Mnemonics of menu items and dialog controls: the character after the
// first single "&" of a text (before its tab; "&&" stands for itself),
// matched without regard to ASCII case.

#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace plat {

class Mnemonic {
public:
    struct Match {
        // The first matching position after `after`, going round; -1 for none.
        int first = -1;
        int count = 0;
    };

    static bool Matches(std::string_view text, BYTE ch);
    static Match Find(const std::vector<std::string_view>& texts, BYTE ch, int after);
};

}  // namespace plat
