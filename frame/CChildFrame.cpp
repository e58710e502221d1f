/*
 * Hosts one page in the MDI client. Creating the client looks up the row of the view class, takes
 * the frame type and menu ids from it, and then builds a search splitter, a quote view with its
 * right-hand bar, or the base frame's plain view. Activation maximises the frame, files its page
 * entry and puts the focus back on a view; coming to the front also brings the caption and the
 * main menu in line. Those caption and menu updates are skipped while the program closes.
 */
#include "frame/CChildFrame.h"

#include <memory>

#include "foundation/ClassRoleApi.h"
#include "frame/FrameServices.h"
#include "frame/SplitterPanesApi.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CSplitterWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/core/CArchive.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CMainFrame.h"
#include "shell/COrielApp.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/MainFrameCaptionApi.h"
#include "shell/PageFrameApi.h"
#include "shell/PageKindApi.h"
#include "shell/PageTypeApi.h"
#include "widgets/CXPMenu.h"

IMPLEMENT_DYNCREATE(CChildFrame, CKxChildFrame)
REGISTER_CLASS_ROLE(CChildFrame, ClassRole::kPageFrame);

namespace {

// Screens up to 800 pixels wide count as 800 x 600, others as 1024 x 768.
constexpr int kSmallScreenWidth = 800;
constexpr int kSmallScreenHeight = 600;
constexpr int kLargeScreenWidth = 1024;
constexpr int kLargeScreenHeight = 768;

// The view class of the split pages' analysis units, or one derived
// from it.
bool IsAnalysisUnitClass(const CRuntimeClass* viewClass) {
    // A null view class, or a role for which no class comes back, answers false, so OnCreateClient
    // can pass on whatever its context holds.
    const CRuntimeClass* unit = ClassOfRole(ClassRole::kSplitView);
    return viewClass && unit && viewClass->IsDerivedFrom(unit);
}

// A stored normal rectangle off the screen comes back to its top left.
void KeepOnScreen(RECT& normal) {
    const bool small = GetSystemMetrics(SM_CXSCREEN) <= kSmallScreenWidth;
    const int width = small ? kSmallScreenWidth : kLargeScreenWidth;
    const int height = small ? kSmallScreenHeight : kLargeScreenHeight;
    // Only the left and top edges are tested. On a 1024 pixel wide screen a stored left of 1500
    // becomes 0 and the right edge 984; a stored top of -20 becomes 0 and the bottom 638.
    if (normal.left < 0 || normal.left > width) {
        normal.left = 0;
        normal.right = width - 40;
    }
    // The two axes are mended apart: a bad top leaves a good left and right as they were stored.
    if (normal.top < 0 || normal.top > height) {
        normal.top = 0;
        normal.bottom = height - 130;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CChildFrame, CKxChildFrame)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MDIACTIVATE()
    ON_WM_INITMENUPOPUP()
    ON_WM_MEASUREITEM()
    ON_WM_DRAWITEM()
    ON_WM_MENUCHAR()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(kPageNameMessage, &CChildFrame::OnPageName)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() { SetLastPageFrame(this); }

CChildFrame::~CChildFrame() { SetLastPageFrame(nullptr); }

// The page keeps its caption and sizing frame: they lie outside the MDI
// client while it is maximised, and a page restored or minimised needs
// them to be moved, sized and brought back.
BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CKxChildFrame::PreCreateWindow(cs)) return FALSE;
    // Added after the base call, so that the bit joins whatever style the base has settled on.
    cs.style |= WS_MAXIMIZE;
    return TRUE;
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CKxChildFrame::OnCreate(lpCreateStruct) == -1) return -1;
    CXPMenu::SetXPLook(this, TRUE);
    // A null icon handle takes the window's own icon away, for the small and the big size alike.
    SendMessage(WM_SETICON, ICON_SMALL, 0);
    SendMessage(WM_SETICON, ICON_BIG, 0);
    return 0;
}

