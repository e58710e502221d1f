/*
 * Runs one web page inside a child dialog and carries out the links clicked in it. OpenPage stores
 * the address before it creates the window, because OnInitDialog builds the view during creation
 * and the view takes its start address from m_strUrl. The view reports back through one registered
 * message, which OnClickUrl reads either as the first complete document or as a link. The first
 * case sets m_bLoaded, which switches the dialog from its loading picture to the view; the second
 * splits the link into fields and passes them to RunLink.
 */
#include "info/CHtmlInfoDlg.h"

#include <cstdlib>
#include <string>

#include "comm/CommDataManager.h"
#include "comm/ServerKinds.h"
#include "formula/DragDataRecord.h"
#include "foundation/AppPath.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/HexText.h"
#include "foundation/TextSplit.h"
#include "info/CKxHtmlView.h"
#include "info/HtmlUrlApi.h"
#include "info/SpecialInfoApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CExtMenuControlBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CKxControlApp.h"
#include "shell/CMainFrame.h"
#include "shell/CMainFrmTopTitle.h"
#include "shell/CSuperTitle.h"
#include "shell/MainFrameApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "widgets/SkinImageApi.h"

namespace {

constexpr int kInfoFace = 1;
constexpr WPARAM kLinkKindDrag = 0x1009;
constexpr UINT kMainMenuTrackFlags = 0x801;
constexpr char kLoadingPicture[] = "快捷菜单下半部背景.bmp";
constexpr char kLoadingText[] = "数据装载中...";
// The last keyboard message the dialog hands on.
constexpr UINT kLastForwardedKey = 0x109;

bool IsMainServerConnected() { return GetCommDataManager().FindConnectedChannel(GetMainServerKind()) != nullptr; }

// The active page frame and its active page view, or null for either.
CWnd* ActivePageView(PageFrame*& page) {
    // page is set even when the view is missing, so callers test the returned view; a view that is
    // not null means page is not null either.
    page = GetActiveChildFrame();
    return page ? page->GetActivePageView() : nullptr;
}

void ActivateCurrentPage() {
    PageFrame* page = nullptr;
    CWnd* view = ActivePageView(page);
    if (!view) return;
    page->GetFrameWnd()->SetActiveWindow();
    page->SetFocusView(view);
}

// A link of a link kind goes to the active page frame, which opens the
// address by the kind.
void SendLinkKind(int kind, CString address) {
    PageFrame* page = GetActiveChildFrame();
    if (!page) return;
    // Link text carries "||" where the address needs "//", so "a||b" is sent as "a//b".
    address.Replace("||", "//");
    DragDataRecord record;
    record.SetName(address);
    record.type = kind;
    // The record lives on this stack frame; a sent message is finished before the call returns,
    // whereas a posted one would leave the frame with a dangling pointer.
    page->GetFrameWnd()->SendMessage(g_msgCompileDragData, kLinkKindDrag, reinterpret_cast<LPARAM>(&record));
}

// The link's fields; a link of two fields is decoded from hexadecimal
// and split again.
std::vector<CString> SplitLinkFields(const CString& link) {
    std::vector<CString> fields;
    // With "x&" followed by the hexadecimal form of "t&page&a", the joined text "x&t&page&a" is
    // split again, so the target is in field 1 and the action in field 2 as in a plain link.
    if (SplitString(link, "&", fields) == 2) {
        SplitString(fields[0] + "&" + CString(DecodeHexText(std::string_view(fields[1], fields[1].GetLength()))),
                    "&", fields);
    }
    return fields;
}

}  // namespace

IMPLEMENT_DYNCREATE(CHtmlInfoDlg, CZelBaseDialog)
REGISTER_CLASS_ROLE(CHtmlInfoDlg, ClassRole::kWebPageWindow);

BEGIN_MESSAGE_MAP(CHtmlInfoDlg, CZelBaseDialog)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(g_msgHtmlClickUrl, &CHtmlInfoDlg::OnClickUrl)
END_MESSAGE_MAP()

CHtmlInfoDlg::CHtmlInfoDlg() : CZelBaseDialog(IDD, nullptr) {}

CHtmlInfoDlg::CHtmlInfoDlg(CWnd* pParent, CZelBaseDialog** ppOwnerSlot, const CString& address)
    : CZelBaseDialog(IDD, pParent) {
    // Inside a constructor the virtual call resolves to this class's OpenPage, even when a derived
    // object is being built.
    OpenPage(pParent, ppOwnerSlot, address);
}

