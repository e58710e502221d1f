/*
 * Runs a docked bar that shows an outlook bar of pages under a hand-drawn title strip. OnCreate
 * makes the tooltip, the outlook bar and three empty trees, the outlook bar first because it is
 * the trees' parent; AddPage and the Fill methods, called separately, supply folders and content.
 * The function tree and two block branches are copied from menus by CopyMenuToTree, with command
 * ids as item data. Information items instead point into m_infoNodes, so that tree and its nodes
 * are renewed together, driven by a timer that compares the file's time with a process-wide value.
 */
#include "shell/CDlgToolBarNavigator.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/BlockFolder.h"
#include "foundation/CPublicData.h"
#include "foundation/ProfileFiles.h"
#include "foundation/TextSplit.h"
#include "formula/PublicFormulaObjects.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CToolTipCtrl.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/base/WinTypes.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/CFile.h"
#include "platform/sys/CFileStatus.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowStructs.h"
#include "shell/MenuBuilderApi.h"
#include "shell/ShellServices.h"
#include "widgets/CTlkCoolOutBarCtrl.h"

BEGIN_MESSAGE_MAP(CDlgToolBarNavigator, CDlgToolBarBase)
    ON_WM_CTLCOLOR()
    ON_WM_GETMINMAXINFO()
    ON_WM_TIMER()
    ON_MESSAGE(WM_OUTBAR_NOTIFY, &CDlgToolBarNavigator::OnOutBarNotify)
    ON_MESSAGE(WM_WINDOWPOSCHANGED, &CDlgToolBarNavigator::OnWindowPosChanged)
END_MESSAGE_MAP()

namespace {

constexpr int kNavigatorWidth = 180;
constexpr int kNavigatorHeight = 200;
constexpr int kTitleHeight = 19;
// Limit for the height OnPaint fills. It exceeds the 19 visible title rows; the outlook bar covers
// what lies below them.
constexpr int kTitleStripHeight = 128;
constexpr UINT kTitleBitmap = 30999;
constexpr COLORREF kTitleTransparent = RGB(214, 211, 206);
constexpr UINT kFavouritesTitle = 30555;
constexpr UINT kInfoFileName = 30561;
constexpr UINT kInfoSection = 30562;
// Item numbers under which ApplyTreeLook asks the settings for the trees' colours and font.
constexpr int kTreeBackgroundItem = 83;
constexpr int kTreeTextItem = 84;
constexpr int kTreeFontItem = 2009;
constexpr int kMenuTextLimit = 1024;
constexpr int kInfoTextLimit = 259;
// The markets whose sub-markets the classification branch lists, none marked.
constexpr WORD kClassifiedMarkets[] = {0x1100, 0x1200, 0x4000, 0x1140};
constexpr WORD kNoMarkedMarket = 0xFFFF;
constexpr int kFirstSystemBlockCommand = 26265;
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS;

// The modification time of the information file seen last, for the process.
std::int64_t& LastInfoFileTime() {
    // Starts at 0, so the first timer tick that finds the file with a real time fills the
    // information tree.
    static std::int64_t seen = 0;
    return seen;
}

CString NavigatorString(UINT id) {
    CString text;
    plat::StringTable::Load(id, text);
    return text;
}

// One list serves the three trees and both icon sizes of the outlook bar. The formula objects
// provide it, and image numbers such as kRootImage are indexes into it.
CImageList* SharedImages() { return GetPublicFormulaObjects().GetImageList(); }

// Appends behind the existing children, so the tree keeps the order of the calls. A failed
// insertion returns null and sets no data.
HTREEITEM AddTreeItem(CTreeCtrl* tree, const CString& text, int image, int selected, HTREEITEM parent,
                      DWORD_PTR data) {
    const HTREEITEM item = tree->InsertItem(text, image, selected, parent, TVI_LAST);
    if (item) tree->SetItemData(item, data);
    return item;
}

// The limit counts CString characters: with 259, a text of 300 keeps its first 259 and one of 259
// stays whole.
CString Shortened(const CString& text, int limit) { return text.GetLength() > limit ? text.Left(limit) : text; }

}  // namespace

