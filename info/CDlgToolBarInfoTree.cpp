/*
 * Hosts the pages of a docked bar and fills its information tree. Creation makes the tab strip
 * first, then the pages; each page is held in the page list and as its tab's data, and tab notices
 * find it there and pass through ShowPage to ShowPageWindow, which sets the current page that
 * layout and refresh work on. LoadTrees rebuilds the tree from an ini file, filtered by the user's
 * rights, and each item owns a heap node that must be deleted before the item. A tip notice from
 * the tree starts a one-shot delay that ends in a prompt window. The free functions at the end
 * edit the "我的资讯" branch, which a reload leaves standing.
 */
#include "info/CDlgToolBarInfoTree.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "comm/CUserRights.h"
#include "comm/CommAnswerEntries.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "disk/info/InfoPathApi.h"
#include "formula/CompManRequest.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/FontItem.h"
#include "foundation/IniFile.h"
#include "foundation/TextSplit.h"
#include "frame/PushReceivers.h"
#include "info/CDlgPrompt.h"
#include "info/CNewsTreeCtrl.h"
#include "info/InfoTreeFileApi.h"
#include "messages/RegisteredMessages.h"
#include "outside/compman/CompManEntries.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinThread.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/gdi/CDC.h"
#include "platform/win/InputApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/CCompManLib.h"
#include "shell/FrameBarHost.h"
#include "shell/FrameBarTable.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/InfoTreeNode.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"
#include "views/CoolTabNotify.h"

