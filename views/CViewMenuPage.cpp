/*
 * Shows one level of a menu resource as a drawn list and walks through its submenus by key.
 * BuildMenuList reads item 0 of the level as a header for layout and caption and lists the items
 * after it, so list index n stands for menu position n + 1. RunSelectedMenuItem enters a submenu
 * or carries out an item, and MenuLevelUp finds the parent by following m_path again from the
 * root. m_level only borrows a handle that m_rootMenu owns. After ShowLevel the list must be
 * rebuilt, or its indexes would refer to the level shown before.
 */
#include "views/CViewMenuPage.h"

#include <cstdlib>
#include <memory>

#include "chart/core/CDrawList.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "frame/CKxChildFrame.h"
#include "frame/KeyboardSpiritText.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CDocument.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageKindApi.h"

IMPLEMENT_DYNCREATE(CViewMenuPage, CKxBaseView)
REGISTER_CLASS_ROLE(CViewMenuPage, ClassRole::kMenuPageView);
REGISTER_PAGE_KIND(CViewMenuPage, .frameType = kPageTypeMainMenu, .menuBar = 24101, .popupMenu = 26021, .templates = {},
                   .namedInPageFiles = true);

namespace {

// The index-page commands the page sends on to the technical analysis.
constexpr UINT kFirstIndexCommand = 28464;
constexpr UINT kLastIndexCommand = 28489;
// Items sent to the active frame whatever their text, and the exit.
constexpr UINT kFirstFrameItem = 28795;
constexpr UINT kLastFrameItem = 28825;
constexpr UINT kExitCommand = 57665;
constexpr UINT kTradeCommand = 28912;
// The size includes the closing zero, so at most 126 characters of a header are read and the rest
// is cut off.
constexpr int kHeaderBufferSize = 127;
constexpr int kCaptionTop = 10;
constexpr char kBlankCaption[] = "   ";
constexpr char kMenuPageTitle[] = "主菜单";

// The header's flag letters, matched case-insensitively as substrings.
struct FlagLetters {
    const char* letters;
    DWORD flag;
};
// As substrings, the letters may stand in any order in the header field: "mulcur" gives 0x0800 |
// 0x0100 = 0x0900.
constexpr FlagLetters kFlagLetters[] = {
    {"CUR", 0x0100}, {"INV", 0x0200}, {"CDF", 0x0400}, {"MUL", 0x0800},  // not a packet type
    {"COL", 0x1000}, {"CEN", 0x2000}, {"VCE", 0x4000}, {"RHF", 0x8000},
};

// The scroll code of a key (low byte horizontal, high byte vertical).
int ScrollCodeOf(UINT key, bool control) {
    switch (key) {
    case VK_PRIOR: return 0x0200;
    case VK_NEXT: return 0x0300;
    case VK_END: return control ? 0x0706 : 0x0007;   // not a packet type
    case VK_HOME: return control ? 0x0606 : 0x0006;  // not a packet type
    case VK_LEFT:
    case VK_UP: return 0x0000;
    case VK_RIGHT: return 0x0001;
    case VK_DOWN: return 0x0100;
    // 0 is a valid code (left and up), so a key that does not scroll needs a negative answer.
    default: return -1;
    }
}

// Measures the font now selected in the context, so the caption font must be selected before the
// call. Layout and drawing both use it, which keeps the list right below the caption.
int CaptionBandHeight(CDC& dc) {
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewMenuPage, CKxBaseView)
    ON_COMMAND_RANGE(kFirstIndexCommand, kLastIndexCommand, &CViewMenuPage::ForwardCommandToChartPage)
END_MESSAGE_MAP()

CViewMenuPage::CViewMenuPage() = default;

CViewMenuPage::~CViewMenuPage() {
    // The level is a submenu of the root, which owns it.
    m_level.Detach();
}

// Can run again on the same view: the old root is destroyed before the resource is loaded, and the
// path is cleared because its positions belong to the old tree. Until ShowLevel runs, m_level may
// still hold a handle of the destroyed menu.
void CViewMenuPage::OnInitialUpdate() {
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    if (CDocument* document = GetDocument()) document->SetTitle(kMenuPageTitle);
    m_rootMenu.DestroyMenu();
    m_rootMenu.LoadMenu(kMenuResource);
    m_path.clear();
    ShowLevel(m_rootMenu.GetSafeHmenu());
    BuildMenuList(0);
}

void CViewMenuPage::OnViewSize(int cx, int cy) {
    (void)cx, (void)cy;
    SetScrollSizes(MM_TEXT, CSize(0, 0));
}

void CViewMenuPage::ShowLevel(HMENU level) {
    // Detached, not destroyed, since the handle belongs to the root menu. A null level leaves
    // m_level empty, and BuildMenuList then falls back to the root.
    m_level.Detach();
    if (level) m_level.Attach(level);
}

CDrawList* CViewMenuPage::GetList() {
    ObjectList* objects = GetObjectList();
    // The page holds its list as its single object; with none, several or another kind the answer
    // is null, which callers must expect.
    return objects->size() == 1 ? dynamic_cast<CDrawList*>(objects->front()) : nullptr;
}

CString CViewMenuPage::SplitMenuItemText(CString& text) {
    // The last mark divides the text: "a?b?c" shows "a?b" and leaves "c" in text as the action.
    // Without a mark all of it is shown and text is emptied, which callers read as no action.
    const int mark = text.ReverseFind('?');
    if (mark < 0) {
        CString shown = text;
        text.Empty();
        return shown;
    }
    const CString shown = text.Left(mark);
    text = text.Mid(mark + 1);
    return shown;
}

// "3;5;cen;Main" gives 3 columns, 5 rows, flag 0x2000 and the caption "Main". With "3;5" there is
// no caption and the page keeps its present one; with three fields the caption is blank. A fifth
// field is ignored, so a caption cannot contain a semicolon.
CViewMenuPage::MenuHeader CViewMenuPage::ParseMenuHeader(const CString& text) {
    MenuHeader header;
    std::vector<CString> fields;
    int start = 0;
    for (int at = text.Find(';'); at >= 0; at = text.Find(';', start)) {
        fields.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
    // The rest after the last semicolon is added even when empty, so fields[0] exists for an empty
    // header too and gives 0 columns.
    fields.push_back(text.Mid(start));
    header.columns = std::atoi(fields[0]);
    if (fields.size() > 1) header.rows = std::atoi(fields[1]);
    if (fields.size() < 3) return header;
    CString letters = fields[2];
    letters.MakeUpper();
    for (const FlagLetters& flag : kFlagLetters) {
        if (letters.Find(flag.letters) >= 0) header.flags |= flag.flag;
    }
    header.hasCaption = true;
    header.caption = fields.size() > 3 ? fields[3] : CString(kBlankCaption);
    return header;
}

void CViewMenuPage::BuildMenuList(int selection) {
    if (m_level.GetSafeHmenu() == nullptr) ShowLevel(m_rootMenu.GetSafeHmenu());
    if (m_level.GetSafeHmenu() == nullptr) return;
    char buffer[kHeaderBufferSize] = {};
    m_level.GetMenuString(0, buffer, kHeaderBufferSize, MF_BYPOSITION);
    const MenuHeader header = ParseMenuHeader(buffer);
    if (header.hasCaption) m_strCaption = header.caption;

    // The pointers are copied first because clearing empties the view's lists; the objects are
    // deleted only after that, so the view holds no pointer to a deleted one.
    const ObjectList objects = *GetObjectList();
    ClearObjectLists();
    for (CKxBase* object : objects) delete object;
    CRect client;
    GetClientRect(&client);
    SetScrollSizes(MM_TEXT, client.Size());
    Invalidate();
    DPtoLP(&client);
    SetViewRect(client);

    CPublicData* settings = GetPublicData();
    CRect listRect = client;
    {
        // Needed only to measure the caption. OnPrepareDC gives it the view's mapping, so the
        // height is in the same logical units as listRect, and the block releases it before the
        // list is made.
        CClientDC dc(this);
        OnPrepareDC(&dc);
        FontItem* caption = settings->GetFontItem(kCaptionFontItem);
        CFont* old = caption != nullptr && caption->GetFont() ? dc.SelectObject(caption->GetFont()) : nullptr;
        listRect.top += CaptionBandHeight(dc) + kCaptionTop;
        if (old != nullptr) dc.SelectObject(old);
    }
    ColorItem* colour = settings->GetColorItem(kListColourItem);
    auto list = std::make_unique<CDrawList>(listRect, header.columns, header.rows, settings->GetFontItem(kListFontItem),
                                            colour != nullptr ? &colour->colour : nullptr, header.flags);
    std::vector<CString> texts;
    const int count = static_cast<int>(m_level.GetMenuItemCount());
    // Position 0 is the header and is left out. Only the shown part of each text goes to the list;
    // the action is read from the menu again when the item is run.
    for (int position = 1; position < count; ++position) {
        CString text;
        m_level.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
        texts.push_back(SplitMenuItemText(text));
    }
    // Ownership passes to the view's object list here; the next BuildMenuList deletes the list.
    CDrawList* made = list.release();
    AddObject(made);
    made->SetView(this);
    made->SetItems(texts, this);
    made->SelectItem(selection, this);
}

int CViewMenuPage::RunSelectedMenuItem() {
    CDrawList* list = GetList();
    const int index = list != nullptr ? list->GetCurrentIndex() : -1;
    // 0 means that nothing is selected; from here on the key counts as taken, even when the item
    // does nothing.
    if (index < 0) return 0;
    const int position = index + 1;
    const UINT id = m_level.GetMenuItemID(position);
    // Windows answers -1 for an item that opens a submenu and 0 for a separator, so both are
    // handled before the id is used as a command.
    if (id == static_cast<UINT>(-1)) {
        CMenu* submenu = m_level.GetSubMenu(position);
        if (submenu == nullptr) return 1;
        // The menu position is stored, not the list index, because MenuLevelUp passes it to
        // GetSubMenu.
        m_path.push_back(static_cast<UINT>(position));
        ShowLevel(submenu->GetSafeHmenu());
        BuildMenuList(0);
        return 1;
    }
    if (id == 0) return 1;
    CString action;
    m_level.GetMenuString(static_cast<UINT>(position), action, MF_BYPOSITION);
    SplitMenuItemText(action);
    PageFrame* active = GetActiveChildFrame();
    // The order of the tests matters: ids in this range go to the frame even if the item has an
    // action text, and an action text comes before the exit command and before forwarding.
    if (id >= kFirstFrameItem && id <= kLastFrameItem) {
        if (active != nullptr) active->GetFrameWnd()->SendMessage(WM_COMMAND, id, 0);
    } else if (!action.IsEmpty()) {
        OpenMenuAction(action);
    } else if (id == kExitCommand) {
        if (active != nullptr) active->GetFrameWnd()->SendMessage(WM_COMMAND, id, 0);
    } else {
        ForwardCommandToChartPage(id);
    }
    return 1;
}

// With the path {2, 4}, 4 is taken off, the submenu at position 2 of the root is shown, and list
// index 3, the item that had been opened, is selected again. At the root it answers 0 and leaves
// the key untaken.
int CViewMenuPage::MenuLevelUp() {
    if (m_path.empty()) return 0;
    const UINT opened = m_path.back();
    m_path.pop_back();
    HMENU level = m_rootMenu.GetSafeHmenu();
    for (const UINT position : m_path) {
        CMenu* submenu = CMenu::FromHandle(level)->GetSubMenu(static_cast<int>(position));
        // If a position no longer leads to a submenu, the deepest level reached is shown.
        if (submenu == nullptr) break;
        level = submenu->GetSafeHmenu();
    }
    ShowLevel(level);
    BuildMenuList(static_cast<int>(opened) - 1);
    return 1;
}

void CViewMenuPage::ForwardCommandToChartPage(UINT id) {
    PageFrame* page = FindOpenPageView(-1, TRUE);
    if (page == nullptr) return;
    CFrameWnd* frame = page->GetFrameWnd();
    // SendMessage returns after the command has been handled, so the active view is asked for only
    // then, as the command may have changed it.
    frame->SendMessage(WM_COMMAND, id, 0);
    frame->ActivateFrame(-1);
    if (CWnd* view = page->GetActivePageView()) view->SetFocus();
}

void CViewMenuPage::OnLButtonDown(UINT nFlags, CPoint point) {
    CKxBaseView::OnLButtonDown(nFlags, point);
    CDrawList* list = GetList();
    if (list == nullptr) return;
    CPoint logical = point;
    // The list was laid out in logical units, so the point is converted before the test.
    DPtoLP(&logical);
    const int hit = list->HitTestHandle(logical.x, logical.y, this, 1, nFlags);
    // Hits count from 1: hit 1 stores index 0. A miss keeps the last value.
    if (hit > 0) m_nLastHit = hit - 1;
}

void CViewMenuPage::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // These keys are handed to the content view and end there; without one they go on to the base
    // class. F12 sends its command and still reaches the base class.
    if (nChar == VK_F3 || nChar == VK_F4 || nChar == VK_F6) {
        PageFrame* page = FindOpenPageView(-1, TRUE);
        auto* frame = page != nullptr ? dynamic_cast<CKxChildFrame*>(page->GetFrameWnd()) : nullptr;
        CWnd* content = frame != nullptr ? frame->GetActiveContentView() : nullptr;
        if (content != nullptr) {
            content->SendMessage(WM_KEYDOWN, nChar, 0);
            return;
        }
    } else if (nChar == VK_F12) {
        if (PageFrame* active = GetActiveChildFrame()) active->GetFrameWnd()->SendMessage(WM_COMMAND, kTradeCommand, 0);
    }
    CKxBaseView::OnKeyDown(nChar, nRepCnt, nFlags);
}

int CViewMenuPage::OnViewKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The page's objects get the key first, so the list can use an arrow key before it is taken as
    // scrolling.
    if (const int taken = KeyToObjects(nChar, nRepCnt, nFlags)) return taken;
    switch (nChar) {
    case VK_RETURN:
        if (GetActiveChildFrame() == nullptr) return 1;
        // With text typed into the keyboard spirit, Enter is not taken as a menu choice and 0 is
        // returned.
        return GetKeyboardSpiritText().IsEmpty() ? RunSelectedMenuItem() : 0;
    case VK_ESCAPE: return MenuLevelUp();
    default: break;
    }
    const int code = ScrollCodeOf(nChar, ::GetKeyState(VK_CONTROL) < 0);
    if (code < 0) return 0;
    OnScroll(static_cast<UINT>(code), 0, TRUE);
    return 1;
}

void CViewMenuPage::DrawMenuCaption(CDC* dc) {
    CRect band;
    GetClientRect(&band);
    DPtoLP(&band);
    CPublicData* settings = GetPublicData();
    FontItem* font = settings->GetFontItem(kCaptionFontItem);
    ColorItem* colour = settings->GetColorItem(kCaptionColourItem);
    CFont* old = font != nullptr && font->GetFont() ? dc->SelectObject(font->GetFont()) : nullptr;
    const COLORREF oldColour = dc->SetTextColor(colour != nullptr ? colour->colour : RGB(255, 255, 0));
    // The same offset and height as in BuildMenuList, where the list starts at the lower edge of
    // this band; change both together or the caption overlaps the list.
    band.top += kCaptionTop;
    band.bottom = band.top + CaptionBandHeight(*dc);
    dc->DrawText(m_strCaption, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(oldColour);
    if (old != nullptr) dc->SelectObject(old);
}