CDlgToolBarNavigator::CDlgToolBarNavigator() {
    m_sizeDefault = CSize(kNavigatorWidth, kNavigatorHeight);
    m_sizePrevious = CSize(kNavigatorWidth, kNavigatorHeight);
}

// The order matters: the trees are child windows of the outlook bar and go before it. The
// information tree must also go before m_infoNodes, since its items hold raw pointers to the
// nodes; left to the members' own reverse order, the nodes would be freed first.
CDlgToolBarNavigator::~CDlgToolBarNavigator() {
    m_pInfoTree.reset();
    m_pFunctionTree.reset();
    m_pBlockTree.reset();
    m_pToolTip.reset();
    m_pOutBar.reset();
}

SIZE* CDlgToolBarNavigator::GetDefaultSize(SIZE* out) {
    *out = CSize(kNavigatorWidth, kNavigatorHeight);
    return out;
}

// Needs m_pOutBar, which becomes the parent window. The tree starts with an empty rectangle and no
// items.
std::unique_ptr<CTreeCtrl> CDlgToolBarNavigator::MakeTree(UINT nID) {
    std::unique_ptr<CTreeCtrl> tree = GetShellServices().makeNavigatorTree();
    tree->Create(kTreeStyle, CRect(), m_pOutBar.get(), nID);
    tree->SetImageList(SharedImages(), TVSIL_NORMAL);
    return tree;
}

int CDlgToolBarNavigator::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDlgToolBarBase::OnCreate(lpCreateStruct) == -1) return -1;
    m_pToolTip = std::make_unique<CToolTipCtrl>();
    m_pToolTip->Create(this);
    m_pToolTip->AddTool(this, "diz");
    m_pToolTip->Activate(TRUE);

    m_pOutBar = std::make_unique<CTlkCoolOutBarCtrl>();
    // Created without WS_VISIBLE; LayoutContent shows it once it has been given a place below the
    // title.
    m_pOutBar->Create(WS_CHILD, CRect(), this, kOutBarId, 0x1FC);
    m_pOutBar->SetOwnerWindow(AfxGetMainWnd());
    m_pOutBar->SetImageList(SharedImages(), CTlkCoolOutBarCtrl::kSmallImageList);
    m_pOutBar->SetImageList(SharedImages(), CTlkCoolOutBarCtrl::kLargeImageList);
    m_pOutBar->SetSmallIconView(TRUE);

    m_pInfoTree = MakeTree(kInfoTreeId);
    m_pFunctionTree = MakeTree(kFunctionTreeId);
    m_pBlockTree = MakeTree(kBlockTreeId);
    SetBorders(0, 0, 0, 0);
    return 0;
}

// --- Pages ------------------------------------------------------------------

CString CDlgToolBarNavigator::GetPageTitle(int nKind) {
    // The kind is the same number AddPage stores as folder data. An unknown kind gives an empty
    // title.
    switch (nKind) {
    case kFunctionPage:
        return "功能";
    case kFormulaPage:
        return "公式";
    case kBlockPage:
        return "股票";
    case kFavouritesPage:
        return NavigatorString(kFavouritesTitle);
    case kInfoPage:
        // AddPage asks for the title, so adding the information page is enough to start the watch.
        // The window must exist by then. Asking again restarts the timer under the same id and
        // does not add a second one.
        SetTimer(kInfoWatchTimer, kInfoWatchElapse);
        return NavigatorString(kInfoSection);
    default:
        return CString();
    }
}