namespace {

constexpr int kInfoBarTextItem = 84;
constexpr int kInfoBarFontItem = 2009;
// The images of "我的资讯" and of its groups.
constexpr int kMyInfoRootImage = 29;
constexpr int kMyInfoGroupImage = 30;
constexpr char kInfoBarFormulaTitle[] = "公式";
constexpr char kInfoBarInfoTitle[] = "资讯";
constexpr UINT kInfoBarTabStripId = 1000;
constexpr int kInfoBarPromptWidth = 400;
constexpr int kInfoBarPromptHeight = 300;
constexpr COLORREF kInfoBarGripper = RGB(132, 130, 132);
constexpr COLORREF kInfoBarGripperLine = RGB(0, 64, 64);

// The information tree of the main frame's bar, null without one.
CNewsTreeCtrl* MainFrameInfoTree() {
    // A missing bar needs no test of its own here: dynamic_cast turns a null pointer into null.
    auto* bar = dynamic_cast<CDlgToolBarInfoTree*>(FindInfoTreeBar());
    return bar ? bar->GetInfoTree() : nullptr;
}

// The tree's item with its nodes released first.
void DeleteInfoTreeItem(CNewsTreeCtrl& tree, HTREEITEM item) {
    // The nodes below go first, while the child handles can still be reached through the item.
    if (const HTREEITEM child = tree.GetChildItem(item)) tree.FreeItemData(child);
    delete reinterpret_cast<InfoTreeNode*>(tree.GetItemData(item));
    // The data is zeroed between the delete and DeleteItem, so whatever runs while the item is
    // removed finds no pointer to the freed node.
    tree.SetItemData(item, 0);
    tree.DeleteItem(item);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgToolBarInfoTree, CExtControlBarZel)

BEGIN_MESSAGE_MAP(CDlgToolBarInfoTree, CExtControlBarZel)
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_REGISTERED_MESSAGE(g_msgInfoTreeRefresh, &CDlgToolBarInfoTree::OnRefresh)
    ON_COMM_ANSWER(&CDlgToolBarInfoTree::OnAnswer)
    ON_REGISTERED_MESSAGE(g_msgChangeActiveTab, &CDlgToolBarInfoTree::OnTabChange)
    ON_REGISTERED_MESSAGE(g_msgRButtonUpActiveTab, &CDlgToolBarInfoTree::OnTabRightButtonUp)
END_MESSAGE_MAP()

CDlgToolBarInfoTree::CDlgToolBarInfoTree() {
    // An MFC control bar with this flag deletes itself once its window is destroyed, so the bar
    // has to be made with new and must not be deleted by its holder as well.
    m_bAutoDelete = TRUE;
    m_sizeDockedV = CSize(127, 200);
}

// Defined here and not in the header, because the unique_ptr members point to classes that are
// only declared there, and deleting them needs the full types.
CDlgToolBarInfoTree::~CDlgToolBarInfoTree() = default;

CDlgToolBarInfoTree* CDlgToolBarInfoTree::CreateOnFrame(CFrameWnd* frame) {
    if (!frame) return nullptr;
    auto* bar = new CDlgToolBarInfoTree;
    return bar->CreateDocked(frame, kBarId, kBarStyle, kDockingSides, 0) ? bar : nullptr;
}

// --- Creation -----------------------------------------------------------------------

int CDlgToolBarInfoTree::OnCreateHook(LPCREATESTRUCT lpCreateStruct) {
    // A result of -1 makes Windows give up the window, so nothing of the bar's own is made before
    // this test.
    if (CExtControlBarZel::OnCreateHook(lpCreateStruct) == -1) return -1;
    // The strip has to come before the pages: AddPage puts a tab on it and leaves the tab out when
    // there is no strip.
    m_pTabStrip.reset(CreateCoolTab(this, CZelCoolTab::kDefaultStyle | CZelCoolTab::kDark));
    if (m_pTabStrip) m_pTabStrip->SetDlgCtrlID(kInfoBarTabStripId);
    // The formula page is added first so that its tab stands left of the information tree's. With
    // show false, ShowPageWindow changes no page's visibility; as the call for the information
    // tree comes last, that tree, if made, is the current page when tab 0 gets selected.
    CreateFormulaPage();
    if (m_pFormulaPage) ShowPageWindow(m_pFormulaPage, false);
    CreateInfoPage();
    if (m_pInfoTree) ShowPageWindow(m_pInfoTree.get(), false);
    if (m_pTabStrip) m_pTabStrip->SetCurSel(0, TRUE);
    // Registered last, so pushed answers reach the bar only after its pages are made. OnDestroy
    // takes the registration back.
    RegisterPushReceiver(this);
    return 0;
}

// The tab id, not the tab's position, names a page. Without the formula library the information
// tree stands at position 0 but still carries the id kInfoPage, and ShowPage(kInfoPage) finds it
// all the same. Without a strip the page is still listed for ShowPageWindow.
void CDlgToolBarInfoTree::AddPage(CWnd* pPage, const CString& title, int tabId) {
    m_pages.push_back(pPage);
    if (m_pTabStrip) m_pTabStrip->InsertItem(0, m_pTabStrip->GetItemCount(), title, tabId, pPage);
}

void CDlgToolBarInfoTree::CreateFormulaPage() {
    if (m_pFormulaPage) return;
    CompManRequest request(kCompManFormulaTree);
    request.second = this;
    // The library answers with the window handle as a number, and zero leaves the bar without a
    // formula page. Window handles have 32 significant bits on Windows, so the narrowing to DWORD
    // below loses nothing.
    const LRESULT tree = GetCompManLib()->OpenExpress(0, &request);
    if (!tree) return;
    m_pFormulaPage = CWnd::FromHandle(HWND(static_cast<DWORD>(tree)));
    ApplyPageLook(m_pFormulaPage);
    AddPage(m_pFormulaPage, kInfoBarFormulaTitle, kFormulaPage);
}

void CDlgToolBarInfoTree::CreateInfoPage() {
    auto tree = std::make_unique<CNewsTreeCtrl>();
    // Mode and file name are set before Create, so they are in place for whatever the control does
    // while its window is made.
    tree->m_nMode = CNewsTreeCtrl::kInfoTree;
    tree->m_strTreeFile = kTreeFile;
    if (!tree->Create(kTreeStyle, CRect(), this, kTreeId)) return;
    // The member is set only after the window exists. A failed Create frees the control here and
    // leaves m_pInfoTree null, which the other methods test for.
    m_pInfoTree = std::move(tree);
    m_pInfoTree->SetImageList(GetPublicFormulaObjects().GetImageList(), TVSIL_NORMAL);
    AddPage(m_pInfoTree.get(), kInfoBarInfoTitle, kInfoPage);
    // Empties the tree completely, since LoadTrees alone would keep a root named "我的资讯".
    m_pInfoTree->DeleteAllItems();
    LoadTrees(m_pInfoTree.get(), kTreeFile);
}

// The page is known here only as a plain window, so its look is set with tree-view messages
// instead of control methods.
void CDlgToolBarInfoTree::ApplyPageLook(CWnd* pPage) {
    if (!pPage || !pPage->m_hWnd) return;
    pPage->SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(InfoColour(kInfoBackgroundItem, RGB(0, 0, 0))));
    pPage->SendMessage(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(InfoColour(kInfoBarTextItem, RGB(255, 255, 0))));
    // WM_SETFONT does not hand over the font: the window goes on using the handle, so the font
    // item has to keep its font alive as long as the page uses it.
    const FontItem* font = GetPublicData()->GetFontItem(kInfoBarFontItem);
    if (font && font->GetFont()) pPage->SendMessage(WM_SETFONT, font->GetFont()->GetSafeHandle().value, TRUE);
}

