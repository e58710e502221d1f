/*
 * Runs one browser pane and reports its events to the windows above it. A navigation is checked
 * against blocked URLs, close links and marker links before the base view gets it. Completed pages
 * and titles go to the URL history and to the manager's address field and tab. A page that fails
 * with a listed error is replaced by a local default page through a posted message. Much depends
 * on whether the parent is a CKxHtmlManView and whether a dialog lies above it, and both are
 * looked up anew at each use.
 */
#include "info/CKxIEView.h"

#include <vector>

#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/TextSplit.h"
#include "info/CDlgDownloadAttachFile.h"
#include "info/CDlgKxInfoDataBrowse.h"
#include "info/CKxHtmlManView.h"
#include "info/CutTextAtTokens.h"
#include "info/UrlHistoryApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CFileDialog.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/controls/DialogConstants.h"
#include "platform/sys/FileApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/CZelBaseDialog.h"

namespace {

// The key messages, WM_KEYDOWN to WM_UNICHAR.
constexpr UINT kFirstKeyMessage = 0x100;
constexpr UINT kLastKeyMessage = 0x109;
// The link marker words, in the order they are looked for.
constexpr const char* kMarkerWords[] = {"KXINFOATTATCH", "KXINFOQUICKUPDATE", "KXINFORESERVATION", "KXINFOKXURL"};

// The text must already be in upper case, because the search is case-sensitive and the marker
// words are upper case.
bool HasMarkerWord(const CString& upper) {
    for (const char* word : kMarkerWords) {
        if (upper.Find(word) >= 0) return true;
    }
    return false;
}

// The code and both bounds are compared as unsigned, so a negative code such as -1 counts as
// 0xFFFFFFFF, a large value, and not as one below zero.
bool IsPageError(long code) {
    const auto value = static_cast<DWORD>(code);
    return value >= static_cast<DWORD>(CKxIEView::kFirstPageError) &&
           value <= static_cast<DWORD>(CKxIEView::kLastPageError);
}

CWnd* ActivePageFrameWindow() {
    PageFrame* page = GetActiveChildFrame();
    return page ? page->GetFrameWnd() : nullptr;
}

// The keyboard's state, put back when the scope ends.
class KeyboardStateScope {
public:
    // Windows fills 256 bytes, one for each virtual key, so the array must keep that size.
    KeyboardStateScope() { ::GetKeyboardState(keys_); }
    ~KeyboardStateScope() { ::SetKeyboardState(keys_); }
    KeyboardStateScope(const KeyboardStateScope&) = delete;
    KeyboardStateScope& operator=(const KeyboardStateScope&) = delete;

private:
    BYTE keys_[256];
};

}  // namespace

IMPLEMENT_DYNCREATE(CKxIEView, CHtmlView)
REGISTER_CLASS_ROLE(CKxIEView, ClassRole::kBrowserPane);

BEGIN_MESSAGE_MAP(CKxIEView, CHtmlView)
    ON_WM_ERASEBKGND()
    ON_REGISTERED_MESSAGE(g_msgTitleChange, &CKxIEView::OnShowDefaultPage)
    ON_COMMAND_RANGE(CKxIEView::kBackCommand, CKxIEView::kRefreshCommand, &CKxIEView::OnBrowserCommand)
    ON_UPDATE_COMMAND_UI_RANGE(CKxIEView::kBackCommand, CKxIEView::kRefreshCommand,
                               &CKxIEView::OnUpdateBrowserCommand)
    ON_COMMAND_RANGE(CKxIEView::kFavoritesMenuCommand, CKxIEView::kAddFavoriteCommand, &CKxIEView::OnIgnoredCommand)
    ON_COMMAND_RANGE(CKxIEView::kIgnoredCommand, CKxIEView::kIgnoredCommand, &CKxIEView::OnIgnoredCommand)
END_MESSAGE_MAP()

CKxIEView::CKxIEView() = default;

CKxIEView::~CKxIEView() = default;

// Built on the first call and kept for the life of the process.
const CString& CKxIEView::DefaultPage() {
    static CString page;
    if (page.IsEmpty()) {
        page = GetAppPath(kPathSetting) + "default.htm";
        page.MakeUpper();
    }
    return page;
}

