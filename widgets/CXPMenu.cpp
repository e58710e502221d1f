/*
 * Gives menus a flat look by making their items owner-drawn and then measuring, painting and
 * key-matching them. OnInitMenuPopup must come first: it copies each converted item's text, and
 * its picture where the tool bar has one, into maps shared by all menus, and packs the sizes into
 * the item's data. MeasureItem unpacks that data, and DrawItem finds the item again and paints it
 * from the kept text and picture. SetImageToolBar has to be called before the conversion for
 * pictures to be found. OnMenuChar and GetItemText read the same kept texts.
 */
#include "widgets/CXPMenu.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "platform/afx/CClientDC.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MenuApi.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/controls/ToolBarStructs.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageDrawingApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/LookPainter.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "widgets/CBrushSelector.h"
#include "widgets/CFontSelector.h"
#include "widgets/CMemDC.h"
#include "widgets/CPenSelector.h"
#include "widgets/CStockObjectSelector.h"
#include "widgets/ColorTransformApi.h"

namespace {

constexpr int kImageColumn = 22;
constexpr int kTextLeft = 30;
constexpr int kShortcutRight = 12;
constexpr int kBarShadow = 4;
// Equals kTextLeft plus kShortcutRight, 30 + 12, the room a popup row needs beside its two texts;
// a change to either belongs here too.
constexpr int kExtraWidth = 42;
constexpr int kImageSize = 16;
constexpr int kTextBufferSize = 256;

// An index of -1 means no picture; the drawing tests the index and not the list.
struct XPImage {
    HIMAGELIST list;
    int index = -1;
};

// The texts and images kept for owner-drawn items, by command id and by
// submenu.
struct XPMenuMaps {
    std::map<UINT, CString> textById;
    std::map<DWORD, CString> textBySubmenu;
    std::map<UINT, XPImage> imageById;
    std::map<DWORD, XPImage> imageBySubmenu;
    HWND imageToolBar;
};

// Created at the first call and kept until the program ends. Nothing locks the maps, so menus have
// to be handled on one thread. Entries by command id are shared: when two menus use the same id,
// the text converted last is the one both show.
XPMenuMaps& XPMaps() {
    static XPMenuMaps maps;
    return maps;
}

// Drops entries whose menu handle no longer exists, since these maps would otherwise grow with
// each menu made on the fly. erase hands back the next iterator, because the erased one may not be
// advanced.
template <class Map>
void PurgeDeadSubmenus(Map& map) {
    for (auto it = map.begin(); it != map.end();) {
        it = ::IsMenu(HMENU(it->first)) ? std::next(it) : map.erase(it);
    }
}

// One item of a menu as the drawing needs it.
struct XPMenuItem {
    UINT type = 0;
    UINT state = 0;
    UINT id = 0;
    HMENU submenu;
    ULONG_PTR data = 0;
    CString text;
    XPImage image;
};

// The buffer must hold kTextBufferSize characters, and the returned structure points into it, so
// it must live as long as the structure's text is used. Up to 255 characters fit before the
// terminator.
MENUITEMINFO ReadXPItem(HMENU menu, UINT position, char* text) {
    MENUITEMINFO info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = kTextBufferSize;
    // Leaves an empty string when the call fails or writes no text.
    text[0] = '\0';
    ::GetMenuItemInfo(menu, position, TRUE, &info);
    return info;
}

// A submenu item is looked up by the submenu's handle, other items by their command id, matching
// the way KeepXPText stores them. find is used so that a lookup adds no empty entry.
CString KeptText(const MENUITEMINFO& info) {
    const XPMenuMaps& maps = XPMaps();
    if (info.hSubMenu) {
        const auto found = maps.textBySubmenu.find(info.hSubMenu.value);
        return found == maps.textBySubmenu.end() ? CString() : found->second;
    }
    const auto found = maps.textById.find(info.wID);
    return found == maps.textById.end() ? CString() : found->second;
}

XPImage KeptImage(const MENUITEMINFO& info) {
    const XPMenuMaps& maps = XPMaps();
    if (info.hSubMenu) {
        const auto found = maps.imageBySubmenu.find(info.hSubMenu.value);
        return found == maps.imageBySubmenu.end() ? XPImage() : found->second;
    }
    const auto found = maps.imageById.find(info.wID);
    return found == maps.imageById.end() ? XPImage() : found->second;
}

void KeepXPText(const MENUITEMINFO& info, const CString& text) {
    if (info.hSubMenu) {
        XPMaps().textBySubmenu[info.hSubMenu.value] = text;
    } else {
        XPMaps().textById[info.wID] = text;
    }
}

// The picture of the tool bar's button of the same command.
void KeepXPImage(const MENUITEMINFO& info) {
    const HWND toolBar = XPMaps().imageToolBar;
    // Without a live tool bar, or without a button of this command that has an image, nothing is
    // stored and the item is drawn without a new picture.
    if (!::IsWindow(toolBar)) return;
    TBBUTTONINFO button;
    button.dwMask = TBIF_IMAGE | TBIF_COMMAND;
    if (::SendMessage(toolBar, TB_GETBUTTONINFO, info.wID, reinterpret_cast<LPARAM>(&button)) < 0) return;
    if (button.idCommand != static_cast<int>(info.wID) || button.iImage == -1) return;
    // Only the handle is kept; the image list still belongs to the tool bar and must exist for as
    // long as the menu is drawn.
    const XPImage image{HIMAGELIST(static_cast<DWORD>(::SendMessage(toolBar, TB_GETIMAGELIST, 0, 0))), button.iImage};
    if (info.hSubMenu) {
        XPMaps().imageBySubmenu[info.hSubMenu.value] = image;
    } else {
        XPMaps().imageById[info.wID] = image;
    }
}

// The text before the first tab and the text after it.
std::pair<CString, CString> SplitAtTab(const CString& text) {
    const int tab = text.Find('\t');
    if (tab < 0) return {text, CString()};
    return {text.Left(tab), text.Mid(tab + 1)};
}

// Takes the text by value because it removes the first '&', which marks the underlined letter and
// takes up no width on the screen.
int MeasureXPText(CDC& dc, CString text, bool bold) {
    const int amp = text.Find('&');
    if (amp >= 0) text.Delete(amp, 1);
    CFontSelector font(dc, bold);
    return dc.GetTextExtent(text).cx;
}

// DT_CALCRECT makes DrawText set the rectangle's width without drawing. It handles the '&' itself,
// so the text goes in unchanged. The width depends on the font the caller has selected into dc.
int MenuBarTextWidth(CDC& dc, const CString& text) {
    CRect rect(0, 0, 1000, 0);
    dc.DrawText(text, &rect, DT_CALCRECT | DT_SINGLELINE);
    return rect.Width();
}

// Makes the item owner-drawn, keeping its text and picture; false when it
// was owner-drawn before or stays as it is.
bool ConvertXPItem(CMenu* menu, UINT position, CDC& dc, bool menuBar) {
    char text[kTextBufferSize];
    MENUITEMINFO info = ReadXPItem(menu->m_hMenu, position, text);
    // A second opening of the same menu stops here. An owner-drawn item no longer returns its
    // text, so going on would overwrite the kept copy with an empty one. On a menu bar, bitmap
    // items are left as they are.
    if ((info.fType & MFT_OWNERDRAW) || (menuBar && (info.fType & MFT_BITMAP))) return false;
    MENUITEMINFO change;
    change.fMask = MIIM_FTYPE;
    change.fType = info.fType | MFT_OWNERDRAW;
    if (menuBar) {
        change.fMask |= MIIM_DATA;
        // The low byte stays 0, and that is how MeasureItem and DrawItem recognise an item of the
        // menu bar. A text 50 pixels wide gives 50 << 16.
        change.dwItemData = static_cast<ULONG_PTR>(MenuBarTextWidth(dc, text)) << 16;
    }
    menu->SetMenuItemInfo(position, &change, TRUE);
    if (info.fType & MFT_SEPARATOR) return true;
    KeepXPText(info, text);
    KeepXPImage(info);
    return true;
}

struct XPPopupWidths {
    int text = 0;
    int shortcut = 0;
};

// The widest text and the widest shortcut are found separately, as they may come from different
// items; together they give one width for the popup's rows. It runs after the conversion and
// therefore reads through GetItemText, which knows the kept texts.
XPPopupWidths MeasureXPPopup(CMenu* menu, CDC& dc) {
    XPPopupWidths widest;
    const UINT count = menu->GetMenuItemCount();
    for (UINT position = 0; position < count; ++position) {
        char buffer[kTextBufferSize];
        const MENUITEMINFO info = ReadXPItem(menu->m_hMenu, position, buffer);
        if (info.fType & MFT_SEPARATOR) continue;
        const auto [text, shortcut] = SplitAtTab(CXPMenu::GetItemText(menu, position));
        const bool bold = (info.fState & MFS_DEFAULT) != 0;
        widest.text = std::max(widest.text, MeasureXPText(dc, text, bold));
        widest.shortcut = std::max(widest.shortcut, MeasureXPText(dc, shortcut, bold));
    }
    return widest;
}

void SetXPItemData(CMenu* menu, UINT position, ULONG_PTR data) {
    MENUITEMINFO change;
    // Only the data is in the mask, so the item's type, state and id stay untouched.
    change.fMask = MIIM_DATA;
    change.dwItemData = data;
    menu->SetMenuItemInfo(position, &change, TRUE);
}

bool FindXPItem(HMENU menu, UINT id, XPMenuItem& item) {
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        char text[kTextBufferSize];
        const MENUITEMINFO info = ReadXPItem(menu, static_cast<UINT>(position), text);
        // A submenu item is matched by its submenu's handle, which is compared with the id given
        // for drawing. When several items share an id, the first position wins.
        const bool matches = info.hSubMenu ? info.hSubMenu.value == id : info.wID == id;
        if (!matches) continue;
        item.type = info.fType;
        item.state = info.fState;
        item.id = info.wID;
        item.submenu = info.hSubMenu;
        item.data = info.dwItemData;
        item.text = (info.fType & MFT_OWNERDRAW) ? KeptText(info) : CString(text);
        item.image = KeptImage(info);
        return true;
    }
    return false;
}

