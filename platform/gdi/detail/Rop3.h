#pragma once
// A raster operation as its truth table over pattern, source and
// destination bits: bit (P<<2 | S<<1 | D) of the table is the result.
// Mix modes (ROP2) are the operations that ignore the source. Applied
// bitwise, so every operation is exact on every channel.

#include "platform/gdi/PixelFormat.h"

namespace plat::detail {

class Rop3 {
public:
    // With pattern and source fixed, the result is (d & andMask) ^ xorMask.
    struct Masks {
        Pixel andMask;
        Pixel xorMask;
        Pixel Apply(Pixel d) const { return ((d & andMask) ^ xorMask) & kPixelMask; }
    };

    constexpr explicit Rop3(BYTE table) : table_(table) {}
    // From a ternary raster code such as SRCCOPY.
    static constexpr Rop3 FromCode(DWORD code) { return Rop3(static_cast<BYTE>(code >> 16)); }
    // From a mix mode R2_BLACK..R2_WHITE; others act as R2_NOP.
    static constexpr Rop3 FromMix(int mix) {
        int t2 = (mix >= 1 && mix <= 16) ? mix - 1 : 0x0A;
        BYTE table = 0;
        for (int i = 0; i < 8; ++i) {
            int p = (i >> 2) & 1, d = i & 1;
            if ((t2 >> ((p << 1) | d)) & 1) table = static_cast<BYTE>(table | (1 << i));
        }
        return Rop3(table);
    }

    constexpr BYTE Table() const { return table_; }
    constexpr bool UsesSource() const { return ((table_ >> 2) ^ table_) & 0x33; }
    constexpr bool UsesPattern() const { return ((table_ >> 4) ^ table_) & 0x0F; }
    constexpr bool UsesDestination() const { return ((table_ >> 1) ^ table_) & 0x55; }

    Masks Fix(Pixel p, Pixel s) const {
        const Pixel parts[4] = {~p & ~s, ~p & s, p & ~s, p & s};
        Masks m{0, 0};
        for (int ps = 0; ps < 4; ++ps) {
            bool low = (table_ >> (ps << 1)) & 1;
            bool high = (table_ >> ((ps << 1) | 1)) & 1;
            if (low) m.xorMask |= parts[ps];
            if (low != high) m.andMask |= parts[ps];
        }
        return m;
    }
    Pixel Apply(Pixel p, Pixel s, Pixel d) const { return Fix(p, s).Apply(d); }

private:
    BYTE table_;
};

}  // namespace plat::detail