// Without a child the page is a plain folder. A child window gets the tree colours and font before
// it is put in, and the kind goes along as folder data for FindPage.
int CDlgToolBarNavigator::AddPage(CWnd* pChild, int nKind) {
    if (!m_pOutBar) return -1;
    if (!pChild) return m_pOutBar->AddFolder(GetPageTitle(nKind), nKind);
    ApplyTreeLook(pChild);
    return m_pOutBar->AddFolderBar(GetPageTitle(nKind), pChild, nKind);
}

CWnd* CDlgToolBarNavigator::FindPage(int nKind) {
    if (!m_pOutBar) return nullptr;
    // Folders are searched in index order, so with two of the same kind the first one wins.
    for (int i = 0; i < m_pOutBar->GetFolderCount(); ++i) {
        if (m_pOutBar->GetFolderData(i) != nKind) continue;
        CWnd* child = m_pOutBar->GetFolderChild(i);
        return child ? child : m_pOutBar.get();
    }
    return nullptr;
}

// --- Trees ------------------------------------------------------------------

void CDlgToolBarNavigator::FillFunctionTree(CTreeCtrl* pTree) {
    // Nothing is cleared first, so a second call on the same tree appends the entries again. The
    // trade entry is added even when the menu cannot be loaded.
    CMenu menu;
    if (menu.LoadMenu(kFunctionMenu)) CopyMenuToTree(&menu, pTree, TVI_ROOT);
    AddTreeItem(pTree, "交易委托", kLeafImage, kLeafSelectedImage, TVI_ROOT, kTradeCommand);
}

// Walks the menu by position and calls itself for each popup, so the tree gets the nesting of the
// menu. Commands become leaves with their id as item data; popups become folders with -1, which
// keeps them apart from commands.
void CDlgToolBarNavigator::CopyMenuToTree(CMenu* pMenu, CTreeCtrl* pTree, HTREEITEM hParent) {
    const int count = static_cast<int>(pMenu->GetMenuItemCount());
    for (int position = 0; position < count; ++position) {
        const UINT id = pMenu->GetMenuItemID(position);
        // Separators report id 0 and get no item.
        if (id == 0) continue;
        CString text;
        pMenu->GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
        // GetMenuItemID answers -1 for an entry that opens a popup; any other id here is a
        // command.
        if (id != static_cast<UINT>(-1)) {
            AddTreeItem(pTree, text, kLeafImage, kLeafSelectedImage, hParent, id);
            continue;
        }
        CMenu* sub = pMenu->GetSubMenu(position);
        if (!sub) continue;
        // A popup directly under the tree root gets image 29, one further down gets 30. Under the
        // block tree's branches hParent is never TVI_ROOT, so popups there start with 30.
        const int image = hParent == TVI_ROOT ? kRootImage : kFolderImage;
        const HTREEITEM folder =
            AddTreeItem(pTree, Shortened(text, kMenuTextLimit), image, image, hParent, static_cast<DWORD_PTR>(-1));
        CopyMenuToTree(sub, pTree, folder);
    }
}

// Deletes everything and builds the three branches anew, so item handles kept from before are
// invalid afterwards. The user branch carries 241 as its data, the two system branches 0.
int CDlgToolBarNavigator::FillBlockTree() {
    if (!m_pBlockTree || !m_pBlockTree->DeleteAllItems()) return 0;
    CTreeCtrl* tree = m_pBlockTree.get();
    FillMarketClassBranch(tree, AddTreeItem(tree, "系统分类", kRootImage, kRootImage, TVI_ROOT, 0));
    FillSystemBlockBranch(tree, AddTreeItem(tree, "系统板块", kRootImage, kRootImage, TVI_ROOT, 0));
    const HTREEITEM user = AddTreeItem(tree, "自定义板块", kRootImage, kRootImage, TVI_ROOT, kUserBlocks);
    FillUserBlockBranch(tree, kUserBlocks, user);
    return 1;
}