COLORREF Darken(COLORREF color, int percent) {
    return RGB(static_cast<BYTE>(GetRValue(color) * percent / 100), static_cast<BYTE>(GetGValue(color) * percent / 100),
               static_cast<BYTE>(GetBValue(color) * percent / 100));
}

// The soft shadow at the right of an open menu-bar item.
void DrawBarItemShadow(CDC& dc, const CRect& rect) {
    // Columns are counted from the right edge inwards, and w says how dark a pixel gets. From the
    // fourth row down the columns keep 93, 88, 83 and 78 percent of the colour beneath, going
    // left. In the innermost column the first rows go 93, 88, 83 and then 78, so the shadow fades
    // in at its top; the outer columns start lower.
    const int height = rect.Height();
    for (int i = 0; i < kBarShadow; ++i) {
        const int x = rect.right - 1 - i;
        for (int j = std::max(2 - i, 0); j < height - (i == 0 ? 2 : 1) - i; ++j) {
            int w = i;
            if (j == 0) w = 0;
            if (j == 1) w = i >= 2 ? 1 : 0;
            if (j == 2) w = i >= 2 ? 2 : i;
            const int y = rect.top + 4 + j;
            // Darkens what is already in the DC, so the strip must have been filled before this
            // runs.
            dc.SetPixel(x, y, Darken(dc.GetPixel(x, y), 93 - 5 * w));
        }
    }
}