BOOL CChildFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    // Kept before a view is made, because GetActiveDocument, and through it OnUpdateFrameMenu,
    // answers from this member and not from the active view.
    if (pContext) m_pPageDocument = pContext->m_pCurrentDoc;
    // Without a matching row the page type and the two menu ids keep the values they had.
    const PageKind* kind = FindPageKindOfView(pContext ? pContext->m_pNewViewClass : nullptr);
    if (kind) {
        m_nPageType = kind->frameType;
        m_nMenuBarId = kind->menuBar;
        m_nPopupMenuId = kind->popupMenu;
    }
    if (IsAnalysisUnitClass(pContext ? pContext->m_pNewViewClass : nullptr)) GetFrameServices().buildContentMenu();
    // A page opened without a registry entry is the system page of its
    // type, and is saved as one.
    if (m_entry.name.IsEmpty()) {
        // Has to follow the assignment of m_nPageType above, from which the name is made.
        // ActivateFrame files the page under this name, and Serialize later tests the entry's page
        // type.
        m_entry.name = PageTypeNameFromId(m_nPageType);
        if (kind) m_entry.pageType = kind->frameType;
    }
    // Asked before the page type, so a kind with search panes gets its splitter whatever frame
    // type its row names.
    if (kind && kind->searchPanes) return CreateSearchPanes(pContext);
    if (m_nPageType != kPageTypeQuote) return CKxChildFrame::OnCreateClient(lpcs, pContext);
    // Made here and not by the base, which would record the view in m_pClientView; the bar created
    // next is linked with m_pMainView.
    m_pMainView = dynamic_cast<CView*>(CreateView(pContext, AFX_IDW_PANE_FIRST));
    // A chart page's right-hand pane lives in its bar, linked with the view.
    CreateFrameDialogBar(GetBarTable(), this, kRightBarId, m_pMainView);
    return TRUE;
}

BOOL CChildFrame::CreateSearchPanes(CCreateContext* pContext) {
    // Held by a local pointer until the panes stand: when CreateSplitterPanes fails the splitter
    // is freed here and both members stay untouched.
    auto splitter = std::make_unique<CSplitterWnd>();
    const SIZE initial{100, 100};
    if (!CreateSplitterPanes(*splitter, this, 2, 1, AFX_IDW_PANE_FIRST,
                             {{0, 0, ClassOfRole(ClassRole::kSearchIndexView), initial},
                              {1, 0, ClassOfRole(ClassRole::kSearchContentView), initial}},
                             pContext)) {
        return FALSE;
    }
    splitter->SetActivePane(0, 0);
    m_searchSplitter = std::move(splitter);
    // The base class works on this plain pointer when it lays out panes; m_searchSplitter remains
    // the owner.
    m_pSplitter = m_searchSplitter.get();
    return TRUE;
}

CDocument* CChildFrame::GetActiveDocument() { return m_pPageDocument; }

void CChildFrame::ActivateFrame(int) {
    CKxChildFrame::ActivateFrame(SW_SHOWMAXIMIZED);
    // Files the frame among the open pages under m_entry.name, which OnCreateClient has filled in
    // when it was empty.
    ApplyPageEntry(TRUE);
    // A new page was activated before its views were loaded, and loading
    // forgot the focus view: the page is shown with one.
    if (GetFocusView() == nullptr) RestoreFocusView();
}

void CChildFrame::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) {
    // Losing the front does nothing here, and the base handler is not called for it either.
    if (!bActivate) return;
    CKxChildFrame::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    // The caption follows the page that comes to the front.
    if (!IsProgramClosing()) UpdateMainFrameTitle("", FALSE);
    RestoreFocusView();
    if (!IsProgramClosing()) ApplyPageMenus();
}

void CChildFrame::ApplyPageMenus() {
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // The closing test is repeated here because OnFirstFrameCreated calls without one.
    if (main && !IsProgramClosing()) main->RebuildMainMenu();
}

void CChildFrame::OnFirstFrameCreated() {
    CKxChildFrame::OnFirstFrameCreated();
    ApplyPageMenus();
}