CKxHtmlManView* CKxIEView::GetManager() const { return dynamic_cast<CKxHtmlManView*>(GetParent()); }

// The climb starts at the manager, so a pane without one has no host dialog, even when a
// CZelBaseDialog is further up.
CZelBaseDialog* CKxIEView::GetHostDialog() const {
    for (CWnd* window = GetManager(); window; window = window->GetParent()) {
        if (auto* dialog = dynamic_cast<CZelBaseDialog*>(window)) return dialog;
    }
    return nullptr;
}

void CKxIEView::OnBeforeNavigate2(LPCTSTR lpszURL, DWORD nFlags, LPCTSTR lpszTargetFrameName,
                                  const std::string& postedData, LPCTSTR lpszHeaders, BOOL* pbCancel) {
    const CString url = lpszURL ? lpszURL : "";
    CWinApp* app = AfxGetApp();
    // The whole URL is the key name in the filter section. A value other than 0 blocks the page; a
    // missing key gives 0.
    if (app && app->GetProfileInt(kFilterSection, url, 0) != 0) {
        *pbCancel = TRUE;
        return;
    }
    CString upper = url;
    upper.MakeUpper();
    CKxHtmlManView* manager = GetManager();
    if (upper.Find("CLOSEWINDOW") >= 0) {
        if (manager) {
            *pbCancel = TRUE;
            // Posted, not sent, so this navigation event returns before the manager acts on the
            // message.
            manager->PostMessage(g_msgHtmlClickUrl, g_msgHtmlClickUrl, g_msgHtmlClickUrl);
        }
        return;
    }
    if (HasMarkerWord(upper) && RunMarkerLink(url, upper)) {
        *pbCancel = TRUE;
        return;
    }
    if (manager) {
        // A navigation with a target frame name asks the manager for this pane's tab; one without
        // a name leaves the tabs alone.
        if (lpszTargetFrameName && *lpszTargetFrameName) manager->ActivateTabOfWindow(this);
        manager->ResetPage();
    }
    CHtmlView::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, postedData, lpszHeaders, pbCancel);
}

// TRUE cancels the navigation. KXINFOKXURL is tested first and counts as taken even when no
// download starts. The other markers need a CDlgKxInfoDataBrowse above the pane and a non-zero
// answer from it; otherwise the link goes on as a normal navigation.
BOOL CKxIEView::RunMarkerLink(const CString& url, const CString& upper) {
    if (upper.Find("KXINFOKXURL") >= 0) {
        OpenIndexDownload(url);
        return TRUE;
    }
    CDlgKxInfoDataBrowse* browser = InfoBrowseDialog();
    // SendMessage waits for the dialog's answer, so the pointer into url stays valid during the
    // call.
    return browser && browser->SendMessage(g_msgHtmlClickUrl, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(url)));
}

// Unlike GetHostDialog, this climbs from the parent whatever its class.
CDlgKxInfoDataBrowse* CKxIEView::InfoBrowseDialog() const {
    for (CWnd* window = GetParent(); window; window = window->GetParent()) {
        if (auto* browser = dynamic_cast<CDlgKxInfoDataBrowse*>(window)) return browser;
    }
    return nullptr;
}

void CKxIEView::OpenIndexDownload(const CString& url) {
    CDlgDownloadAttachFile::CloseOpenDialog();
    std::vector<CString> fields;
    // The file name is the last field but one: fields a, b and c give b. With fewer than two
    // fields that index would fall below zero.
    if (SplitString(url, "&", fields) < 2) return;
    CDlgDownloadAttachFile* dialog = CDlgDownloadAttachFile::Replace(CDlgDownloadAttachFile::IDD_SPECIAL_INDEX);
    if (!dialog->Start("下载...", "文件名", fields[fields.size() - 2], std::string())) return;
    dialog->SendMessage(g_msgHtmlClickUrl, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(url)));
}