struct XPItemState {
    bool selected;
    bool menuBar;
    bool hot;
    bool inactive;
    bool noAccel;
    bool disabled;
    bool checked;
};

void DrawHighlightBox(CDC& dc, const CRect& rect, const XPItemState& state) {
    CPenSelector pen(dc, GetSysColor(COLOR_HIGHLIGHT));
    CBrushSelector brush(dc, state.disabled ? HLSTransform(GetSysColor(COLOR_BTNFACE), 73, 0)
                                            : HLSTransform(GetSysColor(COLOR_HIGHLIGHT), 70, -57));
    if (!state.menuBar) {
        dc.Rectangle(&rect);
        return;
    }
    // The four pixels on the right belong to the shadow of an open item. They are painted in the
    // plain face colour here, so the box is as wide as the one of an open item.
    dc.Rectangle(rect.left, rect.top, rect.right - kBarShadow, rect.bottom);
    dc.FillSolidRect(rect.right - kBarShadow, rect.top, kBarShadow, rect.Height(), GetSysColor(COLOR_BTNFACE));
}

void DrawXPBackground(CDC& dc, const CRect& rect, const XPItemState& state) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Three cases: an open menu-bar item gets a framed ground with a shadow; an item neither
    // selected nor hot, or hot in an inactive window, gets the plain ground; the rest get the
    // highlight box.
    if (state.menuBar && state.selected) {
        {
            CPenSelector pen(dc, GetSysColor(COLOR_3DDKSHADOW));
            CBrushSelector brush(dc, HLSTransform(face, 20, 0));
            dc.Rectangle(rect.left, rect.top, rect.right - kBarShadow, rect.bottom);
        }
        dc.FillSolidRect(rect.right - kBarShadow, rect.top, kBarShadow, rect.Height(), face);
        DrawBarItemShadow(dc, rect);
    } else if (!state.selected && (!state.hot || state.inactive)) {
        if (state.menuBar) {
            dc.FillSolidRect(&rect, face);
        } else {
            // A popup row has a darker or lighter picture column of 22 pixels beside the text
            // area, each with its own shade of the face colour.
            const int column = rect.left + kImageColumn;
            dc.FillSolidRect(rect.left, rect.top, column - rect.left, rect.Height(), HLSTransform(face, 20, 0));
            dc.FillSolidRect(column, rect.top, rect.right - column, rect.Height(), HLSTransform(face, 75, 0));
        }
    } else {
        DrawHighlightBox(dc, rect, state);
    }
}

