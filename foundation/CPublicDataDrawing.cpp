// The shared drawing routines of the display-settings object: marks beside
// prices, signed texts in the rise, fall and unchanged colours, numbers
// with their decimals in a second font, gradient boxes, and the member
// brush and underline font.

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/CPublicData.h"
#include "foundation/GradientFills.h"
#include "platform/base/CRect.h"
#include "platform/base/GbkText.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/TextApi.h"

namespace {

constexpr int kRiseItem = 9;
constexpr int kFallItem = 10;
constexpr int kUnchangedItem = 11;
constexpr int kMarkedTextGlyphKind = 0;
constexpr int kMarkSize = 10;
constexpr COLORREF kBlackBand = 0xFF000000;
constexpr COLORREF kShadeMask = 0xFFF0F0F0;
constexpr UINT kAlignmentBits = 0x0F;
constexpr int kPercentMargin = 4;
constexpr int kUnderlineShrink = 2;

// The points are offsets from the mark's top left corner, with y growing downwards. An empty list
// means that nothing is drawn.
struct MarkShape {
    std::span<const POINT> points;
    // Drawn as an open line first, then filled.
    bool outlined;
};

constexpr POINT kTriangleDown[] = {{0, 2}, {8, 2}, {4, 10}};
constexpr POINT kTriangleUp[] = {{0, 8}, {8, 8}, {4, 0}};
constexpr POINT kArrowDown[] = {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}};
constexpr POINT kArrowUp[] = {{4, 10}, {4, 6}, {0, 6}, {6, 0}, {12, 6}, {8, 6}, {8, 10}};
constexpr POINT kPointerRight[] = {{0, 0}, {4, 4}, {0, 8}};
constexpr POINT kBlockArrowDown[] = {{0, 6}, {6, 12}, {12, 6}, {9, 6}, {9, 0}, {3, 0}, {3, 6}};
constexpr POINT kBlockArrowUp[] = {{0, 6}, {3, 6}, {3, 12}, {9, 12}, {9, 6}, {12, 6}, {6, 0}};
constexpr POINT kBox[] = {{2, 2}, {2, 8}, {8, 8}, {8, 1}};

// Bits 16-31 of the flags give the kind, bits 0-15 the variant (0 points
// down, any other value up).
MarkShape ShapeOf(DWORD flags) {
    const bool up = LOWORD(flags) != 0;
    switch (HIWORD(flags)) {
    case 0: return {up ? std::span<const POINT>(kTriangleUp) : kTriangleDown, true};
    case 1: return {up ? std::span<const POINT>(kArrowUp) : kArrowDown, false};
    case 2: return {kPointerRight, true};
    case 3: return {up ? std::span<const POINT>(kBlockArrowUp) : kBlockArrowDown, false};
    // Only the up variant of this kind has points, so variant 0 draws nothing.
    case 4: return {up ? std::span<const POINT>(kBox) : std::span<const POINT>(), true};
    default: return {{}, false};
    }
}

// An id without a settings item gets the colour of a default ColorItem, which is white.
COLORREF ItemColour(int id) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    return item ? item->GetColor() : ColorItem().GetColor();
}

// The region joins the last point to the first by itself, so open point lists fill as closed
// shapes. If no region can be made, nothing is painted.
void FillPolygon(CDC* dc, const std::vector<POINT>& points, COLORREF colour) {
    CRgn region;
    if (!region.CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE)) return;
    CBrush brush(colour);
    dc->FillRgn(&region, &brush);
}

// A GBK character takes two bytes, and cutting one would leave half a character. A lead byte that
// is the whole text counts as one.
int LengthOfFirstCharacter(const CString& text) {
    return text.GetLength() > 1 && plat::IsGbkLeadByte(static_cast<unsigned char>(text[0])) ? 2 : 1;
}

// The extent is that of the font selected at the time of the call, so select the font before
// measuring.
CSize Measure(CDC* dc, std::string_view text) {
    SIZE size{};
    GetTextExtentPoint32(dc->GetSafeHdc(), text.data(), static_cast<int>(text.size()), &size);
    return size;
}

// Where something `extent` long starts between start and end: at the far
// end, centred or at the start, never before the start.
int AlignedStart(int start, int end, int extent, bool far, bool centre) {
    int at = start;
    if (far) {
        at = end - extent;
    } else if (centre) {
        at = start + (end - start - extent) / 2;
    }
    return std::max(at, start);
}

// One piece of a number text at (left, top): by TextOut, or by DrawText
// into the rectangle from there to the right and bottom edges.
void DrawPiece(CDC* dc, std::string_view piece, int left, int top, const CRect& bounds, UINT format,
               BOOL useTextOut) {
    if (useTextOut) {
        dc->TextOut(left, top, piece.data(), static_cast<int>(piece.size()));
        return;
    }
    CRect cell(left, top, bounds.right, bounds.bottom);
    dc->DrawText(piece.data(), static_cast<int>(piece.size()), &cell, format);
}

}  // namespace

