/*
 * Runs a self-drawn tab strip with three item lists: tabs in the middle and side items at the left
 * and right, plus button windows at the right edge. With list mode on and its list box made, most
 * item calls go to the list box instead. Changes to the lists or the selection ask for a repaint,
 * and EnsureVisible then decides which tab a single-row strip starts with. Mouse handlers look
 * points up in the item rectangles; presses on tabs go to the parent as registered messages, while
 * side items run their own action. GetRightPartWidth depends on the width that LayoutRightWindows
 * stored last.
 */
#include "views/CZelCoolTab.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "comm/FixedText.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/FontItem.h"
#include "foundation/SystemUtilities.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CPoint.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"
#include "platform/core/CArchive.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "widgets/CKxListBoxIndex.h"
#include "widgets/CZelMenu.h"
#include "views/CZelCoolTabButton.h"
#include "views/CoolTabNotify.h"
#include "views/CoolTabParent.h"

IMPLEMENT_DYNCREATE(CZelCoolTab, CWnd)
REGISTER_CLASS_ROLE(CZelCoolTab, ClassRole::kToolBarTabStrip);

BEGIN_MESSAGE_MAP(CZelCoolTab, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_COMMAND_RANGE(1200, 1210, &CZelCoolTab::OnButtonCommand)
    ON_COMMAND_RANGE(27870, 27881, &CZelCoolTab::OnTabCommand)
END_MESSAGE_MAP()

namespace {

// The display settings' font of tab captions ("Tab标签文本").
constexpr int kCoolTabFontMember = 18;
constexpr DWORD kCoolTabListBoxStyle = 0x50310110;
constexpr DWORD kCoolTabWindowStyle = 0x56000000;
// The key-state word of a press the strip's own buttons repeat.
constexpr UINT kCoolTabRepeatedPress = 0x201;
// Room around each side item and tab in the layout.
constexpr int kCoolTabItemRoom = 12;
constexpr int kCoolTabAreaStart = 12;
constexpr int kCoolTabAreaLead = 16;
constexpr int kCoolTabRightPartRoom = 4;
// Tabs in one row of a multi-row strip.
constexpr int kCoolTabRowLimit = 12;
constexpr int kCoolTabSmallScreenRowLimit = 9;
// Where the extra window goes.
constexpr int kCoolTabExtraLeft = 400;
constexpr int kCoolTabExtraGap = 3;

// The standard side items of LoadMarketTabs, in the order they are added.
struct CoolTabMarketItem {
    // Serves twice: as the bit tested in the flags given to LoadMarketTabs and as the id of the
    // item made from it.
    DWORD flag;
    bool left;
    const char* text;
    int image;
};
constexpr CoolTabMarketItem kCoolTabMarketItems[] = {
    {0x1, true, "沪深", -1},      {0x2, true, "港股", -1},        {0x4, true, "期货", -1},
    {0x8, true, "外盘", -1},      {0x10, true, "外汇", -1},       {0x20, true, "板块", -1},
    {0x40, true, "自定", -1},     {0x80, true, "排名", -1},       {0x1000, true, "^", -1},
    {0x4000, false, "操", 43},    {0x400000, false, "原", 45},    {0x200000, false, "大", 102},
    {0x2000, false, "关", 49},
};
constexpr DWORD kCoolTabShanghaiShenzhen = 0x1;

// Without a match the out-pointer stays untouched, so callers set it to null first and can try the
// second list with the same variable.
bool FindCoolTabSideItem(const std::vector<std::unique_ptr<CoolTabItem>>& items, int id, CoolTabItem** found) {
    for (const auto& item : items) {
        if (item->id == id) {
            *found = item.get();
            return true;
        }
    }
    return false;
}

}  // namespace

// A strip made without a style, as dynamic creation does, deletes itself in PostNcDestroy. One
// made with a style belongs to whoever made it.
CZelCoolTab::CZelCoolTab() : CZelCoolTab(kDefaultStyle) { m_bDeletesItself = true; }

CZelCoolTab::CZelCoolTab(DWORD style)
    : m_dwStyle(style), m_pStyleData(&GetPublicData()->FontMember(kCoolTabFontMember)), m_bDeletesItself(false) {}

// The list of right-hand windows holds plain pointers and is emptied before the buttons go. The
// icons are bare handles that no container frees, so each needs its DestroyIcon.
CZelCoolTab::~CZelCoolTab() {
    m_rightWindows.clear();
    m_buttons.clear();
    for (HICON icon : m_buttonIcons) DestroyIcon(icon);
}

CZelCoolTab* CreateCoolTab(CWnd* pParent, DWORD dwStyle) {
    auto* strip = new CZelCoolTab(dwStyle);
    if (strip->Create(pParent, kCoolTabWindowStyle, static_cast<UINT>(-1))) return strip;
    // This constructor leaves self-deletion off, so a failed Create has not already deleted the
    // strip in PostNcDestroy and it is deleted once, here.
    delete strip;
    return nullptr;
}

BOOL CZelCoolTab::Create(CWnd* pParent, DWORD dwStyle, UINT nID) {
    // The window starts with an empty rectangle; it has no visible area until it is moved to its
    // place.
    return CWnd::Create(nullptr, nullptr, dwStyle, CRect(0, 0, 0, 0), pParent, nID);
}

BOOL CZelCoolTab::PreCreateWindow(CREATESTRUCT& cs) {
    // Without CS_DBLCLKS Windows would send no double-click messages and OnLButtonDblClk would
    // never run. No cursor is given to the class, which is why OnMouseMove sets the arrow itself.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    return CWnd::PreCreateWindow(cs);
}

void CZelCoolTab::PostNcDestroy() {
    if (m_bDeletesItself) delete this;
}

int CZelCoolTab::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // An answer of -1 makes the window creation fail, so the buttons are made only once the base
    // class has accepted the window.
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CreateButtons();
    return 0;
}