COLORREF CheckBoxFill(const XPItemState& state) {
    if (state.disabled) return HLSTransform(GetSysColor(COLOR_BTNFACE), 73, 0);
    // A selected row already has the 70, -57 shade as its ground, so the box needs another one to
    // stand out from it.
    if (state.selected) return HLSTransform(GetSysColor(COLOR_HIGHLIGHT), 50, -50);
    return HLSTransform(GetSysColor(COLOR_HIGHLIGHT), 70, -57);
}

// A disabled item shows only its one-coloured shape at offset 3. A selected, unchecked one has
// that shape at 4 as a shadow and the picture over it at 2. In the remaining cases the picture
// stands alone at 3, so a checked picture does not move when its row is selected.
void DrawXPImage(CDC& dc, const CRect& rect, const XPImage& image, const XPItemState& state) {
    const bool raised = !state.disabled && state.selected;
    if (state.disabled || (state.selected && !state.checked)) {
        // GetIcon makes a new icon for DrawState, which has to be destroyed after use.
        const HICON icon = ImageList_GetIcon(image.list, image.index, ILD_NORMAL);
        const int offset = raised ? 4 : 3;
        CBrush shadow(raised ? HLSTransform(GetSysColor(COLOR_HIGHLIGHT), 50, -66)
                             : HLSTransform(GetSysColor(COLOR_BTNFACE), -27, 0));
        ::DrawState(dc.GetSafeHdc(), HBRUSH(shadow.m_hObject), nullptr, static_cast<LPARAM>(icon.value), 0,
                    rect.left + offset, rect.top + offset, kImageSize, kImageSize, DST_ICON | DSS_MONO);
        ::DestroyIcon(icon);
    }
    if (state.disabled) return;
    const int offset = state.selected && !state.checked ? 2 : 3;
    ImageList_Draw(image.list, image.index, dc.GetSafeHdc(), rect.left + offset, rect.top + offset, ILD_TRANSPARENT);
}

