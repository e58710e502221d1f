/*
 * Runs a tree window that lists either favourite shortcuts or visited addresses and sends the
 * chosen address to the active page frame. The mode field decides how a selection is read: as a
 * file path built from the tree, or as a pointer to a history record; during a refill, selections
 * are ignored. Both routes end in one synchronous message to the frame. The window's rectangle is
 * read from the profile when it opens and written back when it closes.
 */
#include "info/CKxDialogFavHis.h"

#include "formula/DragDataRecord.h"
#include "foundation/ApplicationProfile.h"
#include "info/CKxHtmlManView.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/sys/AppProfile.h"
#include "platform/sys/PathApi.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

// wParam of "Compile Drag Data" that shows the name in the information
// page with the address bar.
constexpr WPARAM kShowInInfoPage = 0x1009;
constexpr DWORD kShortcutUrlLimit = 2048;
constexpr DWORD kCurrentFolderLimit = 256;

// The fallback serves when there is no profile, and is handed to the profile as the default
// otherwise; the four together make a window 250 wide and 300 high at 400, 200.
struct PlaceKey {
    const char* name;
    int fallback;
};
// Left, top, right, bottom.
constexpr PlaceKey kPlaceKeys[] = {{"NormalLeft", 400}, {"NormalTop", 200}, {"NormalRight", 650}, {"NormalBottom", 500}};

// At most 2047 characters come back, as the buffer also holds the terminating null; a missing
// file, section or key gives an empty string.
CString ShortcutValue(const CString& path, LPCTSTR section, LPCTSTR key) {
    char value[kShortcutUrlLimit] = {};
    GetPrivateProfileString(section, key, "", value, kShortcutUrlLimit, path);
    return value;
}

}  // namespace

IMPLEMENT_DYNAMIC(CKxDialogFavHis, CZelBaseDialog)
BEGIN_MESSAGE_MAP(CKxDialogFavHis, CZelBaseDialog)
    ON_COMMAND(IDC_FAVORITES, &CKxDialogFavHis::OnFavorites)
    ON_COMMAND(IDC_HISTORY, &CKxDialogFavHis::OnHistory)
    ON_COMMAND(IDC_ORGANIZE, &CKxDialogFavHis::OnOrganize)
    ON_COMMAND(IDC_SETTINGS, &CKxDialogFavHis::OnSettings)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &CKxDialogFavHis::OnSelChanged)
    ON_WM_SIZE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CKxDialogFavHis::CKxDialogFavHis(CWnd* pOwner, CKxDialogFavHis** ppSlot) : CZelBaseDialog(IDD, pOwner) {
    if (ppSlot != nullptr) SetOwnerSlot(ppSlot);
}

CKxDialogFavHis::~CKxDialogFavHis() = default;

void CKxDialogFavHis::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, IDC_TREE, m_wndTree);
}

BOOL CKxDialogFavHis::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_wndTree.Fill(m_strFolder, TRUE);
    MoveToStoredPlace();
    char current[kCurrentFolderLimit] = {};
    GetCurrentDirectory(kCurrentFolderLimit, current);
    // The tree must be filled first, since the path is matched against its top items; without a
    // match nothing is selected here, and the result is ignored.
    m_wndTree.SetSelectedPath(current);
    return TRUE;
}

void CKxDialogFavHis::MoveToStoredPlace() {
    const plat::AppProfile* profile = GetApplicationProfile();
    int place[4];
    for (int side = 0; side < 4; ++side) {
        const PlaceKey& key = kPlaceKeys[side];
        place[side] = profile ? static_cast<int>(profile->GetProfileInt(kPlaceSection, key.name, key.fallback))
                              : key.fallback;
    }
    MoveWindow(CRect(place[0], place[1], place[2], place[3]));
}

