/*
 * Lays out and paints a bar in one of two modes and turns button clicks into commands or link
 * actions. In title bar mode OnSize places the outer groups, and OnPaint then fits the middle
 * group and the embedded page into what the drawn buttons leave free. In the other mode the page
 * alone is sized, after the bar's parent. A click on a link button is sent to the bar itself as a
 * message, so it ends in RunLinkAction just as a link sent by another window does. The page
 * pointer may be null in both modes, so methods test it before use.
 */
#include "shell/CMainFrmTopTitle.h"

#include <cstdlib>

#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/FixedText.h"
#include "comm/ServerKinds.h"
#include "formula/DragDataRecord.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/IniFile.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ShellApi.h"
#include "platform/win/WinMessages.h"
#include "shell/HostedWindowApi.h"
#include "shell/HtmlLinkRecord.h"
#include "shell/InfoPageWindow.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/SkinImageApi.h"

namespace {

constexpr int kTitleFaceNumber = 3;
constexpr char kTitleBackground[] = "toolbar_back.bmp";
// Link numbers arrive as text and are compared after atoi; text that is no number gives 0, which
// matches none of these.
constexpr int kStockTextLink = -104;
constexpr int kPageLink = 100;
constexpr int kDesktopLink = 101;
constexpr std::int32_t kStockTextDrag = 4114;
constexpr std::int32_t kPageLinkDrag = 4115;
// The hypertext page reaches above its bar.
constexpr int kHypertextOverhang = 4;

CWnd* ActivePageFrameWindow() {
    PageFrame* frame = GetActiveChildFrame();
    return frame != nullptr ? frame->GetFrameWnd() : nullptr;
}

// The record lives on the stack, so the message is sent, not posted: the page has to read it
// before this returns. With no active page the text is dropped.
void SendDragText(std::int32_t type, const CString& text) {
    CWnd* frame = ActivePageFrameWindow();
    if (frame == nullptr) return;
    DragDataRecord record;
    record.type = type;
    record.SetName(text);
    frame->SendMessage(g_msgCompileDragData, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(&record));
}

}  // namespace

// Works on its own copy of the address. Without a connected login both texts stay empty, so the
// placeholders are cut out rather than left in the link.
CString SubstituteLoginTexts(CString address) {
    CString user;
    CString password;
    if (const CommConnection* login = GetCommDataManager().FindConnectedChannel(GetMainServerKind())) {
        user = CString(FixedTextView(login->Record().loginUser, sizeof login->Record().loginUser));
        password = CString(FixedTextView(login->Record().loginPassword, sizeof login->Record().loginPassword));
    }
    address.Replace("%username%", user);
    address.Replace("%password%", password);
    return address;
}

IMPLEMENT_DYNCREATE(CMainFrmTopTitle, CDialogBarBase)

BEGIN_MESSAGE_MAP(CMainFrmTopTitle, CDialogBarBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_SETCURSOR()
    ON_REGISTERED_MESSAGE(g_msgHtmlClickUrl, &CMainFrmTopTitle::OnClickUrl)
END_MESSAGE_MAP()

CMainFrmTopTitle::CMainFrmTopTitle(int nMode) : m_nMode(nMode) {}

// Does nothing, which keeps the usual command update from enabling or disabling the bar's
// controls.
void CMainFrmTopTitle::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

// Returning -1 makes the window's creation fail. In title bar mode the buttons come from the
// configuration, and a page is opened only when an address is configured.
int CMainFrmTopTitle::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialogBarBase::OnCreate(lpCreateStruct) == -1) return -1;
    if (m_nMode == kTitleBarMode) {
        m_left.LoadButtonGroup("Left");
        m_middle.LoadButtonGroup("Middle");
        m_right.LoadButtonGroup("Right");
        const CString address = IniGetString("WebButton", "Url", "", GetTitleButtonFile());
        if (!address.IsEmpty()) OpenWebPage(address);
    } else if (!m_pWebPage) {
        // The address is read when the window is made, so SetAddressTemplate has to be called
        // before that to decide what the page opens with.
        OpenWebPage(m_strAddress);
        PlaceHypertextPage();
    }
    return 0;
}