void DrawXPCheckMark(CDC& dc, const CRect& rect, bool radio, const XPItemState& state) {
    const int left = rect.left + 5, right = rect.left + 20;
    if (radio) {
        // For a row from 0 to 20 in both directions, left and right are 5 and 20, the centre is
        // 12, 10, and the dot covers columns 8 to 14 and rows 7 to 13.
        const int cx = (left + right) / 2, cy = (rect.top + rect.bottom) / 2;
        const COLORREF dot = state.disabled ? HLSTransform(GetSysColor(COLOR_BTNFACE), -27, 0)
                                            : GetSysColor(COLOR_MENUTEXT);
        {
            CPenSelector pen(dc, dot);
            CBrushSelector brush(dc, dot);
            dc.Ellipse(cx - 4, cy - 3, cx + 3, cy + 4);
        }
        // One pixel at the lower right takes the check box's fill again, which trims the dot's
        // edge; it therefore has to use the same colour as the box around it.
        dc.SetPixel(cx + 1, cy + 2, CheckBoxFill(state));
        return;
    }
    // The check mark is black on white: white leaves the box's fill.
    const CRect mark(left, rect.top + 3, right, rect.bottom);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    // Made to match dc and not memory, because a new memory DC holds a monochrome bitmap.
    bitmap.CreateCompatibleBitmap(&dc, mark.Width(), mark.Height());
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, mark.Width(), mark.Height(), RGB(255, 255, 255));
    plat::LookPainter::MenuMark(memory.GetSafeHdc(), {0, 0, mark.Width(), mark.Height()},
                                plat::LookPainter::MarkKind::Check);
    // With SRCAND, white pixels keep the colour beneath and black pixels turn it black.
    dc.BitBlt(mark.left, mark.top, mark.Width(), mark.Height(), &memory, 0, 0, SRCAND);
    // bitmap is destroyed before memory, so it must be deselected first.
    memory.SelectObject(old);
}

COLORREF XPTextColor(const XPItemState& state) {
    // An inactive window counts before a disabled item, so the whole bar goes grey alike.
    if (state.inactive) return GetSysColor(COLOR_BTNSHADOW);
    if (state.disabled) return HLSTransform(GetSysColor(COLOR_BTNFACE), -18, 0);
    return GetSysColor(COLOR_MENUTEXT);
}

bool KeyboardCuesShown() {
    // Starts as FALSE, so a failed call counts as cues not shown.
    BOOL cues = FALSE;
    SystemParametersInfo(SPI_GETKEYBOARDCUES, 0, &cues, 0);
    return cues != FALSE;
}

void DrawXPItemText(CDC& dc, const CRect& rect, const XPMenuItem& item, const XPItemState& state) {
    const auto [text, shortcut] = SplitAtTab(item.text);
    dc.SetTextColor(XPTextColor(state));
    dc.SetBkMode(TRANSPARENT);
    // The underlines are hidden only when Windows asks for it with ODS_NOACCEL and the user's
    // setting does not show them permanently.
    const UINT hide = state.noAccel && !KeyboardCuesShown() ? DT_HIDEPREFIX : 0;
    if (state.menuBar) {
        CRect area(rect.left, rect.top, rect.right - kBarShadow, rect.bottom);
        dc.DrawText(text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | hide);
        // Menu-bar items end here: they have no shortcut, check box or picture.
        return;
    }
    {
        CFontSelector font(dc, (item.state & MFS_DEFAULT) != 0);
        CRect area(rect.left + kTextLeft, rect.top, rect.right, rect.bottom);
        dc.DrawText(text, &area, DT_VCENTER | DT_SINGLELINE | hide);
    }
    CRect keys(rect.left, rect.top, rect.right - kShortcutRight, rect.bottom);
    dc.DrawText(shortcut, &keys, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // The box is filled before the picture or mark is drawn, since it would cover them otherwise.
    // Its right edge at 20 stays inside the picture column of 22.
    if (state.checked) {
        CPenSelector pen(dc, GetSysColor(COLOR_HIGHLIGHT));
        CBrushSelector brush(dc, CheckBoxFill(state));
        dc.Rectangle(rect.left + 1, rect.top + 1, rect.left + 20, rect.bottom - 1);
    }
    // A picture takes the place of the check mark; a checked item with a picture is then
    // recognised by the box around it.
    if (item.image.index >= 0) {
        DrawXPImage(dc, rect, item.image, state);
    } else if (state.checked) {
        DrawXPCheckMark(dc, rect, (item.type & MFT_RADIOCHECK) != 0, state);
    }
}

void DrawXPSeparator(CDC& dc, const CRect& rect) {
    CPenSelector pen(dc, HLSTransform(GetSysColor(COLOR_BTNFACE), -18, 0));
    const int y = (rect.top + rect.bottom) / 2;
    dc.MoveTo(rect.left + kTextLeft, y);
    dc.LineTo(rect.right - 1, y);
}

}  // namespace