void CKxIEView::OnNavigateComplete2(LPCTSTR lpszURL) {
    // Recorded here without a title; OnTitleChange records the address together with its title.
    RecordUrlVisit(GetLocationURL(), CString());
    // A page loading in a background tab leaves the shown tab's address.
    CKxHtmlManView* manager = GetManager();
    if (manager != nullptr && manager->GetActivePane() == this) manager->SetAddressText(GetLocationURL());
    CHtmlView::OnNavigateComplete2(lpszURL);
}

void CKxIEView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    CHtmlView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    CKxHtmlManView* manager = GetManager();
    if (bActivate && pActivateView == this && manager != nullptr) manager->SetAddressText(GetLocationURL());
}

void CKxIEView::OnDocumentComplete(LPCTSTR lpszURL) {
    if (CWnd* parent = GetParent()) parent->SendMessage(kDocumentCompleteMessage, 0, 0);
    CHtmlView::OnDocumentComplete(lpszURL);
}

// Status texts are dropped and do not reach the base class.
void CKxIEView::OnStatusTextChange(LPCTSTR) {}

void CKxIEView::OnTitleChange(LPCTSTR lpszText) {
    const CString title = lpszText ? lpszText : "";
    if (CKxHtmlManView* manager = GetManager()) {
        // Only the tab gets the shortened text; m_strTitle and the history keep the full title.
        const CString tab = title.GetLength() > kTabTitleBytes ? CutTextAtTokens(title, kTabTitleBytes) + "..." : title;
        manager->SetTabTitle(tab, this);
    }
    m_strTitle = title;
    RecordUrlVisit(GetLocationURL(), title);
    CWnd* parent = GetParent();
    if (CWnd* grandparent = parent ? parent->GetParent() : nullptr) {
        grandparent->SendMessage(g_msgTitleChange, 0, reinterpret_cast<LPARAM>(&m_strTitle));
    }
}

void CKxIEView::OnCommandStateChange(long nCommand, BOOL bEnable) {
    // Both flags are kept for OnUpdateBrowserCommand, which enables the back and forward commands
    // from them.
    if (nCommand == plat::kHtmlCommandForward) m_bCanGoForward = static_cast<BYTE>(bEnable);
    if (nCommand == plat::kHtmlCommandBack) m_bCanGoBack = static_cast<BYTE>(bEnable);
}

void CKxIEView::OnNavigateError(LPCTSTR, long nStatusCode, BOOL* pbCancel) {
    if (!IsPageError(nStatusCode)) {
        *pbCancel = FALSE;
        return;
    }
    *pbCancel = TRUE;
    // The message map leads this to OnShowDefaultPage. Posting it lets the error event return
    // before the next navigation starts.
    PostMessage(g_msgTitleChange, 0, 0);
}

LRESULT CKxIEView::OnShowDefaultPage(WPARAM, LPARAM) {
    const CString& page = DefaultPage();
    // Without the file on disk nothing is loaded.
    if (GetFileAttributes(page) == INVALID_FILE_ATTRIBUTES) return 0;
    Navigate(page);
    return 1;
}

plat::HtmlControl* CKxIEView::NewWindow(const CString& url, bool& cancel) {
    CKxHtmlManView* manager = GetManager();
    if (!manager || GetHostDialog()) return CHtmlView::NewWindow(url, cancel);
    // The answer is a CWnd pointer carried in the LRESULT. Zero, or a window of another class,
    // gives a null pane and so a null control.
    auto* pane = dynamic_cast<CKxIEView*>(reinterpret_cast<CWnd*>(manager->SendMessage(kNewPaneMessage, 0, 0)));
    return pane ? pane->GetBrowser() : nullptr;
}

// In a dialog neither menu appears; without a manager the engine's own is allowed.
bool CKxIEView::ShowContextMenu(POINT) {
    if (GetHostDialog() != nullptr) return false;
    CKxHtmlManView* manager = GetManager();
    if (manager == nullptr) return true;
    // The page's menu (with the favourites) instead of the engine's, once
    // the engine is done with the press.
    manager->PostMessage(WM_COMMAND, CKxHtmlManView::kPageMenuCommand, 0);
    return false;
}

// TRUE tells Windows that the background is dealt with, so nothing is painted here.
BOOL CKxIEView::OnEraseBkgnd(CDC*) { return TRUE; }