void CDlgToolBarInfoTree::ApplyDisplaySettings() {
    if (m_pInfoTree && m_pInfoTree->m_hWnd) m_pInfoTree->ApplyDisplaySettings();
    Invalidate();
}

void CDlgToolBarInfoTree::OnDestroy() {
    // Taken off the receivers first, so no pushed file starts a tree reload while the bar is being
    // taken down.
    UnregisterPushReceiver(this);
    // The prompt was given the address of m_pPrompt, so it is closed while that member still
    // exists.
    if (m_pPrompt && m_pPrompt->m_hWnd) m_pPrompt->DestroyWindow();
    // Has to run before the base handler, while the bar still has the window that KillTimer needs.
    StopPromptTimer();
    m_pages.clear();
    CExtControlBarZel::OnDestroy();
}

// --- Pages and layout ---------------------------------------------------------------

void CDlgToolBarInfoTree::ShowPage(int pageId) {
    if (!m_pTabStrip) return;
    for (int tab = 0; tab < m_pTabStrip->GetItemCount(); ++tab) {
        const CoolTabItem* item = m_pTabStrip->GetItemRecord(tab);
        // Tabs are matched by id; when no tab carries the id, the loop runs out and the current
        // page stays.
        if (!item || item->id != pageId) continue;
        auto* page = static_cast<CWnd*>(item->data);
        ShowPageWindow(page, true);
        if (page == m_pInfoTree.get() && m_pInfoTree->GetRootItem()) m_pInfoTree->Expand(m_pInfoTree->GetRootItem(), TVE_EXPAND);
        // ShowPage is also called from outside the strip, so the selected tab is made to follow
        // the page.
        m_pTabStrip->SetCurSel(tab, TRUE);
        m_pTabStrip->Invalidate();
        return;
    }
}

// The page must not be null. The other pages are disabled in both cases but hidden only with show
// true, and pages whose window is gone are passed over.
void CDlgToolBarInfoTree::ShowPageWindow(CWnd* pPage, bool show) {
    for (CWnd* page : m_pages) {
        if (page == pPage || !page->m_hWnd) continue;
        if (show) page->ShowWindow(SW_HIDE);
        page->EnableWindow(FALSE);
    }
    if (show) pPage->ShowWindow(SW_SHOW);
    pPage->EnableWindow(TRUE);
    // The current page has to be set before the layout, because OnLayoutHook moves only that one.
    // A page hidden while the bar was resized gets its new size here.
    m_pCurrentPage = pPage;
    OnLayoutHook();
}

void CDlgToolBarInfoTree::OnLayoutHook() {
    // The strip takes its ideal height off the top and the page gets the rest. With a content area
    // from 20 to 200 and an ideal height of 22, the strip stands at 20 and the page runs from 42
    // to 200, 158 high.
    CRect area = ContentRect();
    if (m_pTabStrip && m_pTabStrip->m_hWnd) {
        CRect ideal;
        m_pTabStrip->GetIdealRect(0, &ideal);
        m_pTabStrip->MoveWindow(area.left, area.top, area.Width(), ideal.Height());
        area.top += ideal.Height();
    }
    if (m_pCurrentPage && m_pCurrentPage->m_hWnd) m_pCurrentPage->MoveWindow(&area);
    Invalidate();
}

