#pragma once
// The 70-byte person record the publisher appends to an information text:
// a 9-byte tag, a kind byte, a 20-byte and a 40-byte text, space-padded
// and not terminated. Kind 1 holds the author's role ("作者" or "编辑")
// and name; kind 2 a second person, carried unchanged.

#include <cstddef>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

#pragma pack(push, 1)
struct DeptRankInfo {
    static constexpr std::size_t kSize = 70;
    static constexpr std::size_t kTagSize = 9;
    static constexpr BYTE kAuthor = 1;
    static constexpr BYTE kSecondPerson = 2;
    static constexpr BYTE kResetKind = 0xFF;
    // "TAVRO", 0x01, 0x02, "KX".
    static constexpr char kTag[kTagSize + 1] = "TAVRO\x01\x02KX";

    // A reset record.
    DeptRankInfo() { Reset(); }

    // Spaces in every text byte, the reset kind and the tag.
    void Reset();
    BOOL IsValid() const;
    // Resets, then stores the kind and as much of each text (up to its
    // zero) as fits its field in whole characters.
    void Set(BYTE newKind, LPCSTR firstText, LPCSTR secondText);
    // The 70 bytes as they stand.
    CString ToText() const;

    char tag[kTagSize];
    BYTE kind;
    char first[20];
    char second[40];
};
#pragma pack(pop)
static_assert(sizeof(DeptRankInfo) == DeptRankInfo::kSize);