// The menu is never shown. The builder appends the sub-markets of each listed market to it in
// turn, and the result is then copied to the branch in that order.
void CDlgToolBarNavigator::FillMarketClassBranch(CTreeCtrl* pTree, HTREEITEM hParent) {
    CMenu menu;
    menu.CreatePopupMenu();
    for (const WORD market : kClassifiedMarkets) CallSubMarketMenuBuilder(&menu, market, kNoMarkedMarket, nullptr);
    CopyMenuToTree(&menu, pTree, hParent);
}

void CDlgToolBarNavigator::FillSystemBlockBranch(CTreeCtrl* pTree, HTREEITEM hParent) {
    // Owns the popups the builder creates. They must live until CopyMenuToTree has walked them,
    // and being declared before the menu the vector is also destroyed after it.
    std::vector<std::unique_ptr<CMenu>> subMenus;
    CMenu menu;
    menu.CreatePopupMenu();
    CallBlockMenuBuilder(nullptr, &menu, kFirstSystemBlockCommand, &subMenus, kUserBlocks, FALSE, nullptr, nullptr,
                         kSystemBlockDefinitions);
    CopyMenuToTree(&menu, pTree, hParent);
    // The builder's popups go after the menu that holds them.
    menu.DestroyMenu();
}

void CDlgToolBarNavigator::FillUserBlockBranch(CTreeCtrl* pTree, int nKind, HTREEITEM hParent) {
    while (HTREEITEM child = pTree->GetChildItem(hParent)) pTree->DeleteItem(child);
    CPublicData& settings = *GetPublicData();
    // Any kind other than 242 takes this path and lists the user's blocks.
    if (nKind != kUserBlockGroups) {
        std::vector<CString> names;
        settings.FillBlockList(kUserBlocks, &names);
        for (std::size_t i = 0; i < names.size(); ++i) {
            // The command is the first one plus the position in the list: the third name gets
            // 26237 + 2 = 26239. Reordering the list therefore changes which command a block has.
            AddTreeItem(pTree, names[i], kLeafImage, kLeafSelectedImage, hParent,
                        static_cast<DWORD_PTR>(kFirstUserBlockCommand + static_cast<int>(i)));
        }
        return;
    }
    const CString file = GetAppPath(kPathBlock) + "UsrDefblock.def";
    std::vector<CString> sections;
    // With a null section the call delivers the section names, here the groups.
    settings.ReadSectionKeys(nullptr, sections, file);
    // The number runs on across the groups: a group of two keys takes 26265 and 26266, and the
    // next group starts with 26267.
    int command = kFirstGroupBlockCommand;
    for (const CString& section : sections) {
        std::vector<CString> keys;
        settings.ReadSectionKeys(section, keys, file);
        // A group without keys gets no item and uses up no command.
        if (keys.empty()) continue;
        const HTREEITEM group = AddTreeItem(pTree, section, kLeafImage, kLeafImage, hParent, 0);
        for (const CString& key : keys) {
            AddTreeItem(pTree, key, kLeafImage, kLeafSelectedImage, group, static_cast<DWORD_PTR>(command++));
        }
    }
}

// --- The information page ---------------------------------------------------

CString CDlgToolBarNavigator::GetInfoFilePath() {
    const CString section = NavigatorString(kInfoSection);
    // The file name comes from the profile. When it is empty, the default from the string table is
    // used and written back, so the next call finds it there.
    CString name = GetAppProfileString(kInfoSection, "文件名", "");
    if (name.IsEmpty()) {
        name = NavigatorString(kInfoFileName);
        WriteAppProfileStringById(kInfoSection, "文件名", name);
    }
    const CString path = GetAppPath(kPathSetting) + name;
    // The check has to come first: modeCreate empties a file that exists. The handle is closed
    // when the CFile leaves its scope.
    if (!ProfileFileExists(path)) {
        CFile created;
        created.Open(path, CFile::modeCreate | CFile::modeWrite);
    }
    return path;
}