bool CMainFrmTopTitle::HasContent() const {
    if (m_pWebPage) return true;
    if (!m_left.Buttons().empty() || !m_middle.Buttons().empty() || !m_right.Buttons().empty()) return true;
    return m_nMode == kTitleBarMode && plat::PathExists(GetSkinImagePath(kTitleBackground, kTitleFaceNumber).GetString());
}

// The text is kept even when there is no page to show it. A page made later by OnCreate opens with
// m_strAddress, not with this text.
void CMainFrmTopTitle::SetInfoSiteText(const CString& address) {
    m_strSiteText = address;
    if (auto* page = dynamic_cast<InfoPageWindow*>(m_pWebPage)) page->SetUrl(address);
}

// A page that is already there only gets the new address, so repeated calls never make a second
// window.
void CMainFrmTopTitle::OpenWebPage(const CString& address) {
    if (auto* page = dynamic_cast<InfoPageWindow*>(m_pWebPage)) {
        page->SetUrl(address);
        return;
    }
    // The new object is needed as two types, one to open the page and one to be kept and moved. If
    // either cast fails, the object is of no use here and is deleted.
    CWnd* made = NewWindowOfClass(ClassRole::kWebPageWindow);
    auto* page = dynamic_cast<InfoPageWindow*>(made);
    auto* dialog = dynamic_cast<CZelBaseDialog*>(made);
    // A page whose window could not be made is no page.
    if (!page || !dialog || !page->OpenPage(this, &m_pWebPage, address)) {
        delete made;
        return;
    }
    m_pWebPage = dialog;
}

void CMainFrmTopTitle::PlaceHypertextPage() {
    CWnd* parent = GetParent();
    if (!m_pWebPage || !parent) return;
    CRect rect;
    parent->GetClientRect(&rect);
    // Widens the page by one vertical scroll bar, so a bar at its right edge falls outside the
    // visible area. With a parent area of 800 by 20 and a scroll bar of 17, the page goes from (0,
    // -4) to (817, 20).
    rect.right += GetSystemMetrics(SM_CXVSCROLL);
    rect.top -= kHypertextOverhang;
    m_pWebPage->MoveWindow(&rect, TRUE);
}

