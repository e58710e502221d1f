#pragma once
// The settings every news ticker of the process shares: colours, font,
// speed, click mode, sources, orientation, the quoted block, the floating
// rectangle and the quote fields shown. Stored whole, 316 bytes, as one
// binary value of the application profile (section and entry
// "ZelDynNews") in the field order below, little-endian, without gaps.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinStructs.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiStructs.h"

struct DynNewsSettings {
    static constexpr std::size_t kSize = 316;
    static constexpr std::size_t kBlockNameSize = 32;
    static constexpr std::size_t kFieldSlots = 27;
    static constexpr std::size_t kFieldSlotSize = 6;
    static constexpr std::size_t kFieldTextSize = kFieldSlots * kFieldSlotSize;

    // Flag bits.
    static constexpr WORD kOrientationMask = 0x0003;
    static constexpr WORD kVertical = 1;
    static constexpr WORD kHorizontal = 2;
    static constexpr WORD kShowCustom = 0x0100;
    static constexpr WORD kShowBlock = 0x0200;
    static constexpr WORD kToggledOnly = 0x0400;  // not a packet type
    static constexpr WORD kShowAnnouncements = 0x0800;
    static constexpr WORD kFloating = 0x4000;
    // Directions.
    static constexpr std::int32_t kTowardsStart = 2;  // left or up
    static constexpr std::int32_t kTowardsEnd = 3;    // right or down

    // The defaults of a ticker without a stored record.
    DynNewsSettings();

    bool IsVertical() const { return (flags & kOrientationMask) == kVertical; }
    bool IsFloating() const { return (flags & kFloating) != 0; }
    bool Shows(WORD source) const { return (flags & source) != 0; }
    void Toggle(WORD bits) { flags = static_cast<WORD>(flags ^ bits); }

    // The stored form, kSize bytes.
    std::string ToBytes() const;
    // Takes the stored form when it is exactly kSize bytes.
    bool FromBytes(std::string_view bytes);

    COLORREF unusedColour;
    COLORREF windowBackground;
    COLORREF scrollBackground;
    COLORREF textColour;
    std::int32_t dragToScroll;
    std::int32_t step;
    std::int32_t interval;
    std::int32_t gap;
    std::int32_t reserved;
    LOGFONT font;
    std::int32_t clickMode;
    WORD flags;
    std::int32_t direction;
    char blockName[kBlockNameSize];
    std::int32_t floatingRect[4];
    char fieldIds[kFieldTextSize];
};
static_assert(sizeof(LOGFONT) == 60, "the stored font description is 60 bytes");

// The process-wide record; the defaults until loaded.
DynNewsSettings& GetDynNewsSettings();
// Replaces the record by the stored one when it is exactly 316 bytes;
// TRUE when it was taken.
BOOL LoadDynNewsSettings();
// Writes the field-id list into the record's slots, then the record to
// the profile; FALSE without an application profile.
BOOL SaveDynNewsSettings();

// The process-wide list of quote fields shown, in order, at most 27: read
// from the record's text once per process (the default fields when the
// text is empty).
std::vector<UINT>& GetDynNewsFieldIds();
// Parses the record's field text into the list the first time only.
void InitDynNewsFieldIds();
// Adds the id, or removes it when listed; FALSE when the list is full.
BOOL ToggleDynNewsFieldId(UINT id);
// Tests start each case with the defaults and an unread field list.
void ResetDynNewsSettings();