void CChildFrame::OnDestroy() {
    if (!IsProgramClosing()) {
        auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
        auto* other = main ? dynamic_cast<CChildFrame*>(main->MDIGetActive()) : nullptr;
        // The page in front now puts its own menu back in place of one left by the page that goes.
        // When this frame is still the active one there is no other page to ask.
        if (other && other != this) other->ApplyPageMenus();
    }
    CKxChildFrame::OnDestroy();
}

void CChildFrame::OnUpdateFrameMenu(BOOL bActivate, CWnd*, HMENU hMenuAlt) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame) return;
    HMENU menu = hMenuAlt;
    // A menu handed in wins; the document's default menu is the fallback, and for an activation
    // only.
    if (bActivate && !menu) {
        CDocument* document = GetActiveDocument();
        menu = document ? document->GetDefaultMenu() : HMENU();
    }
    // Deactivation, or a page without a menu, keeps the present menu bar and just has the MDI
    // client refresh its window list.
    if (bActivate && menu) {
        ::SendMessage(frame->m_hWndMDIClient, WM_MDISETMENU, menu.value, frame->GetWindowMenuPopup(menu).value);
    } else {
        ::SendMessage(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
}

void CChildFrame::OnUpdateFrameTitle(BOOL bAddToTitle) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame) return;
    frame->OnUpdateFrameTitle(bAddToTitle);
    // The main window is published when the title change is to include the document and the
    // frame's style allows that.
    if (!(GetStyle() & FWS_ADDTOTITLE) || !bAddToTitle) return;
    if (auto* app = dynamic_cast<COrielApp*>(AfxGetApp())) app->PublishMainWindow();
}

void CChildFrame::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        StorePlacement(ar);
        return;
    }
    WINDOWPLACEMENT placement;
    // Read for a quote page too, although it is not applied there, so that the archive stands
    // behind the record for whatever is read next.
    LoadPlacement(ar, placement);
    KeepOnScreen(placement.rcNormalPosition);
    if (m_entry.pageType != kPageTypeQuote) ::SetWindowPlacement(m_hWnd, &placement);
}

void CChildFrame::ToggleFillClient() {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame) return;
    if (m_bFillClient) {
        MoveWindow(m_rcSaved);
        m_bFillClient = 0;
        return;
    }
    // GetWindowRect answers in screen coordinates while MoveWindow wants those of the MDI client,
    // hence the mapping of both corners. With the client's origin at (0, 80) on the screen, a
    // corner at (10, 100) is saved as (10, 20).
    GetWindowRect(&m_rcSaved);
    ::MapWindowPoints(HWND(), frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&m_rcSaved), 2);
    CRect area;
    ::GetClientRect(frame->m_hWndMDIClient, &area);
    MoveWindow(area);
    m_bFillClient = 1;
}

void CChildFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
    CKxChildFrame::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    CXPMenu::OnInitMenuPopup(this, pPopupMenu, CXPMenu::HasXPLook(this), FALSE);
}

void CChildFrame::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    CXPMenu::MeasureItem(lpMeasureItemStruct);
}

void CChildFrame::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (!CXPMenu::DrawItem(lpDrawItemStruct, this)) CKxChildFrame::OnDrawItem(nIDCtl, lpDrawItemStruct);
}

LRESULT CChildFrame::OnMenuChar(UINT nChar, UINT nFlags, CMenu* pMenu) {
    // Windows can't match a typed letter against owner-drawn items, so the menu class looks for
    // the item itself.
    if (CXPMenu::IsOwnerDrawMenu(pMenu)) return CXPMenu::OnMenuChar(pMenu, nChar, nFlags);
    return CKxChildFrame::OnMenuChar(nChar, nFlags, pMenu);
}

// TRUE tells Windows the background is done, so it isn't filled before the views paint over it.
BOOL CChildFrame::OnEraseBkgnd(CDC*) { return TRUE; }

// The address points into the frame's own string: it holds until the name changes or the frame
// goes, and a receiver must copy what it wants to keep.
LRESULT CChildFrame::OnPageName(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_entry.name.GetString()); }