void CMainFrmTopTitle::OnSize(UINT nType, int cx, int cy) {
    CDialogBarBase::OnSize(nType, cx, cy);
    if (m_nMode != kTitleBarMode) {
        PlaceHypertextPage();
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The left and right groups get half the bar each: a width of 1001 splits at 500. The middle
    // group is left to OnPaint, because its place depends on how far the left buttons reach.
    const int middle = client.left + client.Width() / 2;
    m_left.SetGroupArea(client.left, client.top, middle, client.bottom, 1);
    m_right.SetGroupArea(middle, client.top, client.right, client.bottom, 1);
    Invalidate();
}

void CMainFrmTopTitle::OnPaint() {
    // Made before the mode is tested because it marks the window as painted; without it Windows
    // would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (m_nMode != kTitleBarMode) return;
    CRect client;
    GetClientRect(&client);
    DrawSkinBitmap(&dc, client.left, client.top, client.Width(), client.Height(), kTitleBackground, kTitleFaceNumber);
    m_left.DrawGroupLeftToRight(&dc, client.left, client.top, client.right);
    // Read only after the left group has been drawn, since the middle group starts where these
    // buttons end and takes their height.
    const CRect joined = m_left.GetButtonsUnion();
    m_middle.SetGroupArea(joined.right, joined.top, client.right, joined.bottom, 1);
    const int middle = m_middle.DrawGroupLeftToRight(&dc, joined.right, joined.top, client.right);
    const int right = m_right.DrawGroupRightToLeft(&dc, client.left, client.top, client.right);
    if (!m_pWebPage) return;
    // Between the middle and the right buttons, as high as the left ones.
    const int left = joined.right + middle;
    // The draw calls return the widths used. If the left buttons end at 200, the middle ones take
    // 150 and the right ones 100 of a bar 1000 wide, the page runs from 350 to 900.
    const CRect place(left, joined.top, client.right - right, joined.bottom);
    CRect now;
    m_pWebPage->GetWindowRect(&now);
    ScreenToClient(&now);
    // Moving only on a real change keeps each paint from setting off another move and repaint of
    // the page.
    if (now != place) m_pWebPage->MoveWindow(&place, TRUE);
}

void CMainFrmTopTitle::OnMouseMove(UINT, CPoint point) {
    if (m_nMode != kTitleBarMode) return;
    m_left.TrackGroupPointer(point, this);
    m_right.TrackGroupPointer(point, this);
    m_middle.TrackGroupPointer(point, this);
}

void CMainFrmTopTitle::OnMouseLeave() {
    if (m_nMode != kTitleBarMode) return;
    m_left.ClearPointer();
    m_middle.ClearPointer();
    m_right.ClearPointer();
    if (!m_pWebPage) {
        Invalidate(FALSE);
        return;
    }
    // The page paints itself.
    CRect page;
    m_pWebPage->GetWindowRect(&page);
    ScreenToClient(&page);
    CRect client;
    GetClientRect(&client);
    // Ends the repainted strip where the page begins.
    client.right = page.left;
    InvalidateRect(&client, FALSE);
}

// The first group that reports a hit wins, asked in the order left, right, middle. A press beside
// the buttons does nothing.
void CMainFrmTopTitle::OnLButtonDown(UINT, CPoint point) {
    if (m_nMode != kTitleBarMode) return;
    TitleButton* button = m_left.HitTestGroup(point);
    if (button == nullptr) button = m_right.HitTestGroup(point);
    if (button == nullptr) button = m_middle.HitTestGroup(point);
    if (button == nullptr) return;
    // The link flag is tested first, so such a button never reaches RunButtonAction. The record is
    // local, which is fine because SendMessage returns only after OnClickUrl has used it.
    if ((button->flags & TitleButton::kLinkAction) != 0) {
        const HtmlLinkRecord record = button->LinkRecord();
        SendMessage(g_msgHtmlClickUrl, 0, reinterpret_cast<LPARAM>(&record));
        return;
    }
    // Button rectangles are in client coordinates; the action gets the lower left corner in screen
    // coordinates. The page window passed with it may be null.
    CPoint corner(button->rect.left, button->rect.bottom);
    ClientToScreen(&corner);
    button->RunButtonAction(ActivePageFrameWindow(), corner.x, corner.y);
}

// Hands the message to the window's default handling and bypasses the base class's own handler, as
// OnEraseBkgnd and OnSetCursor do.
void CMainFrmTopTitle::OnLButtonUp(UINT, CPoint) { Default(); }

BOOL CMainFrmTopTitle::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

void CMainFrmTopTitle::DrawBorders(CDC* pDC, CRect& rect) { pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_3DFACE)); }

BOOL CMainFrmTopTitle::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }

LRESULT CMainFrmTopTitle::OnClickUrl(WPARAM, LPARAM lParam) {
    if (const auto* record = reinterpret_cast<const HtmlLinkRecord*>(lParam)) RunLinkAction(*record);
    return 0;
}

void CMainFrmTopTitle::RunLinkAction(const HtmlLinkRecord& record) {
    switch (std::atoi(record.number)) {
        case kStockTextLink: {
            CString text = record.address;
            // Points become commas before the text goes to the page: "1.25" is sent as "1,25".
            text.Replace(".", ",");
            SendDragText(kStockTextDrag, text);
            break;
        }
        case kPageLink: SendDragText(kPageLinkDrag, SubstituteLoginTexts(record.address)); break;
        // Unlike the two cases above, this one needs no active page.
        case kDesktopLink: ShellOpenLink(SubstituteLoginTexts(record.address)); break;
        default: break;
    }
}
