#pragma once
// One ranking order of section "排名菜单项目" of the application profile:
// the field it sorts by and the commands of its two menu labels (the
// first sorts with order flag 0, the second with the flag set), stored as
// letter-pair text of its 76 bytes.

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"

struct RankingMenuItem {
    static constexpr int kTextLength = 32;

    std::int32_t fieldId = 0;
    std::int32_t commandA = 0;
    std::int32_t commandB = 0;
    char textA[kTextLength] = {};
    char textB[kTextLength] = {};

    CString TextA() const;
    CString TextB() const;
};
static_assert(sizeof(RankingMenuItem) == 76, "a ranking record is 76 bytes");

// A readable record and the position of its key in the section.
struct RankingMenuEntry {
    int keyIndex = 0;
    RankingMenuItem item;
};

// The section's keys in file order; keysRead gets their number, records
// that cannot be read are left out.
std::vector<RankingMenuEntry> ReadRankingMenuItems(int* keysRead = nullptr);