// The plain strip ties no windows to its tabs, so this gives -1, the same answer the other finders
// use for no match.
int CZelCoolTab::FindTabByWindow(CWnd*) { return -1; }
void CZelCoolTab::AttachOwner(WPARAM, LPARAM) {}
void CZelCoolTab::ReservedHook(WPARAM, LPARAM) {}
int CZelCoolTab::SetCurrentStock(WPARAM, LPARAM, LPARAM) { return 0; }

// ---- items

int CZelCoolTab::GetItemCount() const {
    if (IsListMode()) return m_pListBox->GetCount();
    return static_cast<int>(m_tabs.size());
}

// Null in list mode as well as for a bad index, which is how SetItem and DeleteItem come to refuse
// both cases. The record stays owned by the strip and is gone once its tab is deleted.
CoolTabItem* CZelCoolTab::GetItemRecord(int nIndex) const {
    if (IsListMode() || !IsTab(nIndex)) return nullptr;
    return m_tabs[static_cast<std::size_t>(nIndex)].get();
}

// Fills only the fields named in the mask. In list mode just the parameter is supplied, and a
// request for text or image still returns TRUE with those fields unchanged.
BOOL CZelCoolTab::GetItem(int nIndex, TCITEM* pItem) const {
    if (IsListMode()) {
        if (nIndex < 0 || nIndex >= m_pListBox->GetCount()) return FALSE;
        if (pItem->mask & TCIF_PARAM) pItem->lParam = static_cast<LPARAM>(m_pListBox->GetItemData(nIndex));
        return TRUE;
    }
    const CoolTabItem* item = GetItemRecord(nIndex);
    if (!item) return FALSE;
    if ((pItem->mask & TCIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
        const std::string_view text(item->text.GetString(), static_cast<std::size_t>(item->text.GetLength()));
        // One byte is held back for the terminator: with cchTextMax 8 at most 7 bytes of text are
        // copied.
        const std::string_view kept = CutFixedText(text, static_cast<std::size_t>(pItem->cchTextMax - 1));
        std::memcpy(pItem->pszText, kept.data(), kept.size());
        pItem->pszText[kept.size()] = '\0';
    }
    // The image field of the tab structure carries the item's id, here and in SetItem, and not the
    // item's own image number.
    if (pItem->mask & TCIF_IMAGE) pItem->iImage = item->id;
    if (pItem->mask & TCIF_PARAM) pItem->lParam = reinterpret_cast<LPARAM>(item->data);
    return TRUE;
}

BOOL CZelCoolTab::SetItem(int nIndex, const TCITEM* pItem) {
    CoolTabItem* item = GetItemRecord(nIndex);
    if (!item) return FALSE;
    if (pItem->mask & TCIF_PARAM) item->data = reinterpret_cast<void*>(pItem->lParam);
    if (pItem->mask & TCIF_TEXT) {
        // Whole characters of at most the buffer size, never past the given
        // text's end (one byte more shows whether the last one is whole).
        const char* given = pItem->pszText ? pItem->pszText : "";
        const int limit = std::max(pItem->cchTextMax, 0);
        const std::string_view text(given, strnlen(given, static_cast<std::size_t>(limit) + 1));
        const std::string_view kept = CutFixedText(text, static_cast<std::size_t>(limit));
        item->text = CString(given, static_cast<int>(kept.size()));
        // A null or empty text does not leave a blank tab; this placeholder caption is stored
        // instead.
        if (item->text.IsEmpty()) item->text = "未知";
        if (m_hWnd) Invalidate();
    }
    if (pItem->mask & TCIF_IMAGE) item->id = pItem->iImage;
    return TRUE;
}

bool CZelCoolTab::HasSideItem(int nId) const {
    CoolTabItem* found = nullptr;
    return FindCoolTabSideItem(m_leftItems, nId, &found) || FindCoolTabSideItem(m_rightItems, nId, &found);
}

// The meaning of the result depends on the branch. A tab gives its index, a left item gives 1 when
// added and 0 when already there, and list mode gives the last index, or -1 without data. With
// three tabs, an index of -1 or 7 both insert at 3.
int CZelCoolTab::InsertItem(DWORD dwFlags, int nIndex, const CString& strText, int nId, void* pData, SHORT nValue) {
    if (IsListMode()) {
        if (!pData) return -1;
        m_pListBox->AddItem(pData);
        return m_pListBox->GetCount() - 1;
    }
    if (dwFlags & kInsertLeftItem) {
        // Both sides are searched, and only an equal id together with an equal text, ignoring
        // case, counts as a duplicate. The same id with another caption is added.
        for (const ItemList* items : {&m_leftItems, &m_rightItems}) {
            for (const auto& item : *items) {
                if (item->id == nId && item->text.CompareNoCase(strText) == 0) return 0;
            }
        }
        m_leftItems.push_back(std::make_unique<CoolTabItem>(0, strText, nId, pData, nValue));
        if (m_hWnd) Invalidate();
        return 1;
    }
    // An index past the end appends: a tab list has no empty places.
    const int count = static_cast<int>(m_tabs.size());
    const int at = nIndex < 0 || nIndex > count ? count : nIndex;
    m_tabs.insert(m_tabs.begin() + at, std::make_unique<CoolTabItem>(dwFlags, strText, nId, pData, nValue));
    if (m_hWnd) Invalidate();
    return at;
}

BOOL CZelCoolTab::DeleteItem(int nIndex) {
    if (!GetItemRecord(nIndex)) return FALSE;
    m_tabs.erase(m_tabs.begin() + nIndex);
    if (m_hWnd) Invalidate();
    return TRUE;
}

BOOL CZelCoolTab::DeleteAllItems() {
    if (IsListMode()) {
        m_pListBox->ResetContent();
        return TRUE;
    }
    m_tabs.clear();
    m_nCurrent = -1;
    m_nFirstVisible = 0;
    if (m_hWnd) Invalidate();
    return TRUE;
}

// Items are matched by their data pointer, on both sides, and every match is removed. Tabs are not
// touched.
BOOL CZelCoolTab::DeleteSideItem(const void* pData) {
    std::size_t removed = 0;
    for (ItemList* items : {&m_leftItems, &m_rightItems}) {
        removed += std::erase_if(*items, [pData](const auto& item) { return item->data == pData; });
    }
    if (removed != 0 && m_hWnd) Invalidate();
    return removed != 0;
}

int CZelCoolTab::GetCurSel() const { return IsListMode() ? m_pListBox->GetCurSel() : m_nCurrent; }

// Selects without telling the parent; only the mouse handlers send notifications. Choosing the
// current tab again returns -1 unless forced, and -1 as the index clears the selection, so a
// result of -1 does not always mean a refusal.
int CZelCoolTab::SetCurSel(int nIndex, BOOL bForce) {
    if (IsListMode()) return m_pListBox->SetCurSel(nIndex);
    if (nIndex == m_nCurrent && !bForce) return -1;
    if (nIndex != -1 && !IsTab(nIndex)) return -1;
    m_nCurrent = nIndex;
    EnsureVisible(nIndex);
    if (m_hWnd) Invalidate();
    return nIndex;
}

int CZelCoolTab::FindItemByData(const void* pData) const {
    const auto found =
        std::find_if(m_tabs.begin(), m_tabs.end(), [pData](const auto& tab) { return tab->data == pData; });
    return found == m_tabs.end() ? -1 : static_cast<int>(found - m_tabs.begin());
}

int CZelCoolTab::FindItemByText(const CString& strText) const {
    const auto found = std::find_if(m_tabs.begin(), m_tabs.end(),
                                    [&strText](const auto& tab) { return tab->text.CompareNoCase(strText) == 0; });
    return found == m_tabs.end() ? -1 : static_cast<int>(found - m_tabs.begin());
}

// Reaches side items only. The left list is searched first, and only the first item with the id is
// changed.
BOOL CZelCoolTab::SetItemTextById(int nId, const CString& strText) {
    CoolTabItem* item = nullptr;
    if (!FindCoolTabSideItem(m_leftItems, nId, &item) && !FindCoolTabSideItem(m_rightItems, nId, &item)) return FALSE;
    item->text = strText;
    if (m_hWnd) Invalidate();
    return TRUE;
}

// Adds the standard side items whose bits are set, in table order, skipping ids already present on
// either side, so repeated calls add no second copy. An item's id equals its bit: flags 0x3 give
// the left items 0x1 and 0x2.
void CZelCoolTab::LoadMarketTabs(DWORD dwFlags, CObject* pObject) {
    for (const CoolTabMarketItem& tab : kCoolTabMarketItems) {
        const int id = static_cast<int>(tab.flag);
        if (!(dwFlags & tab.flag) || HasSideItem(id)) continue;
        auto item = std::make_unique<CoolTabItem>(0, tab.text, id, nullptr, 0);
        item->image = tab.image;
        if (tab.flag == kCoolTabShanghaiShenzhen && (dwFlags & CoolTabItem::kLongMarketList)) {
            item->flags = CoolTabItem::kLongMarketList;
        }
        // The strip deletes what it keeps, so one object is kept once.
        if ((tab.flag == kOriginalItem || tab.flag == kEnlargeItem) && pObject && !m_ownedObjects.contains(id)) {
            m_ownedObjects.emplace(id, std::unique_ptr<CObject>(pObject));
            // Cleared so that a later item of this same call cannot put the object under a second
            // owner.
            pObject = nullptr;
        }
        (tab.left ? m_leftItems : m_rightItems).push_back(std::move(item));
    }
    if (m_hWnd) Invalidate();
}

// Lists the items from nFirst up to but not including nEnd, where -1 means the respective end of
// the strip. The result counts from 1: picking the entry numbered 4 selects index 3 and returns 4,
// while 0 means the menu was dismissed. The parent gets no notification, so the caller must act on
// the result.
int CZelCoolTab::TrackItemMenu(void*, int nFirst, int nEnd) {
    const int count = GetItemCount();
    const int first = nFirst == -1 ? 0 : std::max(0, nFirst);
    const int end = nEnd == -1 ? count : std::min(count, nEnd);
    CZelMenu menu;
    menu.CreatePopupMenu();
    for (int index = first; index < end; ++index) {
        CString text;
        if (IsListMode()) {
            m_pListBox->GetText(index, text);
        } else {
            text = m_tabs[static_cast<std::size_t>(index)]->text;
        }
        CString entry;
        entry.Format("%i、%s", index + 1, text.GetString());
        const UINT check = index == GetCurSel() ? MF_CHECKED : MF_UNCHECKED;
        // The command is the index plus one because TrackPopupMenu with TPM_RETURNCMD gives 0 for
        // no choice; index 0 could not be told from a cancelled menu.
        menu.AppendMenu(MF_STRING | check, static_cast<UINT_PTR>(index + 1), entry);
    }
    CPoint cursor;
    GetCursorPos(&cursor);
    const int chosen = static_cast<int>(
        menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, cursor.x, cursor.y, this));
    if (chosen <= 0) return 0;
    if (IsListMode()) {
        m_pListBox->SetCurSel(chosen - 1);
    } else {
        m_nCurrent = chosen - 1;
        EnsureVisible(m_nCurrent);
        Invalidate();
    }
    return chosen;
}