void CKxDialogFavHis::StorePlace() {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (!profile) return;
    CRect window;
    GetWindowRect(&window);
    const int place[4] = {window.left, window.top, window.right, window.bottom};
    for (int side = 0; side < 4; ++side) profile->WriteProfileInt(kPlaceSection, kPlaceKeys[side].name, place[side]);
}

void CKxDialogFavHis::OnClose() {
    // A minimised window's rectangle is not its normal place, so the stored one stays.
    if (!IsIconic()) StorePlace();
    CZelBaseDialog::OnClose();
}

void CKxDialogFavHis::OnSize(UINT nType, int cx, int cy) {
    CZelBaseDialog::OnSize(nType, cx, cy);
    // Size messages can arrive before the data exchange has bound the tree.
    if (!m_wndTree.m_hWnd) return;
    CRect tree;
    m_wndTree.GetWindowRect(&tree);
    ScreenToClient(&tree);
    CRect client;
    GetClientRect(&client);
    // Left and top stay: with a client area of 250 by 300 and the tree at 0, 30, it becomes 249
    // wide and reaches down to 300.
    m_wndTree.MoveWindow(CRect(tree.left, tree.top, tree.left + client.Width() - 1, client.bottom));
}

void CKxDialogFavHis::OnFavorites() {
    // Clearing and filling can move the selection; this mode makes OnSelChanged ignore it, so that
    // no page opens and no item data is read in the wrong sense.
    m_nMode = kModeRefilling;
    m_wndTree.Fill(m_strFolder, TRUE);
    m_nMode = kModeFavorites;
}

void CKxDialogFavHis::OnHistory() {
    m_nMode = kModeRefilling;
    m_wndTree.LoadHistory();
    m_nMode = kModeHistory;
}

CKxHtmlManView* CKxDialogFavHis::OwnerManager() const { return dynamic_cast<CKxHtmlManView*>(m_pParentWnd); }

void CKxDialogFavHis::OnOrganize() {
    CKxHtmlManView* manager = OwnerManager();
    if (!manager) return;
    manager->OrganizeFavorites();
    if (m_nMode == kModeFavorites) OnFavorites();
}

void CKxDialogFavHis::OnSettings() {
    if (CKxHtmlManView* manager = OwnerManager()) manager->OpenControlPanel();
}

void CKxDialogFavHis::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
    if (!item) return;
    if (m_nMode == kModeFavorites) {
        OpenChosenShortcut(item);
    } else if (m_nMode == kModeHistory) {
        // The record belongs to the tree's history list and lives until the next LoadHistory or
        // the tree's destruction.
        if (const auto* record = reinterpret_cast<const UrlHistoryItem*>(m_wndTree.GetItemData(item))) {
            OpenUrlInInfoPage(record->m_strUrl);
        }
    }
}

void CKxDialogFavHis::OpenChosenShortcut(HTREEITEM hItem) {
    if (m_wndTree.GetItemData(hItem) == CKxDirTreeCtrl::kFolderItem) {
        m_wndTree.Expand(hItem, TVE_EXPAND);
        return;
    }
    const CString url = ReadShortcutUrl(m_wndTree.GetItemPath(hItem));
    if (url.IsEmpty()) {
        AfxMessageBox("不能打开！");
    } else {
        OpenUrlInInfoPage(url);
    }
}

CString CKxDialogFavHis::ReadShortcutUrl(const CString& path) {
    const CString base = ShortcutValue(path, "DEFAULT", "BASEURL");
    return base.IsEmpty() ? ShortcutValue(path, "InternetShortcut", "URL") : base;
}

void CKxDialogFavHis::OpenUrlInInfoPage(const CString& url) {
    PageFrame* page = GetActiveChildFrame();
    if (!page) return;
    DragDataRecord record;
    record.type = -1;
    record.SetName(url);
    // Sent, not posted: the record is a local, and its address is good only until this method
    // returns.
    page->GetFrameWnd()->SendMessage(g_msgCompileDragData, kShowInInfoPage, reinterpret_cast<LPARAM>(&record));
}