// The look is a window property whose mere presence counts: the value 1 only has to be non-null
// for HasXPLook to find it.
void CXPMenu::SetXPLook(CWnd* pWnd, BOOL bOn) {
    if (!pWnd || !pWnd->GetSafeHwnd()) return;
    if (bOn) {
        ::SetProp(pWnd->m_hWnd, kLookProperty, HANDLE(1));
    } else {
        ::RemoveProp(pWnd->m_hWnd, kLookProperty);
    }
}

BOOL CXPMenu::HasXPLook(CWnd* pWnd) {
    return pWnd && pWnd->GetSafeHwnd() && ::GetProp(pWnd->m_hWnd, kLookProperty);
}

// Judges by the first item alone, so an empty menu gives FALSE.
BOOL CXPMenu::IsOwnerDrawMenu(CMenu* pMenu) {
    if (!pMenu || pMenu->GetMenuItemCount() == 0) return FALSE;
    MENUITEMINFO info;
    info.fMask = MIIM_FTYPE;
    return ::GetMenuItemInfo(pMenu->m_hMenu, 0, TRUE, &info) && (info.fType & MFT_OWNERDRAW);
}

void CXPMenu::OnInitMenuPopup(CWnd* pWnd, CMenu* pMenu, BOOL bXPLook, BOOL bMenuBar) {
    if (!bXPLook || !pMenu) return;
    // Handles of destroyed menus are cleared out at each opening, before new entries are stored.
    PurgeDeadSubmenus(XPMaps().textBySubmenu);
    PurgeDeadSubmenus(XPMaps().imageBySubmenu);
    CWnd* main = AfxGetMainWnd();
    CClientDC dc(main && main->GetSafeHwnd() ? main : pWnd);
    // Must be selected before the metrics and widths are taken; DrawItem selects the same font, so
    // the measured and the drawn texts agree.
    CStockObjectSelector font(dc, DEFAULT_GUI_FONT);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    // With a font height of 13 an item gets max(15, 16) + 4 = 20 pixels and a separator 13 / 2 + 2
    // = 8.
    const int itemHeight = std::max<int>(metrics.tmHeight + 2, 16) + 4;
    const int separatorHeight = metrics.tmHeight / 2 + 2;
    const UINT count = pMenu->GetMenuItemCount();
    for (UINT position = 0; position < count; ++position) ConvertXPItem(pMenu, position, dc, bMenuBar != FALSE);
    // The menu bar's widths were already stored during the conversion, one for each item.
    if (bMenuBar) return;
    // Measuring waits until all items are converted, and the data is written only when the widest
    // texts of the whole popup are known.
    const XPPopupWidths widest = MeasureXPPopup(pMenu, dc);
    for (UINT position = 0; position < count; ++position) {
        // A popup item's state holds its item count in the high byte,
        // where MF_SEPARATOR's bit is set by a count of 8 to 15.
        const UINT state = pMenu->GetMenuState(position, MF_BYPOSITION);
        const bool separator = (state & MF_POPUP) == 0 && (state & MF_SEPARATOR) != 0;
        // Text width goes into the upper 16 bits, shortcut width into the second byte and height
        // into the lowest. Widths of 100 and 40 with a height of 20 give 0x642814. The height must
        // not be 0, since that marks a menu-bar item, and the byte for the shortcut holds widths
        // up to 255.
        const ULONG_PTR data = separator ? static_cast<ULONG_PTR>(separatorHeight)
                                         : (static_cast<ULONG_PTR>(widest.text) << 16) |
                                               (static_cast<ULONG_PTR>(widest.shortcut & 0xFF) << 8) |
                                               static_cast<ULONG_PTR>(itemHeight & 0xFF);
        SetXPItemData(pMenu, position, data);
    }
}

void CXPMenu::MeasureItem(MEASUREITEMSTRUCT* pMeasure) {
    if (!pMeasure || pMeasure->CtlType != ODT_MENU) return;
    const ULONG_PTR data = pMeasure->itemData;
    pMeasure->itemHeight = static_cast<UINT>(data & 0xFF);
    const UINT text = static_cast<UINT>((data >> 16) & 0xFFFF);
    // The 0x642814 of a popup item becomes 100 + 40 + 42 = 182 pixels. A menu-bar item, with its
    // low byte 0, gets its text width plus the strip for the shadow.
    pMeasure->itemWidth = pMeasure->itemHeight != 0 ? text + static_cast<UINT>((data >> 8) & 0xFF) + kExtraWidth
                                                    : text + kBarShadow;
}