void CDlgToolBarInfoTree::DrawCaption(CDC* pDC, const CRect& rect) {
    CRect band = rect;
    // With a top of 0 the band covers rows 0 to 19. The lines start at 10 - 2 = 8 and 10 + 1 = 11,
    // each a dark row with a white one under it, so rows 8 and 11 are dark, 9 and 12 white. They
    // keep 2 pixels clear at both ends, hence the width less 4.
    band.bottom = band.top + kGripperHeight;
    pDC->FillSolidRect(&band, kInfoBarGripper);
    // Two etched lines along the band.
    for (const int y : {band.top + kGripperHeight / 2 - 2, band.top + kGripperHeight / 2 + 1}) {
        pDC->FillSolidRect(band.left + 2, y, band.Width() - 4, 1, kInfoBarGripperLine);
        pDC->FillSolidRect(band.left + 2, y + 1, band.Width() - 4, 1, RGB(255, 255, 255));
    }
}

// --- Tab strip ----------------------------------------------------------------------

LRESULT CDlgToolBarInfoTree::OnTabChange(WPARAM wParam, LPARAM lParam) {
    const auto* notify = reinterpret_cast<const CoolTabNotify*>(lParam);
    return notify ? RunTabNotice(wParam, notify->code) : 0;
}

LRESULT CDlgToolBarInfoTree::OnTabRightButtonUp(WPARAM wParam, LPARAM lParam) {
    const auto* notify = reinterpret_cast<const CoolTabNotify*>(lParam);
    if (!notify) return 0;
    const int previous = static_cast<int>(wParam);
    if (previous != notify->code) RunTabNotice(wParam, notify->code);
    // The result is 1 only when both values are kNoTab. With 1 in both, no notice is run and the
    // result is 0.
    return previous == CoolTabNotify::kNoTab && notify->code == CoolTabNotify::kNoTab ? 1 : 0;
}

LRESULT CDlgToolBarInfoTree::RunTabNotice(WPARAM wParam, int code) {
    // The strip has no side items, so presses on them and hovering ask
    // nothing of the bar.
    if (code == CoolTabNotify::kHover || code == CoolTabNotify::kItemPress || code == CoolTabNotify::kItemRightPress) {
        return 0;
    }
    // The cast to int brings back the -1 that stands for no tab, which arrives as a huge unsigned
    // number in wParam.
    const int tab = static_cast<int>(wParam);
    if (tab == -1 || code == CoolTabNotify::kDoubleClick || !m_pTabStrip) return 0;
    const CoolTabItem* item = m_pTabStrip->GetItemRecord(tab);
    // ShowPage passes the data on to ShowPageWindow, which uses it without a test, so a tab
    // without a page has to stop here.
    if (item && item->data) ShowPage(item->id);
    return 0;
}

// --- Server data --------------------------------------------------------------------

LRESULT CDlgToolBarInfoTree::OnRefresh(WPARAM, LPARAM) {
    if (m_pCurrentPage && m_pCurrentPage->m_hWnd) m_pCurrentPage->SendMessage(g_msgInfoTreeRefresh, 0, 0);
    return 0;
}

int CDlgToolBarInfoTree::OnAnswer(const PacketReader& answer) {
    // The reload does not depend on which file was transferred; LoadTrees itself copes with a
    // missing tree.
    if (answer.Type() == kPacketFileTransfer) LoadTrees(m_pInfoTree.get(), kTreeFile);
    return 0;
}

// --- Tree file ----------------------------------------------------------------------

void CDlgToolBarInfoTree::ReloadProgramTrees() {
    if (auto* bar = dynamic_cast<CDlgToolBarInfoTree*>(FindInfoTreeBar())) LoadTrees(bar->m_pInfoTree.get(), kTreeFile);
}