// Builds groups, then sections, then entries. The items go before the nodes because their data
// points at them. The nodes are dropped just for the bar's own tree; filling another tree adds its
// nodes to the same vector.
void CDlgToolBarNavigator::FillInfoTree(CTreeCtrl* pTree) {
    pTree->DeleteAllItems();
    if (pTree == m_pInfoTree.get()) m_infoNodes.clear();
    CPublicData& settings = *GetPublicData();
    const CString file = GetInfoFilePath();
    std::vector<CString> sections;
    if (!settings.ReadSectionKeys(nullptr, sections, file)) return;
    // "Group" holds the group titles and is no section of entries itself.
    std::erase_if(sections, [](const CString& name) { return name.CompareNoCase("Group") == 0; });
    // Titles are read under the keys 1, 2, 3 and so on until one is missing or empty. With keys 1,
    // 2 and 4 the tree gets two groups.
    for (int n = 1;; ++n) {
        CString key;
        key.Format("%d", n);
        CString title;
        if (!settings.ReadIniString("Group", key, title, file) || title.IsEmpty()) break;
        title = Shortened(title, kInfoTextLimit);
        if (sections.empty()) continue;
        const HTREEITEM group = AddTreeItem(pTree, title, kRootImage, kRootImage, TVI_ROOT, 0);
        for (const CString& section : sections) {
            std::vector<CString> parts;
            // A section belongs to a group through its name, "title,caption": [News,Daily] appears
            // as "Daily" under "News". Names with another number of parts, or with a title that
            // differs even in case, are skipped for this group.
            if (SplitString(section, ",", parts) != 2 || parts.size() != 2 || parts[0] != title) continue;
            std::vector<CString> keys;
            settings.ReadSectionKeys(section, keys, file);
            // A section without keys gets no item, though its group item stays.
            if (keys.empty()) continue;
            const HTREEITEM item = AddTreeItem(pTree, parts[1], kFolderImage, kFolderImage, group, 0);
            FillInfoSection(pTree, item, section, file);
        }
    }
}

// Makes one leaf per key, with the key as its text and a node made from the value as its data.
void CDlgToolBarNavigator::FillInfoSection(CTreeCtrl* pTree, HTREEITEM hSection, const CString& section,
                                           const CString& file) {
    CPublicData& settings = *GetPublicData();
    std::vector<CString> keys;
    settings.ReadSectionKeys(section, keys, file);
    for (const CString& key : keys) {
        CString value;
        settings.ReadIniString(section, key, value, file);
        value = Shortened(value, kInfoTextLimit);
        std::vector<CString> parts;
        SplitString(value, ",", parts);
        // A value without a comma is kind 1 and the whole text is the target.
        std::uint8_t kind = 1;
        CString target = value;
        if (parts.size() >= 2) {
            const char first = parts[0].IsEmpty() ? '\0' : parts[0][0];
            // The digit in front of the comma is mapped: "0,abc" gives kind 1 and "1,abc" kind 2,
            // both with target "abc". Another first character is stored as its character code, an
            // empty first part as 0. Parts after the second are not used.
            kind = first == '0' ? 1 : first == '1' ? 2 : static_cast<std::uint8_t>(first);
            target = parts[1];
        }
        auto node = std::make_unique<InfoTreeNode>(target, kind, "", "");
        AddTreeItem(pTree, key, kLeafImage, kLeafSelectedImage, hSection, reinterpret_cast<DWORD_PTR>(node.get()));
        // Moving the pointer into the vector leaves the node at its address, so the item data set
        // above stays valid, also when the vector grows.
        m_infoNodes.push_back(std::move(node));
    }
}