// Only the left and top of the rectangle are used; the size comes from the shape table.
void CPublicData::DrawMarkGlyph(CDC* dc, RECT at, COLORREF colour, DWORD flags) {
    const MarkShape shape = ShapeOf(flags);
    if (shape.points.empty()) return;
    std::vector<POINT> points;
    for (const POINT& offset : shape.points) points.push_back({at.left + offset.x, at.top + offset.y});
    CPen pen(PS_SOLID, 1, colour);
    CPen* oldPen = dc->SelectObject(&pen);
    if (shape.outlined) dc->Polyline(points.data(), static_cast<int>(points.size()));
    FillPolygon(dc, points, colour);
    // The old pen must be back in the context before the local pen is destroyed, as a selected pen
    // must not be deleted.
    dc->SelectObject(oldPen);
}

// Answers the width of the text without the mark, even when neither is drawn. The mark lies in the
// ten pixels left of the text, so callers must keep that space free.
int CPublicData::DrawMarkedText(CDC* dc, CString text, int x, int y, COLORREF colour, BOOL drawMark, BOOL drawText,
                                BOOL keepSign, BOOL rightAlign, int clipRight, int bottom, UINT format,
                                COLORREF background) {
    if (text.IsEmpty()) return 0;
    const char sign = text[0];
    const bool showMark = sign == '+' || sign == '-';
    const bool up = sign == '+';
    COLORREF textColour = colour;
    // The sign is read before the text is cut, so the colour follows it even when it is not shown.
    // Any first character but plus or minus gives the unchanged colour.
    if (colour == kColourBySign) textColour = ItemColour(up ? kRiseItem : sign == '-' ? kFallItem : kUnchangedItem);
    const COLORREF oldColour = dc->SetTextColor(textColour);
    // The first character goes whatever it is, so without keepSign the text must carry one to
    // lose: "+1.25" becomes "1.25".
    if (!keepSign) text = text.Mid(LengthOfFirstCharacter(text));
    const CSize size = Measure(dc, text.str());
    // With rightAlign, x is the right edge of the text instead of its left.
    const int left = rightAlign ? x - size.cx : x;
    if (drawMark && showMark) {
        // With y 20 and bottom 40 the mark starts at 20 + (20 - 10) / 2 = 25. Without a bottom it
        // is centred on the text height instead, so a height of 16 gives 23.
        const int top = bottom > 0 ? y + (bottom - y - kMarkSize) / 2 : y + (size.cy - kMarkSize) / 2;
        DrawMarkGlyph(dc, RECT{left - kMarkSize, top, 0, 0}, textColour,
                      MAKELONG(up ? 1 : 0, kMarkedTextGlyphKind));
    }
    // A format of 0 selects the plain TextOut below, which takes no account of clipRight, bottom
    // or background.
    if (drawText && format != 0) {
        CRect cell(left, y, std::min(left + static_cast<int>(size.cx), clipRight), bottom);
        // The cell is empty when clipRight lies at or before the left edge, and then no band is
        // painted.
        if (background != kNoBackground && !cell.IsRectEmpty()) {
            CRect band = cell;
            band.DeflateRect(0, 2);
            CBrush brush(background);
            dc->FillRect(&band, &brush);
        }
        dc->DrawText(text, &cell, format);
    } else if (drawText) {
        dc->TextOut(left, y, text);
    }
    dc->SetTextColor(oldColour);
    return size.cx;
}

