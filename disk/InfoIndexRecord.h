#pragma once
// An information index record as the information pages list them: 256
// bytes whose title, zero-terminated, starts at byte 11.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct InfoIndexRecord {
    static constexpr std::size_t kSize = 256;
    static constexpr std::size_t kTitleOffset = 11;

    CString Title() const;

    BYTE bytes[kSize] = {};
};