void CDlgToolBarNavigator::OnTimer(UINT_PTR nIDEvent) {
    // A tick can come when there is no information tree; then there is nothing to compare or fill.
    if (nIDEvent != kInfoWatchTimer || !m_pInfoTree) return;
    CFileStatus status;
    // Any difference counts, so a file replaced by an older one is read again too. GetInfoFilePath
    // makes the file when it is missing.
    if (!CFile::GetStatus(GetInfoFilePath(), status) || status.m_mtime == LastInfoFileTime()) return;
    LastInfoFileTime() = status.m_mtime;
    FillInfoTree(m_pInfoTree.get());
}

// --- Look -------------------------------------------------------------------

void CDlgToolBarNavigator::ApplyTreeLook(CWnd* pWnd) {
    // Works through window messages, because the page may be a window of another subsystem and is
    // known here as a plain CWnd. A colour or font missing from the settings leaves the present
    // one in place.
    if (!pWnd || !pWnd->GetSafeHwnd()) return;
    CPublicData& settings = *GetPublicData();
    if (const ColorItem* back = settings.GetColorItem(kTreeBackgroundItem)) {
        pWnd->SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(back->GetColor()));
    }
    if (const ColorItem* text = settings.GetColorItem(kTreeTextItem)) {
        pWnd->SendMessage(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(text->GetColor()));
    }
    if (const FontItem* font = settings.GetFontItem(kTreeFontItem); font && font->GetFont()) {
        // WM_SETFONT does not hand over the font; it remains with the settings and must outlive
        // its use by the tree.
        pWnd->SendMessage(WM_SETFONT, font->GetFont()->GetSafeHandle().value, TRUE);
    }
}

LRESULT CDlgToolBarNavigator::OnSettingsChanged(WPARAM, LPARAM) {
    ApplyTreeLook(m_pInfoTree.get());
    ApplyTreeLook(m_pFunctionTree.get());
    ApplyTreeLook(m_pBlockTree.get());
    // The formula tree is not a member of this class, so it is looked up among the folders.
    if (CWnd* formulas = FindPage(kFormulaPage)) ApplyTreeLook(formulas);
    return 0;
}

BOOL CDlgToolBarNavigator::RefreshSettings() {
    OnSettingsChanged(0, 0);
    return TRUE;
}

// --- Layout, painting, input -------------------------------------------------

void CDlgToolBarNavigator::LayoutContent() {
    // Sizes can arrive while the bar is still being created, before there is an outlook bar to
    // place.
    if (!m_pOutBar || !m_pOutBar->GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // The outlook bar gets all but the top 19 rows: a client area of 180 by 200 puts it at y = 19
    // with a height of 181.
    m_pOutBar->SetWindowPos(nullptr, client.left, kTitleHeight, client.Width(), client.Height() - kTitleHeight,
                            SWP_NOZORDER);
    const CRect title(client.left, client.top, client.right, client.top + kTitleHeight);
    // The title picture and grip dots depend on the client's width, so the strip is repainted
    // after each layout.
    InvalidateRect(&title, TRUE);
    if (!m_pOutBar->IsWindowVisible()) m_pOutBar->ShowWindow(SW_SHOW);
}

void CDlgToolBarNavigator::OnSize(UINT nType, int cx, int cy) {
    CDlgToolBarBase::OnSize(nType, cx, cy);
    LayoutContent();
}

// Reports the background as erased; OnPaint fills the strip itself, which avoids flicker.
BOOL CDlgToolBarNavigator::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgToolBarNavigator::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect strip(client);
    strip.bottom = strip.top + std::min(client.Height(), kTitleStripHeight);
    dc.FillSolidRect(&strip, GetSysColor(COLOR_SCROLLBAR));
    CBitmap picture;
    BITMAP size{};
    // Attach gives the bitmap to the CBitmap, which deletes it at the end of the method. If
    // loading or measuring fails, a plain "X" is drawn in its place.
    if (picture.Attach(LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(kTitleBitmap))) &&
        picture.GetBitmap(&size)) {
        CTlkCoolOutBarCtrl::DrawTransparentBitmap(&dc, &picture, client.right - size.bmWidth, 1, kTitleTransparent);
    } else {
        dc.FillSolidRect(&strip, GetSysColor(COLOR_SCROLLBAR));
        CRect cross(client.right - 15, client.top + 2, client.right, strip.bottom);
        dc.SetTextColor(RGB(255, 255, 255));
        dc.DrawText("X", 1, &cross, DT_SINGLELINE);
    }
    const int mode = dc.SetBkMode(TRANSPARENT);
    CGdiObject* font = dc.SelectStockObject(DEFAULT_GUI_FONT);
    const COLORREF grip = GetSysColor(COLOR_BTNSHADOW);
    // Draws the grip as dots in every second column of rows 4 to 7. At a width of 180 x runs from
    // 4 to 174, which keeps a margin on both sides.
    for (int x = 4; x - 4 < client.Width() - 8; x += 2) {
        for (int y = 4; y <= 7; ++y) dc.SetPixel(x, y, grip);
    }
    dc.SelectObject(font);
    dc.SetBkMode(mode);
}

