/*
 * Draws one entry of the tab strip, runs its side action and writes it to an archive. Draw
 * measures the entry, stores where it goes, then paints frame and content inside that stored
 * rectangle. A highlighted entry is painted over the rectangle left by an earlier drawing in
 * another kind, so that drawing has to come first.
 */
#include "views/CoolTabItem.h"

#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/core/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "views/CoolTabItemActions.h"
#include "views/CoolTabNotify.h"
#include "views/CoolTabParent.h"
#include "views/ViewServices.h"

namespace {

// A COLORREF holds blue, green and red from high byte to low, so 0x00FFFF is yellow and 0x0000FF
// is red.
constexpr COLORREF kItemHeaderText = 0x00FFFF;
constexpr COLORREF kItemHighlightedText = 0x0000FF;
constexpr COLORREF kItemTabText = 0xE9F3F7;
// The tabs' light text would vanish on the white background.
constexpr COLORREF kItemTabTextOnWhite = 0x000000;
constexpr COLORREF kItemFramedFace = 0xC8D0D4;
constexpr COLORREF kItemSeparator = 0x808080;
constexpr COLORREF kItemBlack = 0x000000;
constexpr COLORREF kItemWhite = 0xFFFFFF;
// Short captions get a little room in multi-row mode.
constexpr int kItemShortTextBytes = 8;
constexpr int kItemShortTextRoom = 6;
constexpr int kItemTextRoom = 8;

void FrameItemSolid(CDC* dc, const CRect& rect, COLORREF colour) { dc->Draw3dRect(&rect, colour, colour); }

// A line one pixel wide down x from top to bottom (exclusive).
void ItemVerticalLine(CDC* dc, int x, int top, int bottom, COLORREF colour) {
    if (bottom > top) dc->FillSolidRect(x, top, 1, bottom - top, colour);
}

}  // namespace

CoolTabItem::CoolTabItem(DWORD flags_, const CString& text_, int id_, void* data_, SHORT value_)
    : flags(flags_), text(text_), id(id_), data(data_), value(value_) {}

int CoolTabItem::TextWidth(CDC* dc) const { return dc->GetTextExtent(text).cx; }

int CoolTabItem::Width(CDC* dc, const DrawArgs& args) const {
    if (image != -1) return kImageWidth;
    const int textWidth = TextWidth(dc);
    if (args.multiRow) {
        // With a cap of 50, an 8-byte caption 40 pixels wide gets 46, while a 9-byte one 60 pixels
        // wide is cut to 50.
        const int width = text.GetLength() <= kItemShortTextBytes ? textWidth + kItemShortTextRoom : textWidth;
        return width < args.width ? width : args.width;
    }
    if (args.equalWidth && args.kind == Kind::Tab) return args.width;
    return textWidth + kItemTextRoom;
}

void CoolTabItem::Draw(CDC* dc, CRect& cursor, const DrawArgs& args) {
    const int width = Width(dc, args);
    if (args.kind != Kind::Highlighted) {
        CRect place(cursor.left, cursor.top, cursor.left + width, cursor.bottom);
        // A right entry starts one width past the cursor: at 100 with width 14 it covers 114 to
        // 128 and the cursor moves to 114, so the next one of that width starts at 128.
        if (args.kind == Kind::Right) place.OffsetRect(width, 0);
        rect = place;
    }
    DrawFrame(dc, args);
    DrawContent(dc, args);
    if (args.kind != Kind::Highlighted) cursor.left += width;
}

void CoolTabItem::DrawFrame(CDC* dc, const DrawArgs& args) const {
    if (args.kind != Kind::Highlighted) {
        ItemVerticalLine(dc, rect.right - 1, rect.top + 2, rect.bottom - 2, kItemSeparator);
        return;
    }
    if (args.framed) {
        const CRect outline(rect.left - 1, rect.top - 1, rect.right, rect.bottom + 1);
        FrameItemSolid(dc, outline, kItemWhite);
        if (args.multiRow) return;
        CRect face(outline);
        face.DeflateRect(1, 1);
        // Growing the face by 2 covers the white bottom edge and one row below it, which leaves
        // the framed entry open downwards.
        face.bottom += 2;
        dc->FillSolidRect(&face, kItemFramedFace);
        ItemVerticalLine(dc, face.right - 1, face.top, face.bottom, kItemBlack);
        return;
    }
    FrameItemSolid(dc, rect, kItemBlack);
    if (args.multiRow) return;
    CRect face(rect);
    face.DeflateRect(1, 1);
    // Here the face covers the black top edge and one row above it, so the entry is open upwards.
    face.top -= 2;
    dc->FillSolidRect(&face, kItemFramedFace);
}

COLORREF CoolTabItem::TextColour(const DrawArgs& args) const {
    if (args.kind == Kind::Left) return kItemHeaderText;
    if (args.kind == Kind::Highlighted) return kItemHighlightedText;
    return args.dark ? kItemTabText : kItemTabTextOnWhite;
}

void CoolTabItem::DrawContent(CDC* dc, const DrawArgs& args) const {
    if (image != -1) {
        if (args.images) args.images->Draw(dc, image, rect.TopLeft(), ILD_TRANSPARENT);
        return;
    }
    CRect area(rect);
    const int slack = (rect.Width() - TextWidth(dc)) / 2;
    // A 40-pixel text in a 60-pixel entry starts 10 pixels in; text wider than the entry starts at
    // the left edge, keeping its beginning visible.
    if (slack > 0) area.left += slack;
    dc->SetTextColor(TextColour(args));
    dc->DrawText(text, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

int CoolTabItem::RunAction(CWnd* parent, CoolTabNotify& notify) {
    CPoint cursor;
    GetCursorPos(&cursor);
    CoolTabItemActions* actions = GetViewServices().coolTabItemActions;
    const int result = actions ? actions->RunItemAction(*this, cursor) : 0;
    if (id == kMenuGroupId || id == kLinkId) return result;
    if (parent) {
        // SendMessage returns after the parent has handled the message, so the addresses of the
        // entry and the record need to stay valid for this call alone.
        parent->SendMessage(g_msgChangeActiveTab, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&notify));
    }
    return 1;
}

void CoolTabItem::Store(CArchive& ar, CoolTabParent* parent) const {
    ar << text;
    // A null parent counts as having no content; the byte written next tells a reader whether a
    // content record follows.
    const bool content = parent && parent->StoresTabContent(data);
    ar << static_cast<BYTE>(content ? 1 : 0);
    if (content) parent->StoreTabContent(ar, data);
}
