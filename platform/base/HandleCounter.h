#pragma once
// Issues the 32-bit values of handles and object ids. One counter serves
// every kind, so a 32-bit field holding "a window or another object" is
// never ambiguous; values are never reused in a run.

#include "platform/base/WinTypes.h"

namespace plat {

class HandleCounter {
public:
    static constexpr DWORD kFirst = 0x10000;
    // Values this close to 2^32 are reserved for the negative constants.
    static constexpr DWORD kLast = 0xFFFFFF00u;

    // Returns the next value, or 0 once the space is spent.
    static DWORD Next();
};

}  // namespace plat