BOOL CXPMenu::DrawItem(DRAWITEMSTRUCT* pDraw, CWnd*) {
    if (!pDraw || pDraw->CtlType != ODT_MENU) return FALSE;
    // For ODT_MENU the hwndItem field carries the menu's handle, not a window.
    const HMENU menu(pDraw->hwndItem.value);
    XPMenuItem item;
    // FALSE tells the caller that nothing was drawn, so it can handle the message in another way.
    if (!::IsMenu(menu) || !FindXPItem(menu, pDraw->itemID, item)) return FALSE;
    const UINT odState = pDraw->itemState;
    XPItemState state;
    state.selected = (odState & ODS_SELECTED) != 0;
    state.menuBar = (item.data & 0xFF) == 0;
    state.hot = (odState & ODS_HOTLIGHT) != 0;
    state.inactive = (odState & ODS_INACTIVE) != 0;
    state.noAccel = (odState & ODS_NOACCEL) != 0;
    // MFS_GRAYED consists of more than one bit, so the whole value is compared. Disabled and
    // checked come from the menu item itself, the pointer states from the draw request.
    state.disabled = (item.state & MFS_GRAYED) == MFS_GRAYED;
    state.checked = (item.state & MFS_CHECKED) != 0;
    CDC* target = CDC::FromHandle(pDraw->hDC);
    const CRect rect(pDraw->rcItem);
    CMemDC dc(target, &rect);
    CStockObjectSelector font(dc, DEFAULT_GUI_FONT);
    DrawXPBackground(dc, rect, state);
    if (item.type & MFT_SEPARATOR) {
        DrawXPSeparator(dc, rect);
    } else if (!SplitAtTab(item.text).first.IsEmpty()) {
        DrawXPItemText(dc, rect, item, state);
    }
    return TRUE;
}

// Windows cannot find the underlined letters of owner-drawn items by itself, so the kept texts are
// searched here. The result holds the position in its low word and MNC_EXECUTE in its high word; 0
// leaves the key unused. When two items share a letter, the first one is executed.
LRESULT CXPMenu::OnMenuChar(CMenu* pMenu, UINT nChar, UINT nFlags) {
    if (!pMenu) return 0;
    if (nFlags != 0 && !((nFlags & MF_POPUP) && !(nFlags & MF_SYSMENU))) return 0;
    const char wanted = static_cast<char>(nChar >= 'a' && nChar <= 'z' ? nChar - 'a' + 'A' : nChar);
    const UINT count = pMenu->GetMenuItemCount();
    for (UINT position = 0; position < count; ++position) {
        CString text = SplitAtTab(GetItemText(pMenu, position)).first;
        text.MakeUpper();
        const std::string& bytes = text.str();
        // Runs from the end so that the last marker is met first; the decrement inside the test
        // lets the unsigned index stop at 0 without wrapping round.
        for (std::size_t at = bytes.size(); at-- > 0;) {
            if (bytes[at] != '&' || at + 1 >= bytes.size() || bytes[at + 1] != wanted) continue;
            // A doubled '&' stands for a literal one, so its second half marks no letter. In
            // "A&&B" the key B finds nothing, while in "A && E&XIT" the key X matches.
            if (at == 0 || bytes[at - 1] != '&') return MAKELRESULT(static_cast<WORD>(position), MNC_EXECUTE);
        }
    }
    return 0;
}

// Works before and after the conversion: an ordinary item gives its own text, an owner-drawn one
// the copy kept for it, or an empty string when none was kept.
CString CXPMenu::GetItemText(CMenu* pMenu, UINT nPosition) {
    char text[kTextBufferSize];
    const MENUITEMINFO info = ReadXPItem(pMenu->m_hMenu, nPosition, text);
    return (info.fType & MFT_OWNERDRAW) ? KeptText(info) : CString(text);
}

void CXPMenu::SetImageToolBar(HWND hWndToolBar) { XPMaps().imageToolBar = hWndToolBar; }