void CDlgToolBarInfoTree::LoadTrees(CNewsTreeCtrl* pTree, const CString& fileName) {
    if (!pTree || !pTree->m_hWnd) return;
    CNewsTreeCtrl& tree = *pTree;
    for (HTREEITEM root = tree.GetRootItem(); root;) {
        // The next root is fetched before the deletion, because a deleted item can no longer be
        // asked for its sibling.
        const HTREEITEM next = tree.GetNextSiblingItem(root);
        // The spared root holds what AddToMyInfoTree added at run time, which the file read below
        // could not bring back.
        if (tree.GetItemText(root) != kMyInfoFolder) DeleteInfoTreeItem(tree, root);
        root = next;
    }
    const CString path = GetAppPath(kPathSetting) + fileName;
    const CUserRights& rights = GetUserRights();
    std::vector<CString> sections;
    // A null section makes the call list the names of the sections instead of the keys of one.
    IniReadSectionKeys(nullptr, sections, path);
    for (const CString& section : sections) {
        CString name = section;
        name.Trim();
        // The trimmed name serves the tests and the tree only; the rights lookup and the reads
        // below use the section exactly as the file spells it. A lookup value of 0 keeps the
        // section out.
        if (name.IsEmpty() || IsSystemInfoMenuItem(name) || rights.LookupListValue(section) == 0) continue;
        // A section "A-B" gives folder B below folder A. The folder is made before its keys are
        // looked at, so it stays, empty, when none of them passes.
        const HTREEITEM folder = MakeInfoTreeFolder(tree, name, kFolderImage, kFolderImage);
        if (!folder) continue;
        std::vector<CString> keys;
        IniReadSectionKeys(section, keys, path);
        for (const CString& key : keys) {
            // Keys that begin with the separator word only divide menus and have no place in a
            // tree.
            if (key.Find("菜单分割条") == 0 || rights.LookupGroupValue(section, key) == 0) continue;
            const CString value = IniReadLongString(section, key, "", path);
            std::unique_ptr<InfoTreeNode> node = MakeInfoTreeNode(section, key, value, false);
            if (!node) continue;
            node->third = value;
            const HTREEITEM item = tree.InsertItem(key, kItemImage, kItemImage, folder, TVI_LAST);
            // The tree item takes over the node only if it was inserted; otherwise the unique_ptr
            // frees it at the end of the pass. DeleteInfoTreeItem later deletes it from the item's
            // data.
            if (item) tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(node.release()));
        }
    }
    // Goes down from the first root by first children until an item has none. With A over B over
    // x, x is selected.
    HTREEITEM first = tree.GetRootItem();
    for (HTREEITEM child = first ? tree.GetChildItem(first) : nullptr; child; child = tree.GetChildItem(child)) {
        first = child;
    }
    if (first) tree.SelectItem(first);
}

// --- Hover prompt -------------------------------------------------------------------

BOOL CDlgToolBarInfoTree::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The cast to the tip structure is valid only for this code, so both tests come first. The
    // tip's text buffer is left alone: the notice serves only as a sign that the pointer rests on
    // an item.
    if (header && header->idFrom == kTreeId && header->code == TVN_GETINFOTIP) {
        OnInfoTip(reinterpret_cast<const NMTVGETINFOTIP*>(lParam)->hItem);
        return TRUE;
    }
    return CExtControlBarZel::OnNotify(wParam, lParam, pResult);
}

CString CDlgToolBarInfoTree::PromptTextOf(const CString& itemText) const {
    const CUserRights& rights = GetUserRights();
    // Without active rights there is no list to consult, so nothing gets a prompt.
    if (!rights.IsEnabled()) return CString();
    const std::string key(itemText.GetString(), static_cast<std::size_t>(itemText.GetLength()));
    CString entry;
    // The name map wins when both maps hold the text.
    if (const auto name = rights.nameMap.find(key); name != rights.nameMap.end()) {
        entry = name->second;
    } else if (const auto group = rights.groupMap.find(key); group != rights.groupMap.end()) {
        entry = group->second.text;
    } else {
        return CString();
    }
    // A listed item with an empty entry gives its bare text, without the size fields.
    if (entry.IsEmpty()) return itemText;
    int width = kInfoBarPromptWidth;
    int height = kInfoBarPromptHeight;
    char address[512] = {};
    // Item N with the entry "640,480,abc" gives "abc;640;480;N". The entry "abc" matches no number
    // and becomes "abc;400;300;N". A partial match such as "640,abc" has already overwritten the
    // width, so both sizes are set back before the whole entry is used. The limit of 511 leaves
    // room for the closing zero.
    if (std::sscanf(entry.GetString(), "%d,%d,%511[^\n]", &width, &height, address) < 3) {
        width = kInfoBarPromptWidth;
        height = kInfoBarPromptHeight;
        std::snprintf(address, sizeof address, "%s", entry.GetString());
    }
    CString text;
    text.Format("%s;%d;%d;%s", address, width, height, itemText.GetString());
    return text;
}