// The text must end in a zero even when a length is given, because the whole of it is measured for
// the top edge. A negative length shows everything. When the number is split, the answer is the
// left edge of the group of pieces.
int CPublicData::DrawNumberText(HDC hdc, LPCTSTR text, int length, const RECT& rect, UINT format, HFONT secondFont,
                                BOOL useTextOut) {
    CDC* dc = CDC::FromHandle(hdc);
    const CRect bounds(rect);
    const std::string_view whole(text, std::strlen(text));
    const CSize size = Measure(dc, whole);
    const int top = AlignedStart(bounds.top, bounds.bottom, size.cy, format & DT_BOTTOM, format & DT_VCENTER);
    const int left = AlignedStart(bounds.left, bounds.right, size.cx, format & DT_RIGHT, format & DT_CENTER);

    const std::string_view shown = whole.substr(0, length < 0 ? whole.size() : static_cast<std::size_t>(length));
    const std::size_t point = shown.find('.');
    // Without a point, a second font or the single-line format there is nothing to split, and one
    // DrawText does the work.
    if (point == std::string_view::npos || !secondFont || !(format & DT_SINGLELINE)) {
        CRect cell = bounds;
        dc->DrawText(shown.data(), static_cast<int>(shown.size()), &cell, format);
        return (format & DT_RIGHT) ? left + (bounds.right - size.cx - left) / 2 : left;
    }

    const std::string_view integer = shown.substr(0, point);
    // The point belongs to neither piece and is not drawn: "12.34%" gives "12" and "34%".
    std::string_view decimals = shown.substr(point + 1);
    const int integerWidth = Measure(dc, integer).cx;
    CFont* font = dc->SelectObject(CFont::FromHandle(secondFont));
    const bool percent = decimals.find('%') != std::string_view::npos;
    // The percent sign is taken to be the last character, so "34%" becomes "34".
    if (percent) decimals.remove_suffix(1);
    const int decimalWidth = Measure(dc, decimals).cx;
    // Each piece is measured in the font that later draws it, so the first font must return before
    // the percent sign is measured.
    dc->SelectObject(font);
    const int percentWidth = percent ? Measure(dc, "%").cx : 0;

    // In bounds from 0 to 100, aligned right, widths of 20, 14 and 8 make a group of 42. The
    // pieces then start at 58, 78 and 92, and the last ends at 100.
    const int groupWidth = percentWidth + integerWidth + decimalWidth;
    const int groupLeft = AlignedStart(bounds.left, bounds.right, groupWidth, format & DT_RIGHT, format & DT_CENTER);
    // The pieces are already placed, so the centre, right, vertical centre and bottom bits must
    // go. With DT_RIGHT left in, DrawText would push each piece to the right edge of its cell.
    const UINT pieceFormat = format & ~kAlignmentBits;

    int at = groupLeft;
    DrawPiece(dc, integer, at, top, bounds, pieceFormat, useTextOut);
    at += integerWidth;
    font = dc->SelectObject(CFont::FromHandle(secondFont));
    DrawPiece(dc, decimals, at, top, bounds, pieceFormat, useTextOut);
    dc->SelectObject(font);
    if (percent) {
        at += decimalWidth;
        CRect widened = bounds;
        // The wider cell gives DrawText some spare room, so that the sign is not clipped at the
        // edge.
        widened.right += kPercentMargin;
        DrawPiece(dc, "%", at, top, widened, pieceFormat, useTextOut);
    }
    return groupLeft;
}

// Style 1 draws a solid box whose top and right faces reach outside the given rectangle by a
// quarter of its width; other styles fill just the rectangle.
void CPublicData::DrawGradientBox(CDC* dc, int left, int top, int right, int bottom, int style, COLORREF colour,
                                  COLORREF secondColour) {
    if (style != 1) {
        FillGradientRect(dc, left, top, right, bottom, 0, colour, secondColour);
        return;
    }
    // Edges of 10 and 50 give a depth of 10. The absolute value keeps it positive when left and
    // right are swapped.
    const int d = std::abs((right - left) / 4);
    CRect front(left, top, right, bottom);
    front.NormalizeRect();
    FillGradientBands(dc, front, colour, kBlackBand, TRUE);
    // The mask clears the low four bits of each channel, so 0xFF8537 becomes 0xF08030, a little
    // darker than the front.
    const COLORREF shade = colour & kShadeMask;
    FillPolygon(dc, {{right, top}, {right + d, top - d}, {left + d, top - d}, {left, top}}, shade);
    FillPolygon(dc, {{right, top}, {right + d, top - d}, {right + d, bottom - d}, {right, bottom}}, shade);
}

// The font belongs to this object and is rebuilt on each call, which ends the handle answered
// before. Callers must not delete it or keep it across calls.
HFONT CPublicData::GetUnderlineFont(HFONT font) {
    if (!font) return HFONT();
    LOGFONT description;
    CFont::FromHandle(font)->GetLogFont(&description);
    if (underlineFont.GetSafeHandle()) underlineFont.DeleteObject();
    // A height of 0 names no size that could be shrunk, so the stock system font supplies the
    // description.
    if (description.lfHeight == 0) {
        CFont system;
        if (!system.CreateStockObject(SYSTEM_FONT) || !system.GetLogFont(&description)) return HFONT();
    }
    if (description.lfFaceName[0] == '\0' || CString(description.lfFaceName).CompareNoCase("System") == 0) {
        std::strcpy(description.lfFaceName, "宋体");
        description.lfWidth = 0;
        description.lfCharSet = DEFAULT_CHARSET;
        // Turning the sign makes a positive cell height a character height: 16 becomes -16, and
        // the next step makes it -14.
        description.lfHeight = -description.lfHeight;
    }
    // Both signs move two units towards zero, as the sign only tells how the height is meant.
    description.lfHeight += description.lfHeight < 0 ? kUnderlineShrink : -kUnderlineShrink;
    description.lfUnderline = 1;
    if (!underlineFont.CreateFontIndirect(&description)) return HFONT();
    return underlineFont;
}

// The brush stays the object's own, and the next call destroys it, so use it before asking for
// another colour and do not delete it.
HBRUSH CPublicData::MakeSolidBrush(COLORREF colour) {
    if (solidBrush.GetSafeHandle()) solidBrush.DeleteObject();
    if (!solidBrush.CreateSolidBrush(colour)) return HBRUSH();
    return solidBrush;
}

SIZE CPublicData::GetTextSize(HDC hdc, LPCTSTR text, int count) {
    SIZE size{};
    GetTextExtentPoint32(hdc, text, count, &size);
    return size;
}
