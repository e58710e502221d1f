/*
 * Measures, draws and opens one strip entry. Measure sets rect from the text or the number of
 * fields, Draw paints into the area it is given, and Activate picks the target by source:
 * announcement first, then stock, then command. An entry with field texts is laid out in columns,
 * any other as a single text.
 */
#include "info/DynNewsItem.h"

#include <algorithm>

#include "comm/CStockInfo.h"
#include "formula/DragDataRecord.h"
#include "foundation/CPublicData.h"
#include "info/DynNewsAnnouncements.h"
#include "info/DynNewsApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/WinStyles.h"

namespace {

constexpr int kDynNewsImageWidth = 16;
constexpr int kLettersPerField = 10;
constexpr WPARAM kShowStockDrag = 0x1000;
constexpr WPARAM kOpenAddressDrag = 0x1009;

}  // namespace

// The default index of -1, or one beyond the list, counts as no image. Measure and Draw both ask
// here, so they agree about the room for it when given the same list.
bool DynNewsItem::HasImage(const CImageList* images) const {
    return images != nullptr && image >= 0 && image < images->GetImageCount();
}

void DynNewsItem::Measure(CDC* dc, CRect area, const CImageList* images, int fieldCount) {
    rect = area;
    if (fields.empty()) {
        dc->DrawText(text, &rect, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    } else {
        // With letters of 8 by 16 pixels and 7 fields this gives 560 by 16, whatever the texts
        // are; with an image the width ends at 577.
        const CSize letter = dc->GetTextExtent("A", 1);
        rect.right = rect.left + kLettersPerField * letter.cx * fieldCount;
        rect.bottom = rect.top + letter.cy;
    }
    rect.right += 1 + (HasImage(images) ? kDynNewsImageWidth : 0);
}

void DynNewsItem::Draw(CDC* dc, CRect area, const CImageList* images, COLORREF textColour, BOOL vertical,
                       const std::vector<UINT>& fieldIds) const {
    if (HasImage(images)) {
        // Centres the image: in an area 26 high it sits 5 pixels down. The text then starts 17
        // pixels further right, the same width Measure adds.
        const CPoint at(area.left, area.top + (area.Height() - kDynNewsImageWidth) / 2);
        const_cast<CImageList*>(images)->Draw(dc, image, at, ILD_TRANSPARENT);
        area.left += kDynNewsImageWidth + 1;
    }
    dc->SetTextColor(textColour);
    if (!fields.empty()) {
        DrawFields(dc, area, textColour, fieldIds);
        return;
    }
    const UINT layout = vertical ? DT_WORDBREAK : DT_VCENTER | DT_SINGLELINE;
    dc->DrawText(text, &area, extraFormat | layout | DT_NOPREFIX);
}

void DynNewsItem::DrawFields(CDC* dc, CRect area, COLORREF textColour, const std::vector<UINT>& fieldIds) const {
    // An empty list would make the next line divide by zero.
    if (fieldIds.empty()) return;
    // Whole-number division leaves the rest at the right: 565 pixels for 7 columns give 80 each
    // and 5 unused.
    const int width = area.Width() / static_cast<int>(fieldIds.size());
    for (std::size_t column = 0; column < fieldIds.size(); ++column) {
        const int left = area.left + static_cast<int>(column) * width;
        CRect cell(left, area.top, left + width, area.bottom);
        if (column == 0) {
            dc->SetTextColor(textColour);
            dc->DrawText(text, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            continue;
        }
        // The first id is never looked up, as its column shows the item's text. A field without a
        // value leaves its column blank.
        const auto value = fields.find(fieldIds[column]);
        if (value == fields.end()) continue;
        GetPublicData()->DrawMarkedText(dc, value->second, cell.right, cell.top, CPublicData::kColourBySign, FALSE,
                                        TRUE, FALSE, TRUE, cell.right, cell.bottom,
                                        DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, CPublicData::kNoBackground);
    }
}

void DynNewsItem::Activate(CWnd* mainWindow, BOOL floating) const {
    const bool hasSource = stock != nullptr || announcement != nullptr;
    if (hasSource && mainWindow == nullptr) return;
    if (announcement != nullptr) {
        OpenTickerAnnouncement(mainWindow, *announcement);
        return;
    }
    DragDataRecord drag;
    if (stock != nullptr) {
        drag.SetStockCode(&stock->code);
        if (floating) ActivateDynNewsMainWindow(mainWindow);
        // SendMessage returns only after the message is handled, so the address of the local drag
        // stays valid; a posted message would arrive with a dangling pointer.
        mainWindow->SendMessage(g_msgCompileDragData, kShowStockDrag, reinterpret_cast<LPARAM>(&drag));
        return;
    }
    // No in-process callbacks exist, so a "#" command names none and a
    // server's file cannot reach code through it.
    if (command.IsEmpty() || command[0] == '#' || mainWindow == nullptr) return;
    drag.SetName(command);
    mainWindow->SendMessage(g_msgCompileDragData, kOpenAddressDrag, reinterpret_cast<LPARAM>(&drag));
}