void CDlgToolBarInfoTree::OnInfoTip(HTREEITEM hItem) {
    if (!m_pInfoTree || !hItem) return;
    const CString itemText = m_pInfoTree->GetItemText(hItem);
    const CString prompt = PromptTextOf(itemText);
    if (prompt.IsEmpty()) return;
    // The tree's own tip asks again while the pointer rests: the delay runs on.
    if (hItem == m_hPromptItem && m_nPromptTimer != -1) return;
    // Stopping also clears m_hPromptItem, so it must come before the new item is stored.
    StopPromptTimer();
    m_hPromptItem = hItem;
    m_strPromptItemName = itemText;
    m_strPromptText = prompt;
    m_nPromptTimer = static_cast<int>(SetTimer(kPromptTimer, kPromptDelayMs));
}

void CDlgToolBarInfoTree::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kPromptTimer) {
        CExtControlBarZel::OnTimer(nIDEvent);
        return;
    }
    // The prompt has to be shown before the timer is stopped, since stopping forgets the item.
    // Stopping is needed because a Windows timer keeps firing until it is killed.
    ShowPendingPrompt();
    StopPromptTimer();
}

void CDlgToolBarInfoTree::ShowPendingPrompt() {
    if (!m_pInfoTree || !m_hPromptItem) return;
    CRect item;
    // FALSE asks for the item's whole line, not just its text. The call fails for an item that is
    // not visible, for instance under a folder closed during the delay.
    if (!m_pInfoTree->GetItemRect(m_hPromptItem, &item, FALSE)) return;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    // The item's rectangle is in the tree's client coordinates and the cursor in screen ones. If
    // the pointer left the line during the delay, no prompt appears.
    m_pInfoTree->ScreenToClient(&cursor);
    if (!item.PtInRect(cursor)) return;
    if (m_pPrompt && m_pPrompt->m_hWnd) m_pPrompt->DestroyWindow();
    // The pointer from new is not kept here: the prompt gets the address of m_pPrompt, and the
    // next line goes by what stands there.
    new CDlgPrompt(this, m_strPromptText, &m_pPrompt);
    if (m_pPrompt) m_pPrompt->ShowPrompt(SW_SHOW);
}

void CDlgToolBarInfoTree::StopPromptTimer() {
    if (m_nPromptTimer != -1 && m_hWnd) KillTimer(kPromptTimer);
    // -1 means that no timer runs; OnInfoTip and IsPromptPending rely on it.
    m_nPromptTimer = -1;
    m_hPromptItem = HTREEITEM();
}

// --- "我的资讯" -----------------------------------------------------------------------

HTREEITEM AddToMyInfoTree(const CString& folder, const CString& text, BYTE kind, const CString& path, BOOL bSelect) {
    CNewsTreeCtrl* tree = MainFrameInfoTree();
    if (!tree) return HTREEITEM();
    // For the folder "X" the path "我的资讯-X" is made, so the root appears along with its first
    // group.
    if (!tree->FindItemByText(folder)) {
        MakeInfoTreeFolder(*tree, CString(CDlgToolBarInfoTree::kMyInfoFolder) + "-" + folder, kMyInfoRootImage,
                           kMyInfoGroupImage);
    }
    return tree->AddMyInfoItem(folder, text, kind, path, bSelect);
}

BOOL RemoveFromMyInfoTree(const CString& folder, const CString& name) {
    CNewsTreeCtrl* tree = MainFrameInfoTree();
    if (!tree) return FALSE;
    // The groups stand below "我的资讯", where AddToMyInfoTree makes them.
    const HTREEITEM parent = tree->FindItemByText(folder.IsEmpty() ? CString(CDlgToolBarInfoTree::kMyInfoFolder) : folder);
    const HTREEITEM item = parent ? FindInfoTreeChild(*tree, parent, name) : HTREEITEM();
    if (!item) return FALSE;
    // Only the item goes; a group that loses its last item stays in the tree.
    DeleteInfoTreeItem(*tree, item);
    return TRUE;
}
