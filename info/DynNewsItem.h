#pragma once
// One entry of the news ticker's strip: a quote of a block's stock, a
// custom line of "dynnews.ini" or a real-time announcement. Its window
// owns it; it lives until the next rebuild.

#include <map>
#include <vector>

#include "disk/info/InfoFavRecord.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CDC;
class CImageList;
class CStockInfo;
class CWnd;

class DynNewsItem {
public:
    static constexpr int kQuoteImage = 0;
    static constexpr int kCustomImage = 2;
    static constexpr int kAnnouncementImage = 18;
    static constexpr int kAnnouncementKind = 0x800;
    // The text of a field before its first quote.
    static constexpr char kNoValue[] = " -";

    // Its place in the strip at the top left of area, extending at most to
    // area's right (horizontal) or bottom (vertical): the text's size, or
    // 10 widths of "A" per field and one "A" high with field texts; one
    // pixel more, and the image's width when it has one.
    void Measure(CDC* dc, CRect area, const CImageList* images, int fieldCount);
    // Its image, then its text or its field columns in the rectangle.
    // With field texts, equal columns for the listed fields: the item's
    // text first, then each field's text coloured by its sign.
    void Draw(CDC* dc, CRect area, const CImageList* images, COLORREF textColour, BOOL vertical,
              const std::vector<UINT>& fieldIds) const;
    // Opens what the item stands for through the main window (null: only
    // a custom command does anything); a floating ticker first brings the
    // main window to the front for a stock.
    void Activate(CWnd* mainWindow, BOOL floating) const;

    bool HasImage(const CImageList* images) const;
    bool IsAnnouncement() const { return kind == kAnnouncementKind; }

    CRect rect;
    int image = -1;
    UINT extraFormat = 0;
    CString text;
    CString command;
    const CStockInfo* stock = nullptr;
    const InfoFavRecord* announcement = nullptr;
    int kind = -1;
    std::map<UINT, CString> fields;

private:
    void DrawFields(CDC* dc, CRect area, COLORREF textColour, const std::vector<UINT>& fieldIds) const;
};
