#pragma once
// One process as the process finder lists it: its id, its executable's
// full program path and that file's name with its extension.

#include <cstddef>

#include "platform/base/WinTypes.h"

struct ProcessEntry {
    static constexpr std::size_t kPathWidth = 260;
    static constexpr std::size_t kNameWidth = 256;

    DWORD id = 0;
    char path[kPathWidth]{};
    char name[kNameWidth]{};
};