BOOL CHtmlInfoDlg::OpenPage(CWnd* pParent, CZelBaseDialog** ppOwnerSlot, const CString& address) {
    // A null slot is accepted and leaves the owner slot as it is.
    if (ppOwnerSlot) SetOwnerSlot(ppOwnerSlot);
    StoreUrl(address);
    if (!Create(IDD, pParent)) return FALSE;
    AnimateShowWindow(SW_SHOW);
    return TRUE;
}

// An empty address clears the stored one. A web address gets its login texts here whether or not
// the server is connected. Anything else is appended to the face folder as it stands, with no
// separator added between the two.
void CHtmlInfoDlg::StoreUrl(const CString& address) {
    if (address.IsEmpty()) {
        m_strUrl.Empty();
    } else if (IsWebAddress(address)) {
        m_strUrl = SubstituteLoginTexts(address);
    } else {
        m_strUrl = GetFaceFolder(kInfoFace) + address;
    }
}

void CHtmlInfoDlg::SetUrl(const CString& address) {
    // Connected, the login texts go in before StoreUrl tests for a web address, so local file
    // names get them too.
    StoreUrl(IsMainServerConnected() ? SubstituteLoginTexts(address) : address);
    // Without a view the address is only stored, and CreateHtmlView hands it over later; an empty
    // address leaves the present page showing.
    if (!m_pView || m_strUrl.IsEmpty()) return;
    // The view hands every address but its own to the dialog as a link.
    m_pView->m_strStartUrl = m_strUrl;
    m_pView->Navigate(m_strUrl);
}

BOOL CHtmlInfoDlg::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    CreateHtmlView();
    return TRUE;
}

CKxHtmlView* CHtmlInfoDlg::CreateHtmlView() {
    if (m_pView) return m_pView;
    auto* view = new CKxHtmlView;
    // No size until the first document is complete; a view whose window
    // could not be made has deleted itself.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), this, kViewId)) return nullptr;
    // The member is set only once the window exists, and the notify window and start address are
    // set before OnInitialUpdate, so whatever the view reports from there on finds the dialog
    // ready.
    m_pView = view;
    view->m_pNotifyWnd = this;
    view->m_bForwardFnKeys = 1;
    view->m_strStartUrl = m_strUrl;
    view->OnInitialUpdate();
    return view;
}

// Needs a view; both callers test m_pView first.
void CHtmlInfoDlg::FitViewToClient() {
    CRect client;
    GetClientRect(&client);
    m_pView->MoveWindow(&client, TRUE);
}

void CHtmlInfoDlg::OnSize(UINT nType, int cx, int cy) {
    CZelBaseDialog::OnSize(nType, cx, cy);
    if (m_bLoaded && m_pView) FitViewToClient();
}

// Nothing is erased here: OnPaint covers the whole client area until the page is loaded, and the
// view covers it afterwards.
BOOL CHtmlInfoDlg::OnEraseBkgnd(CDC*) { return FALSE; }

void CHtmlInfoDlg::OnPaint() {
    // The paint DC is made even when there is nothing to draw, as it validates the update region;
    // without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (m_bLoaded) return;
    CRect client;
    GetClientRect(&client);
    DrawSkinBitmap(&dc, client.left, client.top, client.Width(), client.Height(), kLoadingPicture, kInfoFace);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 0, 0));
    dc.DrawText(kLoadingText, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CHtmlInfoDlg::OnDestroy() {
    if (m_pView) m_pView->DestroyWindow();
    // Cleared so that handlers which still run during destruction see that there is no view.
    m_pView = nullptr;
    CZelBaseDialog::OnDestroy();
}

bool CHtmlInfoDlg::IsKeyForwardedByView(const MSG* pMsg) const {
    // Only the key press counts. F5 pressed in the view is left to the view, but the release of F5
    // is still sent by PreTranslateMessage.
    const bool functionKey = pMsg->message == WM_KEYDOWN && pMsg->wParam >= VK_F1 && pMsg->wParam <= VK_F12;
    return functionKey && m_pView && m_pView->m_bForwardFnKeys &&
           (pMsg->hwnd == m_pView->m_hWnd || ::IsChild(m_pView->m_hWnd, pMsg->hwnd));
}

BOOL CHtmlInfoDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= kLastForwardedKey) {
        PageFrame* page = nullptr;
        if (CWnd* view = ActivePageView(page)) {
            if (!IsKeyForwardedByView(pMsg)) {
                view->SetActiveWindow();
                view->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
            }
            // FALSE lets the key also reach the window it was meant for. The base class is
            // skipped, so while a page view is active the dialog's own handling of keys such as
            // Tab and Escape does not run.
            return FALSE;
        }
    }
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}