// ---- list-box mode

BOOL CZelCoolTab::IsListMode() const { return m_pListBox && (m_dwStyle & kListBoxMode); }

// The list box is made on the first switch to list mode and afterwards only shown or hidden. If
// making it fails, the style bit is set but IsListMode still says no, since it needs the box too,
// and the strip goes on with its tabs.
BOOL CZelCoolTab::SetListMode(BOOL bOn) {
    m_dwStyle = bOn ? (m_dwStyle | kListBoxMode) : (m_dwStyle & ~kListBoxMode);
    if (m_pListBox) {
        m_pListBox->ShowWindow(bOn ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    if (!bOn) return FALSE;
    auto listBox = std::make_unique<CKxListBoxIndex>();
    if (!listBox->Create(kCoolTabListBoxStyle, CRect(0, 0, 0, 0), this, kListBoxId)) return FALSE;
    m_pListBox = std::move(listBox);
    CRect client;
    GetClientRect(&client);
    m_pListBox->MoveWindow(&client);
    return TRUE;
}

// ---- font and layout

CFont* CZelCoolTab::StripFont() const { return m_pStyleData ? m_pStyleData->GetFont() : nullptr; }

void CZelCoolTab::UpdateFont() {
    CFont* font = StripFont();
    SendMessage(WM_SETFONT, font ? static_cast<WPARAM>(font->m_hObject.value) : 0, FALSE);
    if (!IsWindowVisible()) return;
    // A new font changes the tab widths, so the first visible tab is worked out afresh from 0. A
    // hidden strip returns before this.
    m_nFirstVisible = 0;
    EnsureVisible(m_nCurrent);
}

// Measures with the strip's font on a temporary device context. The old font is selected back
// before the context is released, as a GDI object should not stay selected in it.
int CZelCoolTab::TextWidth(const CoolTabItem& item) const {
    CClientDC dc(const_cast<CZelCoolTab*>(this));
    CFont* font = StripFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const int width = item.TextWidth(&dc);
    if (old) dc.SelectObject(old);
    return width;
}

int CZelCoolTab::SumTextWidths(const ItemList& items, int room) const {
    int sum = 0;
    for (const auto& item : items) sum += TextWidth(*item) + room;
    return sum;
}

// Besides measuring, this sets m_nRows for a multi-row strip. With a letter 12 high the base
// height is 16; one row then gives 16 + 4 = 20, and two rows give 32 + 8 = 40. A linked strip that
// is switched on adds its own height. List mode answers -1, -1.
CSize CZelCoolTab::CalcRowHeight() {
    if (IsListMode()) return CSize(-1, -1);
    CClientDC dc(this);
    CFont* font = StripFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    const CSize letter = dc.GetTextExtent(CString("A"));
    if (old) dc.SelectObject(old);
    const int width = letter.cx + 1;
    int height = letter.cy + 4;
    if (m_dwStyle & kMultiRow) {
        const int limit = IsSmallScreen() ? kCoolTabSmallScreenRowLimit : kCoolTabRowLimit;
        m_nRows = static_cast<int>(m_tabs.size()) > limit ? 2 : 1;
        height = m_nRows == 2 ? 2 * height + height / 2 : height + height / 4;
    }
    if (m_pLinkedStrip && m_bLinkedStripVisible) height += m_pLinkedStrip->CalcRowHeight().cy;
    return CSize(width, height);
}

// Returns 0 with an empty rectangle when all three lists are empty; button windows alone do not
// count. Otherwise a fifth is added to the row height, so a row of 20 gives 24.
int CZelCoolTab::GetIdealRect(int, CRect* pRect) {
    if (m_leftItems.empty() && m_tabs.empty() && m_rightItems.empty()) {
        pRect->SetRectEmpty();
        return 0;
    }
    const CSize row = CalcRowHeight();
    pRect->SetRect(0, 0, row.cx, row.cy + row.cy / 5);
    return 1;
}

int CZelCoolTab::GetRightPartWidth() {
    // Uses the button width from the last LayoutRightWindows call. With 40 for the buttons and one
    // right item whose text is 24 wide, the result is 40 + (24 + 12) + 4 = 80.
    return m_nRightWindowsWidth + SumTextWidths(m_rightItems, kCoolTabItemRoom) + kCoolTabRightPartRoom;
}

// Sets the buttons from the right edge inwards, so the first in the list is the rightmost, and
// stores their total width for GetRightPartWidth. A framed strip 30 high leaves the buttons 25,
// from 2 to 27.
void CZelCoolTab::LayoutRightWindows() {
    CRect area;
    GetClientRect(&area);
    const bool framed = (m_dwStyle & kFramed) != 0;
    area.top += framed ? 2 : 1;
    area.bottom -= framed ? 3 : 1;
    int right = area.right;
    int total = 0;
    for (CZelCoolTabButton* button : m_rightWindows) {
        const int width = button->m_sizePreferred.cx;
        button->MoveWindow(right - width, area.top, width, area.Height());
        right -= width;
        total += width;
    }
    m_nRightWindowsWidth = total;
}

// Scrolls a single-row strip so that the tab can be seen; a multi-row strip always starts at tab
// 0. Both exits lay out the right-hand windows, so even a call with -1 refreshes their places and
// stored width.
int CZelCoolTab::EnsureVisible(int nIndex) {
    if (!IsTab(nIndex)) {
        LayoutRightWindows();
        return -1;
    }
    if (m_dwStyle & kMultiRow) {
        m_nFirstVisible = 0;
    } else if (nIndex < m_nFirstVisible) {
        m_nFirstVisible = nIndex;
    } else {
        CRect area;
        GetClientRect(&area);
        area.DeflateRect(1, 1);
        area.right -= GetRightPartWidth();
        const int start =
            area.left + kCoolTabAreaStart + SumTextWidths(m_leftItems, kCoolTabItemRoom) + kCoolTabAreaLead;
        int right = area.right;
        // Walks back from the wanted tab, taking off widths until the tab area's start is reached.
        // If the start is 29, the right end 295 and every tab takes 60, then for tab 5 the edge
        // goes 235, 175, 115, 55, -5; it passes the start at tab 1, so tab 2 becomes the first
        // shown. If it never gets there, the first visible tab stays as it was.
        for (int index = nIndex; index >= 0; --index) {
            right -= TextWidth(*m_tabs[static_cast<std::size_t>(index)]) + kCoolTabItemRoom;
            if (start >= right) {
                m_nFirstVisible = std::clamp(index + 1, 0, static_cast<int>(m_tabs.size()) - 1);
                break;
            }
        }
    }
    LayoutRightWindows();
    return 1;
}

void CZelCoolTab::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    CRect client;
    GetClientRect(&client);
    if (IsListMode()) {
        m_pListBox->MoveWindow(&client);
        return;
    }
    // Starting again from 0 brings back tabs on the left that a wider strip has room for;
    // EnsureVisible then scrolls only if the current tab needs it.
    m_nFirstVisible = 0;
    EnsureVisible(m_nCurrent);
    if (m_pExtraWnd && m_pExtraWnd->m_hWnd) {
        // Must follow EnsureVisible, which refreshes the button width read here. In a client area
        // 1000 by 30 with a right part of 104, the extra window ends at 1000 - 107 = 893 and is
        // 493 wide and 25 high.
        const int right = client.right - (GetRightPartWidth() + kCoolTabExtraGap);
        m_pExtraWnd->MoveWindow(kCoolTabExtraLeft, client.top + 3, right - kCoolTabExtraLeft, client.Height() - 5);
    }
}

// ---- the linked strip

void CZelCoolTab::SetLinkedStrip(std::unique_ptr<CZelCoolTab> strip) { m_pLinkedStrip = std::move(strip); }

void CZelCoolTab::SetLinkedStripVisible(BOOL bShow, CoolTabParent* pView) {
    if (!m_pLinkedStrip) return;
    // CalcRowHeight reads this flag, so it is set before the view lays out its area again. It is
    // kept even if the linked strip has no window yet.
    m_bLinkedStripVisible = bShow;
    if (m_pLinkedStrip->m_hWnd) {
        if ((m_pLinkedStrip->IsWindowVisible() != FALSE) != (bShow != FALSE)) {
            m_pLinkedStrip->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        }
        m_pLinkedStrip->EnableWindow(bShow);
    }
    if (pView) pView->LayoutWholeArea();
}

// ---- mouse

int CZelCoolTab::HitTest(const ItemList& items, CPoint point, bool tabs) const {
    CRect client;
    GetClientRect(&client);
    const bool multiRow = (m_dwStyle & kMultiRow) != 0;
    const int count = static_cast<int>(items.size());
    // Tabs scrolled off to the left are not tested in a single-row strip, and the search ends at
    // the first tab starting beyond the client area. Side items and multi-row tabs are searched
    // from 0. The rectangles are only read here, so they must already hold the current layout.
    for (int index = tabs && !multiRow ? m_nFirstVisible : 0; index < count; ++index) {
        const CRect& place = items[static_cast<std::size_t>(index)]->rect;
        if (tabs && !multiRow && place.left > client.right) break;
        if (place.PtInRect(point)) return index;
    }
    return -1;
}

void CZelCoolTab::Notify(UINT message, WPARAM wParam, int code) {
    CWnd* parent = GetParent();
    if (!parent) return;
    // The record lives on the stack. SendMessage returns only after the parent has handled it, so
    // the parent may read it during the message but must not keep the pointer.
    CoolTabNotify notify{code, this};
    parent->SendMessage(message, wParam, reinterpret_cast<LPARAM>(&notify));
}

void CZelCoolTab::MakeCurrentAndNotify(int nIndex, int code) {
    // Set before the message goes out, so that a parent asking for the selection while handling it
    // already gets the new tab.
    m_nCurrent = nIndex;
    Invalidate();
    Notify(g_msgChangeActiveTab, static_cast<WPARAM>(nIndex), code);
}

void CZelCoolTab::OnMouseMove(UINT nFlags, CPoint point) {
    CWnd::OnMouseMove(nFlags, point);
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    const bool overSideItem = HitTest(m_leftItems, point, false) != -1 || HitTest(m_rightItems, point, false) != -1;
    // Side items take precedence: while the pointer is over one, no tab counts as hovered, even if
    // their rectangles overlap.
    m_nHover = overSideItem ? -1 : HitTest(m_tabs, point, true);
    if (m_nHover != -1) {
        // For a hover wParam carries the item's address, unlike clicks, where it is the tab index;
        // the notification code tells them apart. It is sent on every move over a tab, not only on
        // entering it.
        Notify(g_msgChangeActiveTab, reinterpret_cast<WPARAM>(m_tabs[static_cast<std::size_t>(m_nHover)].get()),
               CoolTabNotify::kHover);
    }
    Invalidate();
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = m_hWnd;
    // Windows drops a leave request once it has been delivered, so it is made again with each
    // move; otherwise OnMouseLeave would run only for the first departure.
    TrackMouseEvent(&track);
}

void CZelCoolTab::OnMouseLeave() {
    m_nHover = -1;
    Invalidate();
}

void CZelCoolTab::OnLButtonDown(UINT nFlags, CPoint point) {
    CWnd* parent = GetParent();
    // A press with this key state, repeated by the strip's own buttons, must not activate the
    // owner view; it is otherwise handled like a normal press.
    if (nFlags != kCoolTabRepeatedPress) {
        if (auto* owner = dynamic_cast<CoolTabParent*>(parent)) owner->ActivateOwnerView();
    }
    CoolTabNotify notify{CoolTabNotify::kItemPress, this};
    if (const int left = HitTest(m_leftItems, point, false); left != -1) {
        m_leftItems[static_cast<std::size_t>(left)]->RunAction(parent, notify);
        return;
    }
    if (const int right = HitTest(m_rightItems, point, false); right != -1) {
        CoolTabItem& item = *m_rightItems[static_cast<std::size_t>(right)];
        // The repaint is requested before the action runs, so the item is not read again
        // afterwards.
        if (item.id & kEnlargeItem) InvalidateRect(&item.rect);
        item.RunAction(parent, notify);
        return;
    }
    const int tab = HitTest(m_tabs, point, true);
    if (tab == -1) return;
    // Pressing the current tab is ignored unless the tab carries kReportAgain.
    if (tab != m_nCurrent || (m_tabs[static_cast<std::size_t>(tab)]->flags & CoolTabItem::kReportAgain)) {
        MakeCurrentAndNotify(tab, CoolTabNotify::kClick);
    }
}

// Reports the tab even when it is current. The first press of the pair has already gone through
// OnLButtonDown, so a double-click on another tab reaches the parent as a click and then as a
// double-click. Side items are not tested here.
void CZelCoolTab::OnLButtonDblClk(UINT, CPoint point) {
    const int tab = HitTest(m_tabs, point, true);
    if (tab != -1) MakeCurrentAndNotify(tab, CoolTabNotify::kDoubleClick);
}

void CZelCoolTab::OnRButtonDown(UINT, CPoint point) {
    if (const int left = HitTest(m_leftItems, point, false); left != -1) {
        CoolTabNotify notify{CoolTabNotify::kItemRightPress, this};
        m_leftItems[static_cast<std::size_t>(left)]->RunAction(GetParent(), notify);
        return;
    }
    const int previous = m_nCurrent;
    const int tab = HitTest(m_tabs, point, true);
    if (tab == -1) {
        Notify(g_msgRButtonUpActiveTab, static_cast<WPARAM>(CoolTabNotify::kNoTab), CoolTabNotify::kNoTab);
        return;
    }
    m_nCurrent = tab;
    Invalidate();
    // The code field holds the index of the tab that was current before the press, possibly -1,
    // instead of a notification constant; wParam holds the new one.
    Notify(g_msgRButtonUpActiveTab, static_cast<WPARAM>(tab), previous);
}

// ---- serialisation

void CZelCoolTab::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const int count = static_cast<int>(m_tabs.size());
        if (count < 2) {
            ar << static_cast<BYTE>(0);
            return;
        }
        auto* parent = dynamic_cast<CoolTabParent*>(GetParent());
        ar << static_cast<BYTE>(1);
        // The current tab is left out, so the count must be one less to match the records that
        // follow. With four tabs and tab 2 current, the archive gets 1, then 3, then tabs 0, 1 and
        // 3; with no current tab all four are written.
        ar << static_cast<LONG>(IsTab(m_nCurrent) ? count - 1 : count);
        for (int index = 0; index < count; ++index) {
            if (index != m_nCurrent) m_tabs[static_cast<std::size_t>(index)]->Store(ar, parent);
        }
        return;
    }
    BYTE stored = 0;
    ar >> stored;
    if (stored != 1) return;
    LONG count = 0;
    ar >> count;
    auto* parent = dynamic_cast<CoolTabParent*>(GetParent());
    // Loading adds no tabs to the strip: each text is read only to move on through the archive,
    // and stored content is handed to the parent. The read order must stay in step with what
    // CoolTabItem::Store writes.
    for (LONG index = 0; index < count; ++index) {
        CString text;
        BYTE content = 0;
        ar >> text >> content;
        // A content record only its parent can read ends what can be read.
        if (content == 1 && (!parent || !parent->LoadTabContent(ar))) return;
    }
}