void CKxIEView::OnBrowserCommand(UINT nID) {
    switch (nID) {
    case kBackCommand: GoBack(); break;
    case kForwardCommand: GoForward(); break;
    case kStopCommand: Stop(); break;
    // The message map limits the IDs to the range from kBackCommand to kRefreshCommand; one not
    // matched above refreshes the page.
    default: Refresh(); break;
    }
}

void CKxIEView::OnUpdateBrowserCommand(CCmdUI* pCmdUI) {
    if (pCmdUI->m_nID == kBackCommand) {
        pCmdUI->Enable(m_bCanGoBack);
    } else if (pCmdUI->m_nID == kForwardCommand) {
        pCmdUI->Enable(m_bCanGoForward);
    } else {
        pCmdUI->Enable(TRUE);
    }
}

// An empty handler still consumes its commands, so they are not routed further.
void CKxIEView::OnIgnoredCommand(UINT) {}

// The page title is the suggested name. An empty result means no file was chosen, and Print and
// SaveAs then return FALSE without calling the control.
CString CKxIEView::AskFileName(LPCTSTR extension, LPCTSTR filter) {
    CFileDialog dialog(FALSE, extension, m_strTitle.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strTitle),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

// Printing here writes a PDF file that the user names.
BOOL CKxIEView::Print() {
    if (!m_pBrowserApp) return FALSE;
    const CString file = AskFileName("pdf", "PDF 文件 (*.pdf)|*.pdf||");
    return !file.IsEmpty() && m_pBrowserApp->Print(file);
}

BOOL CKxIEView::SaveAs() {
    if (!m_pBrowserApp) return FALSE;
    const CString file = AskFileName("htm", "网页 (*.htm;*.html)|*.htm;*.html||");
    return !file.IsEmpty() && m_pBrowserApp->SaveAs(file);
}

BOOL CKxIEView::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message < kFirstKeyMessage || pMsg->message > kLastKeyMessage) return CHtmlView::PreTranslateMessage(pMsg);
    return RunKeyMessage(pMsg);
}

BOOL CKxIEView::RunKeyMessage(MSG* pMsg) {
    const WPARAM key = pMsg->wParam;
    // Escape is consumed in each key message, including WM_CHAR, where its character code is also
    // 27. For the manager only the press counts.
    if (key == VK_ESCAPE) {
        if (CZelBaseDialog* dialog = GetHostDialog()) {
            dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        } else if (CKxHtmlManView* manager = GetManager(); manager && pMsg->message == WM_KEYDOWN) {
            manager->OnEscape(1);
        }
        return TRUE;
    }
    // Only the key's press acts: its release would act a second time.
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    // Shift is not tested, so Ctrl+Shift+N opens a tab too.
    if (pMsg->message == WM_KEYDOWN && ctrl && key == 'N') {
        OpenInNewTab();
        return TRUE;
    }
    // Shift is required here; plain Ctrl+X passes on to the base class.
    if (pMsg->message == WM_KEYDOWN && ctrl && key == 'X' && ::GetKeyState(VK_SHIFT) < 0) {
        if (CKxHtmlManView* manager = GetManager()) manager->CloseCurrentPane();
        return TRUE;
    }
    // Typed characters go to the active page frame, unless a text field of the page has the focus.
    // Then, and for the remaining key messages, the base class decides.
    if (pMsg->message != WM_CHAR || (m_pBrowserApp && m_pBrowserApp->FocusInTextInput())) {
        return CHtmlView::PreTranslateMessage(pMsg);
    }
    if (CWnd* frame = ActivePageFrameWindow()) frame->SendMessage(WM_CHAR, pMsg->wParam, pMsg->lParam);
    return TRUE;
}

void CKxIEView::OpenInNewTab() {
    CWnd* frame = ActivePageFrameWindow();
    if (!frame) return;
    const CString url = GetLocationURL();
    // Ctrl is still down from Ctrl+N here. The saved state is put back when the function ends,
    // after the new pane has been made and sent to the URL.
    KeyboardStateScope keys;
    auto* pane = dynamic_cast<CKxIEView*>(reinterpret_cast<CWnd*>(frame->SendMessage(kNewPaneMessage, 1, 0)));
    if (pane) pane->Navigate(url);
}