LRESULT CHtmlInfoDlg::OnClickUrl(WPARAM wParam, LPARAM lParam) {
    // Both parameters equal to the message number mean that the document is complete. This must be
    // tested before lParam is used, since here it is a number and not a pointer to text.
    if (wParam == g_msgHtmlClickUrl && static_cast<UINT>(lParam) == g_msgHtmlClickUrl) {
        if (m_pView) {
            m_bLoaded = TRUE;
            FitViewToClient();
        }
        return 1;
    }
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!main) return 1;
    // The click has moved activation to this dialog; the page gets it back before the link acts on
    // the active page frame.
    ActivateCurrentPage();
    if (!lParam) return 1;
    const std::vector<CString> fields = SplitLinkFields(reinterpret_cast<LPCTSTR>(lParam));
    // Too short for a link of the terminal: the page follows it.
    if (fields.size() < 3) return 0;
    RunLink(*main, fields);
    return 1;
}

// Needs at least three fields, which OnClickUrl ensures. The action is tested before the target:
// "x&工具条&page&a" opens the user page "a" and runs no main-frame command.
void CHtmlInfoDlg::RunLink(CMainFrame& main, const std::vector<CString>& fields) {
    const CString& target = fields[1];
    const CString& action = fields[2];
    const CString argument = fields.size() > 3 ? fields[3] : CString();
    if (action.CompareNoCase("page") == 0) {
        ShowUserMenuPage(argument);
    } else if (const int kind = ParseLinkKind(action); kind > 0) {
        SendLinkKind(kind, argument);
    } else if (target.CompareNoCase("左边资讯树") == 0) {
        // Nothing in the left tree is chosen by these links.
    } else if (target.CompareNoCase("工具条") == 0) {
        // "-102" minimizes the main frame; text that is not a number becomes 0 and is sent on as
        // command 0.
        RunMainFrameCommand(main, std::atoi(action));
    } else {
        // A missing information id counts as 0, and so does the optional fifth field, which is
        // passed on as a further number.
        OpenSpecialInfo(action, std::atoi(argument), fields.size() > 4 ? std::atoi(fields[4]) : 0);
    }
}

// Does nothing when no main-menu page is found or its active view is not an HTML view.
void CHtmlInfoDlg::ShowUserMenuPage(const CString& name) {
    const CString path = GetAppPath(kPathSelfMenu) + name;
    PageFrame* page = FindOpenPageView(kPageTypeMainMenu, TRUE);
    CFrameWnd* frame = page ? page->GetFrameWnd() : nullptr;
    if (auto* view = frame ? dynamic_cast<CKxHtmlView*>(frame->GetActiveView()) : nullptr) view->Navigate(path);
}

void CHtmlInfoDlg::RunMainFrameCommand(CMainFrame& main, int command) {
    switch (command) {
        case kPopupMainMenu: PopUpMainMenu(main); break;
        case kMinimize: main.ShowWindow(SW_MINIMIZE); break;
        case kToggleMaximize: main.ShowWindow(main.IsZoomed() ? SW_RESTORE : SW_MAXIMIZE); break;
        // Posted: closing ends this dialog, whose link is still running.
        case kCloseMain: main.PostMessage(WM_CLOSE, 0, 0); break;
        case kNoCommand: break;
        default:
            main.SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
            // The command may have changed the active page, so the page is looked up anew after it
            // has run.
            ActivateCurrentPage();
            break;
    }
}

void CHtmlInfoDlg::PopUpMainMenu(CMainFrame& main) {
    PageFrame* page = GetActiveChildFrame();
    CMenu* menu = main.GetMenuBar().GetMenu();
    if (!page || !menu) return;
    CFrameWnd* frame = page->GetFrameWnd();
    // Item states are refreshed against the page frame, the same window that receives the chosen
    // command.
    UpdateMenuCommandUI(menu, frame, TRUE);
    POINT point{};
    ::GetCursorPos(&point);
    // The chosen command goes to the page frame that owns the menu.
    if (const UINT chosen = TrackFramePopupMenu(frame->m_hWnd, menu->m_hMenu, point.x, point.y, kMainMenuTrackFlags)) {
        frame->SendMessage(WM_COMMAND, chosen, 0);
    }
}
