#pragma once
// One column or one row of a right-hand table: its title or label, its
// size, the colours of its label, cells and separator line, and the
// DrawText format of its cells. A table copies the templates it is set
// up with.

#include <string_view>

#include "platform/base/WinTypes.h"

// A labelled row of a table's fixed rows: its label and flags.
struct RTableRowSpec {
    const char* label;
    WORD flags;
};

struct RTableLineDef {
    // Flag bits; the low byte is a size percentage (0-100).
    static constexpr WORD kStretch = 0x0100;
    static constexpr WORD kShown = 0x0200;
    static constexpr WORD kPercent = 0x0400;  // not a packet type
    static constexpr WORD kEqualShare = 0x0800;
    static constexpr WORD kMarkerAfter = 0x1000;
    static constexpr WORD kMarkerBefore = 0x2000;
    static constexpr WORD kKeepPrefix = 0x8000;
    // The flags of a quote table's value row, of one keeping its sign and
    // of one with a marker before its value.
    static constexpr WORD kValueRow = kShown | kEqualShare;
    static constexpr WORD kSignedRow = kValueRow | kKeepPrefix;
    static constexpr WORD kChangeRow = kValueRow | kMarkerBefore;
    static constexpr int kLabelSize = 64;
    // PS_NULL: no separator line.
    static constexpr int kNoLine = 5;

    // A descriptor the table makes itself: percent 0 (the size is left
    // alone), no line, cells in the colour of "固定文本".
    RTableLineDef();

    // Lines in the shared black, minimum size 0, no line; the label cut to
    // 63 bytes on a character boundary.
    void Set(int size, std::string_view label, WORD flags, WORD format, const COLORREF* labelColour,
             const COLORREF* cellColour, BYTE extra = 0);
    void SetLabel(std::string_view text);
    // A separator line after this column or row.
    void SetLine(int style, int width, const COLORREF* rowColour, const COLORREF* columnColour);
    // The size percentage; values above 100 count as 0.
    int Percent() const;
    bool Has(WORD bits) const { return (flags & bits) != 0; }

    WORD flags = kPercent;
    BYTE extra = 0;
    int size = 0;
    int minSize = 0;
    char label[kLabelSize] = {};
    int penStyle = kNoLine;
    int penWidth = 1;
    int penWidth2 = 1;
    const COLORREF* rowLineColour;
    const COLORREF* columnLineColour;
    // Null keeps the current text colour.
    const COLORREF* labelColour = nullptr;
    // Null colours a cell by its prefix character.
    const COLORREF* cellColour;
    WORD format = 0;
};
