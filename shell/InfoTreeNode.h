#pragma once
// What an entry of an information tree opens: its kind and target (a
// page, an address), with the texts and values the trees add.

#include <cstdint>

#include "platform/base/CString.h"

struct InfoTreeNode {
    InfoTreeNode(const CString& target, std::uint8_t kind, const CString& second, const CString& third)
        : kind(kind), target(target), second(second), third(third) {}

    std::uint8_t kind;
    CString target;
    CString second;
    std::int32_t value = 0;
    CString third;
    CString fourth;
    std::int32_t secondValue = 0;
};
