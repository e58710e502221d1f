/*
 * Turns the Windows structures CHARFORMAT and LOGFONT into one comparable format value and back,
 * and works out from it what is drawn. With and WithFont leave their object alone and return a
 * changed copy, so a shared format can't alter under its other users. Sizes are kept in twips and
 * become device units only when Font or Raise is given a resolution. RichContent gathers text with
 * such formats for streaming.
 */
#include "platform/controls/detail/RichCharFormat.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"

namespace plat::detail {
namespace {

// Detected and formatted links show in this colour.
constexpr COLORREF kLinkColor = 0xFF0000;  // blue
constexpr int kTwipsPerInch = 1440;

// Twips to device units at dpi, rounded.
int TwipsToDots(LONG twips, int dpi) {
    // The product is taken in 64 bits, so a large twips value can't overflow before the division.
    const long long product = static_cast<long long>(twips) * dpi;
    // Division cuts towards zero, so half the divisor is added with the product's sign: at 96 dpi
    // 25 twips give (2400 + 720) / 1440 = 2, and -25 give -2.
    return static_cast<int>((product + (product >= 0 ? kTwipsPerInch / 2 : -kTwipsPerInch / 2)) / kTwipsPerInch);
}

void SetEffect(DWORD& effects, DWORD effect, bool on) { effects = on ? effects | effect : effects & ~effect; }

}  // namespace

RichCharFormat RichCharFormat::With(const CHARFORMAT& cf) const {
    RichCharFormat format = *this;
    // These CFM_ bits have the same values as their CFE_ effects, so the mask can pick bits
    // straight out of dwEffects. Effects outside the mask stay.
    const DWORD toggles = cf.dwMask & (CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK);
    format.effects = (format.effects & ~toggles) | (cf.dwEffects & toggles);
    // CFE_AUTOCOLOR shares its bit with CFM_COLOR and goes with the colour: if it stayed set,
    // TextColor would ignore the new colour.
    if (cf.dwMask & CFM_COLOR) {
        SetEffect(format.effects, CFE_AUTOCOLOR, (cf.dwEffects & CFE_AUTOCOLOR) != 0);
        format.color = cf.crTextColor;
    }
    if ((cf.dwMask & CFM_SIZE) && cf.yHeight > 0) format.height = cf.yHeight;
    if (cf.dwMask & CFM_OFFSET) format.offset = cf.yOffset;
    if (cf.dwMask & CFM_CHARSET) format.charset = cf.bCharSet;
    if (cf.dwMask & CFM_FACE) {
        // strnlen stops at the array's end, should the name fill it without a zero.
        format.face.assign(cf.szFaceName, strnlen(cf.szFaceName, LF_FACESIZE));
        format.pitchAndFamily = cf.bPitchAndFamily;
    }
    return format;
}

void RichCharFormat::Fill(CHARFORMAT& cf) const {
    cf.dwMask = CFM_ALL;
    cf.dwEffects = effects;
    if (detectedLink) cf.dwEffects |= CFE_LINK;
    cf.yHeight = height;
    cf.yOffset = offset;
    cf.crTextColor = color;
    cf.bCharSet = charset;
    cf.bPitchAndFamily = pitchAndFamily;
    std::memset(cf.szFaceName, 0, sizeof cf.szFaceName);
    // At most one byte less than the array is copied, so a zero from the memset ends a long name.
    std::memcpy(cf.szFaceName, face.data(), std::min(face.size(), sizeof cf.szFaceName - 1));
}

RichCharFormat RichCharFormat::WithFont(const LOGFONT& font, int dpi) const {
    RichCharFormat format = *this;
    format.face.assign(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    format.pitchAndFamily = font.lfPitchAndFamily;
    format.charset = font.lfCharSet;
    if (font.lfHeight != 0 && dpi > 0) {
        const long long points = static_cast<long long>(font.lfHeight < 0 ? -font.lfHeight : font.lfHeight);
        // The inverse of Font: a height of -12 at 96 dpi gives (17280 + 48) / 96 = 180 twips. A
        // zero height keeps the old size.
        format.height = static_cast<LONG>((points * kTwipsPerInch + dpi / 2) / dpi);
    }
    SetEffect(format.effects, CFE_BOLD, font.lfWeight >= FW_BOLD);
    SetEffect(format.effects, CFE_ITALIC, font.lfItalic != 0);
    SetEffect(format.effects, CFE_UNDERLINE, font.lfUnderline != 0);
    SetEffect(format.effects, CFE_STRIKEOUT, font.lfStrikeOut != 0);
    return format;
}

bool RichCharFormat::Link() const { return detectedLink || (effects & CFE_LINK); }

LOGFONT RichCharFormat::Font(int dpi) const {
    LOGFONT font;
    // A negative height asks GDI for a character height, not a cell height.
    font.lfHeight = -TwipsToDots(height, dpi);
    font.lfWeight = (effects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (effects & CFE_ITALIC) ? 1 : 0;
    font.lfUnderline = ((effects & CFE_UNDERLINE) || Link()) ? 1 : 0;
    font.lfStrikeOut = (effects & CFE_STRIKEOUT) ? 1 : 0;
    font.lfCharSet = charset;
    font.lfPitchAndFamily = pitchAndFamily;
    std::memcpy(font.lfFaceName, face.data(), std::min(face.size(), sizeof font.lfFaceName - 1));
    return font;
}

COLORREF RichCharFormat::TextColor() const {
    if (Link()) return kLinkColor;
    return (effects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : color;
}

int RichCharFormat::Raise(int dpi) const { return TwipsToDots(offset, dpi); }

void RichContent::Append(std::string_view more, const RichCharFormat& format) {
    if (more.empty()) return;
    text += more;
    // Only the last run can be joined, and empty text adds none, so the run lengths add up to the
    // text's size.
    if (!runs.empty() && runs.back().format == format) {
        runs.back().length += more.size();
    } else {
        runs.push_back({more.size(), format});
    }
}

}  // namespace plat::detail