// At a width of 180 the button takes x from 159 to 172, since PtInRect leaves out the right edge.
// The click and the tooltip both use this rectangle, so they agree.
CRect CDlgToolBarNavigator::GetCloseRect() const {
    CRect client;
    GetClientRect(&client);
    return CRect(client.right - 21, 0, client.right - 7, 21);
}

void CDlgToolBarNavigator::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!GetCloseRect().PtInRect(point)) {
        CDlgToolBarBase::OnLButtonDown(nFlags, point);
        return;
    }
    if (CFrameWnd* frame = GetParentFrame()) {
        // The frame does the showing or hiding so that it also lays out its other bars, at once
        // because the last argument is FALSE. Without a frame just the window itself is switched.
        frame->ShowControlBar(this, !IsWindowVisible(), FALSE);
    } else {
        ShowWindow(IsWindowVisible() ? SW_HIDE : SW_SHOW);
    }
}

void CDlgToolBarNavigator::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) {
        // The whole bar is registered as one tool, so its text is exchanged as the mouse enters or
        // leaves the close button.
        m_pToolTip->UpdateTipText(GetCloseRect().PtInRect(point) ? "关闭" : "diz", this);
    }
    CDlgToolBarBase::OnMouseMove(nFlags, point);
}

BOOL CDlgToolBarNavigator::PreTranslateMessage(MSG* pMsg) {
    // The tooltip sees the mouse messages through this relay; without it no tip would appear.
    if (m_pToolTip && m_pToolTip->GetSafeHwnd()) m_pToolTip->RelayEvent(pMsg);
    return CDlgToolBarBase::PreTranslateMessage(pMsg);
}

// A system brush, owned by the system; the caller must not delete it.
HBRUSH CDlgToolBarNavigator::OnCtlColor(CDC*, CWnd*, UINT) { return GetSysColorBrush(COLOR_BTNFACE); }

// Answers 1 to the two rename notices and 0 to every other notice.
LRESULT CDlgToolBarNavigator::OnOutBarNotify(WPARAM wParam, LPARAM) {
    return wParam == kOutBarItemRename || wParam == kOutBarFolderRename ? 1 : 0;
}

void CDlgToolBarNavigator::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    // Set before the base class runs, which receives the same structure and can still change it.
    lpMMI->ptMinTrackSize.x = 120;
    lpMMI->ptMinTrackSize.y = 120;
    CDlgToolBarBase::OnGetMinMaxInfo(lpMMI);
}

LRESULT CDlgToolBarNavigator::OnWindowPosChanged(WPARAM wParam, LPARAM lParam) {
    // Goes straight to the default procedure, past the base class. That procedure sends WM_SIZE
    // and WM_MOVE in answer to this message, so OnSize depends on the call.
    return ::DefWindowProc(m_hWnd, WM_WINDOWPOSCHANGED, wParam, lParam);
}
