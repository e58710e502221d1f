#pragma once
// Where the keyboard spirit popup opens and what it offers: passed with a
// formula manager request of type 0x0600.

#include <cstdint>

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"

struct KeyboardSpiritInput {
    // The market classes of the filter words, in order.
    static constexpr std::uint16_t kFilterClasses[5] = {0x1000, 0x2000, 0x8000, 0x5000, 0x4000};

    void Clear() { *this = KeyboardSpiritInput(); }

    RECT popup;
    HWND window{};
    // 0x0C for a key typed in a page window, 0x09 for a tree bar's stock.
    std::uint8_t flags = 0;
    std::uint8_t zero1 = 0;
    // A word holds its class value when that class is selected, else 0.
    std::uint16_t classFilter[5] = {};
    char code[7] = {};
    std::uint8_t zero2 = 0;
    std::uint16_t zero3 = 0;
    std::uint8_t zero4 = 0;
};
