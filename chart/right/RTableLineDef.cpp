/*
 * Fills the descriptors from which the tables draw columns and rows. Colours are kept as pointers
 * and not copied, so whatever a caller passes must outlive the descriptor.
 */
#include "chart/right/RTableLineDef.h"

#include <cstring>

#include "chart/right/RTableColours.h"
#include "platform/base/GbkText.h"

namespace {

// The longest head of the text that fits in limit bytes without cutting
// a double-byte character.
std::size_t GbkFittingLength(std::string_view text, std::size_t limit) {
    // With limit 63, 32 double-byte characters (64 bytes) give 62: the last one would end at 64.
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t next = length + plat::GbkCharLength(text, length);
        if (next > limit) break;
        length = next;
    }
    return length;
}

}  // namespace

RTableLineDef::RTableLineDef()
    : rowLineColour(rtable::SharedBlack()),
      columnLineColour(rtable::SharedBlack()),
      cellColour(rtable::ColourOf(rtable::kFixedTextItem)) {}

void RTableLineDef::Set(int size, std::string_view text, WORD flags, WORD format, const COLORREF* labelColour,
                        const COLORREF* cellColour, BYTE extra) {
    this->size = size;
    this->flags = flags;
    this->format = format;
    this->labelColour = labelColour;
    this->cellColour = cellColour;
    this->extra = extra;
    minSize = 0;
    // Takes away any line set before, so SetLine has to follow Set, not precede it.
    SetLine(kNoLine, 1, rtable::SharedBlack(), rtable::SharedBlack());
    SetLabel(text);
}

void RTableLineDef::SetLabel(std::string_view text) {
    // Zeroing all 64 bytes and copying at most 63 keeps the label terminated.
    std::memset(label, 0, sizeof label);
    std::memcpy(label, text.data(), GbkFittingLength(text, kLabelSize - 1));
}

void RTableLineDef::SetLine(int style, int width, const COLORREF* rowColour, const COLORREF* columnColour) {
    penStyle = style;
    penWidth = width;
    penWidth2 = 1;
    rowLineColour = rowColour;
    columnLineColour = columnColour;
}

int RTableLineDef::Percent() const {
    // kValueRow | 50 is 0x0A32, whose low byte 0x32 gives 50.
    const int percent = flags & 0xFF;
    return percent > 100 ? 0 : percent;
}
