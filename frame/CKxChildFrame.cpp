/*
 * Gives the page frames their common behaviour: filing the page among the open ones, tracking the
 * active and the focused view, routing commands and handing server answers to the windows that
 * show them. Commands try the MFC chain first and the frame's command groups after it; registered
 * messages enter through the message map and often go straight on to a helper member. The view
 * lists and the focus view are window handles, tested before use because a view can go while the
 * frame lives. The first frame created also runs the program's start-up.
 */
#include "frame/CKxChildFrame.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "comm/CommConnection.h"
#include "comm/CommDataManager.h"
#include "comm/MarketType.h"
#include "comm/OfflineRequestTarget.h"
#include "disk/offline/OfflineProviderTarget.h"
#include "formula/CZelMainLink.h"
#include "formula/CalcJobContext.h"
#include "formula/DragDataRecord.h"
#include "formula/FormulaDataWindow.h"
#include "formula/ViewParamBlock.h"
#include "foundation/CPublicData.h"
#include "foundation/PageWord.h"
#include "foundation/ViewFlagBits.h"
#include "frame/ChannelConnectApi.h"
#include "frame/CommRequestApi.h"
#include "frame/CompileDataState.h"
#include "frame/DownloadKxApi.h"
#include "frame/FrameColors.h"
#include "frame/FrameServices.h"
#include "frame/InitialRequestApi.h"
#include "frame/NavigatorBarApi.h"
#include "frame/OpenPages.h"
#include "frame/PageViewCommands.h"
#include "frame/ProgramInitApi.h"
#include "frame/PushReceivers.h"
#include "frame/ReceivedAnswerApi.h"
#include "frame/ServerNoticeHandler.h"
#include "frame/StockAnswerApi.h"
#include "frame/SystemCommandDispatcher.h"
#include "frame/SystemCommandIds.h"
#include "frame/ReportInfoCodeSet.h"
#include "frame/SystemCommandUpdater.h"
#include "frame/TransferProgress.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CSplitterWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/CRect.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CBizContnrLib.h"
#include "shell/CDlgToolBarBase.h"
#include "shell/CDlgToolBarNavigator.h"
#include "shell/CDlgToolBarRight.h"
#include "shell/CKxControlApp.h"
#include "shell/CMainFrame.h"
#include "shell/CDlgToolBarStatus.h"
#include "shell/CPageRegistry.h"
#include "shell/CStatusBarWnd.h"
#include "shell/FrameBarTable.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/InfoTreeBar.h"
#include "shell/PageContentView.h"
#include "shell/PageKindApi.h"
#include "shell/PageTypeApi.h"
#include "shell/PaneKeyGrid.h"
#include "widgets/CDlgProgress.h"
#include "widgets/COpenPromptThread.h"

IMPLEMENT_DYNCREATE(CKxChildFrame, CMDIChildWnd)

namespace {

// The alarm list's question whether it waits for data ("Compile Data").
constexpr WPARAM kAlarmWaitsForData = 5;
// The index pages of the page views.
constexpr UINT kFirstIndexPageCommand = 28464;
constexpr UINT kLastIndexPageCommand = 28489;
// The finance graphics commands; only the first opens anything.
constexpr UINT kFinanceGraphicsCommand = 30648;
constexpr UINT kLastFinanceGraphicsCommand = 30654;
constexpr WORD kStockMarketClass = 0x1000;
constexpr UINT kFirstPrintCommand = 57606;
// The block page of a whole market, which the report shows.
constexpr std::uint32_t kMarketBlockFlags = 0x8100;
constexpr UINT kLastPrintCommand = 57609;
// Commands the frame runs for another window's stock.
// A command's stock when no window names one: the first the markets know.
constexpr const char* kDefaultIndexCodes[] = {"000001", "0001", "1A0001"};

// Set once a frame has run the start-up, and shared by all frames. RearmFirstFrame clears it, and
// the next frame created then runs the start-up again.
bool g_firstFrameCreated = false;

bool IsLiveView(const CWnd* window) {
    // The window behind the object may be gone, but the object itself must still exist, since its
    // handle is read from it.
    return window && ::IsWindow(window->m_hWnd) && window->IsKindOf(RUNTIME_CLASS(CView));
}

// A grid pane of a split page (a ranking block) that takes the focus as
// a view does, without being the frame's active view.
bool IsLivePaneGrid(const CWnd* window) {
    return window && ::IsWindow(window->m_hWnd) && dynamic_cast<const PaneKeyGrid*>(window) != nullptr;
}

// What information requests of other windows are sent with; the send
// road reads none of these bits.
constexpr UINT kInfoRequestFlags = 4;

void SendCommData(CWnd* window, WPARAM wParam, CommEvent& event) {
    // The send returns after the window has dealt with the event, so the event need live no longer
    // than this call; a receiver must not keep its address.
    window->SendMessage(g_msgCommData, wParam, reinterpret_cast<LPARAM>(&event));
}

}  // namespace

BEGIN_MESSAGE_MAP(CKxChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CKxChildFrame::OnCompileDragData)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CKxChildFrame::OnCompileData)
    ON_REGISTERED_MESSAGE(g_msgWindowDataExchange, &CKxChildFrame::OnWindowDataExchange)
    ON_REGISTERED_MESSAGE(g_msgDownloadData, &CKxChildFrame::OnDownloadDataMessage)
    ON_REGISTERED_MESSAGE(g_msgAllMsgData, &CKxChildFrame::OnAllMsgData)
    ON_REGISTERED_MESSAGE(g_msgGetZelMain, &CKxChildFrame::OnStartup)
    ON_REGISTERED_MESSAGE(g_msgDownloadKx, &CKxChildFrame::OnDownloadMessage)
    ON_REGISTERED_MESSAGE(g_msgCommData, &CKxChildFrame::OnCommData)
    ON_REGISTERED_MESSAGE(g_msgZiXunDataRequest, &CKxChildFrame::OnZiXunDataRequest)
    ON_REGISTERED_MESSAGE(g_msgInfoModuleOperate, &CKxChildFrame::OnInfoModuleOperate)
    ON_REGISTERED_MESSAGE(g_msgCompileUpdateData, &CKxChildFrame::OnCompileUpdateData)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstPrintCommand, kLastPrintCommand, &CKxChildFrame::OnUpdatePrint)
    ON_REGISTERED_MESSAGE(g_msgInitData, &CKxChildFrame::OnInitData)
    ON_COMMAND_RANGE(SystemCommandDispatcher::kFirstCommand, SystemCommandDispatcher::kLastCommand,
                     &CKxChildFrame::OnSystemCommand)
    ON_UPDATE_COMMAND_UI_RANGE(SystemCommandDispatcher::kFirstCommand, SystemCommandDispatcher::kLastCommand,
                               &CKxChildFrame::OnUpdateSystemCommand)
    // The special page's command lies outside the system commands' range.
    ON_COMMAND_RANGE(syscmd::kSpecialPage, syscmd::kSpecialPage, &CKxChildFrame::OnSystemCommand)
    ON_UPDATE_COMMAND_UI_RANGE(syscmd::kSpecialPage, syscmd::kSpecialPage, &CKxChildFrame::OnUpdateSystemCommand)
    ON_COMMAND_RANGE(kFirstIndexPageCommand, kLastIndexPageCommand, &CKxChildFrame::OnIndexPageCommand)
    ON_COMMAND_RANGE(kFinanceGraphicsCommand, kLastFinanceGraphicsCommand, &CKxChildFrame::OnFinanceGraphicCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kFinanceGraphicsCommand, kLastFinanceGraphicsCommand,
                               &CKxChildFrame::OnUpdateFinanceGraphicCommand)
    ON_REGISTERED_MESSAGE(g_msgAllMenu, &CKxChildFrame::OnAllMenuMessage)
END_MESSAGE_MAP()

CKxChildFrame::CKxChildFrame() = default;

// Offers a command to the view and the frame first and then to the command groups in the order
// listed. The search stops at the first group that takes it, so a command known to two groups goes
// to the earlier one.
BOOL CKxChildFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    const std::initializer_list<CCmdTarget*> groups{&m_reportCommands, &m_pageCommands,  &m_menuCommands,
                                                    &m_infoMenu,       &m_infoTreeItems, &m_helpCommands};
    return std::ranges::any_of(groups, [&](CCmdTarget* group) { return group->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo); });
}

bool CKxChildFrame::IsLiveWindowOfRole(const CWnd* window, ClassRole role) {
    // The class is asked before the window table, which takes a lock.
    return IsOfRole(window, role) && ::IsWindow(window->m_hWnd);
}

CKxChildFrame::~CKxChildFrame() {
    // Usually OnDestroy has done this already and nothing is found; it matters for a frame whose
    // window was never created, which gets no OnDestroy.
    Unfile();
    m_pMainView = nullptr;
}

// Under every name it is filed by: its entry's name may have changed since.
void CKxChildFrame::Unfile() {
    // Each round takes away the name just found, so the loop ends when no name leads to this
    // frame. A page filed under an old and a new name takes two rounds.
    CString name;
    while (FindFiledName(this, name)) UnregisterOpenPage(name);
}

void CKxChildFrame::RearmFirstFrame() { g_firstFrameCreated = false; }

int CKxChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The market tables are read before the start-up below orders the
    // keyboard spirit's markets.
    InitProgramOnce();
    if (!g_firstFrameCreated) {
        // The colours are loaded before the start-up message. That message is sent, not posted, so
        // the start-up has finished when OnCreate returns.
        LoadFrameColors(0);
        // The program's start-up runs in the first page frame.
        SendMessage(g_msgGetZelMain, g_msgGetZelMain, 0);
    }
    g_firstFrameCreated = true;
    return 0;
}

void CKxChildFrame::OnFirstFrameCreated() {
    // The formula data source asks the main window, which hands its
    // requests to the active page frame.
    if (CWnd* main = AfxGetMainWnd()) SetFormulaDataWindow(main->m_hWnd);
    CDlgProgress::s_pfnStopCalculation = &StopCalcThread;
}

LRESULT CKxChildFrame::OnStartup(WPARAM wParam, LPARAM lParam) { return m_mainLinkCommands.Run(wParam, lParam); }

LRESULT CKxChildFrame::OnDownloadMessage(WPARAM code, LPARAM data) { return AnswerDownloadKx(*this, code, data); }

BOOL CKxChildFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // A context without a view class is no failure: the frame is created with an empty client.
    if (!pContext || !pContext->m_pNewViewClass) return TRUE;
    CWnd* view = CreateView(pContext, AFX_IDW_PANE_FIRST);
    // Stays null when the created window is no CView. The creation still counts as done, since the
    // answer below looks at the window and not at this cast.
    m_pClientView = dynamic_cast<CView*>(view);
    return view != nullptr;
}

// A page still found under its own name may close just when IsMultiPageClose agrees, which keeps
// the last open page from being closed by the user.
bool CKxChildFrame::MayClose() const {
    // A frame filed under no name (its name filed by another frame) is
    // never the last open page.
    return IsMultiPageClose() || FindFiledPage(m_entry.name) != this;
}

void CKxChildFrame::OnClose() {
    if (!MayClose()) return;
    try {
        CMDIChildWnd::OnClose();
    } catch (...) {
        // A failed close leaves the page open; the user may try again.
    }
}

void CKxChildFrame::OnDestroy() {
    // Unfiled before the bars and the window go, so that a search for open pages during the
    // teardown does not come upon this frame.
    Unfile();
    DestroyBars();
    CMDIChildWnd::OnDestroy();
}

void CKxChildFrame::DestroyBars() {
    // Entries leave the table while this loop runs, so the ids must be a list of their own and not
    // a view into the table.
    for (const UINT id : m_bars.Ids()) {
        // A bar leaves the table when its window goes.
        if (CDlgToolBarBase* bar = m_bars.Find(id)) bar->DestroyWindow();
        // Destroying a bar's window normally takes the entry out; this also clears an id for which
        // no bar was found.
        m_bars.Remove(id);
    }
}

void CKxChildFrame::ApplyPageEntry(BOOL apply) {
    // Files the frame under the entry it already has; with FALSE nothing happens. The overload
    // below takes over a new entry as well.
    if (apply) RegisterOpenPage(m_entry.name, this);
}

void CKxChildFrame::ApplyPageEntry(const PageEntry& entry, BOOL file) {
    // Filed under the new name without taking the old one away here, which is why Unfile searches
    // for names instead of trusting m_entry.name.
    if (file) RegisterOpenPage(entry.name, this);
    m_entry = entry;
}

void CKxChildFrame::TogglePageSettings() {
    // The two settings are flipped one by one, and any non-zero value counts as set. From 0 and 0
    // both become 1 and the message says the page settings are closed; the next call brings both
    // back to 0.
    m_entry.noSplitResizing = m_entry.noSplitResizing == 0 ? 1 : 0;
    m_entry.notOverwritable = m_entry.notOverwritable == 0 ? 1 : 0;
    AfxMessageBox(m_entry.noSplitResizing ? "关闭页面设置！" : "打开页面设置！");
}

// The first view registered becomes the main view, and a later one is ignored unless it is to be
// attached. An attached view joins the document of the present main view and then takes its place;
// the earlier view stays in the page view list.
void CKxChildFrame::RegisterMainView(CView* view, bool attachToDocument) {
    if (attachToDocument && m_pMainView) {
        if (CDocument* document = m_pMainView->GetDocument()) document->AddView(view);
        m_pMainView = nullptr;
    }
    if (m_pMainView) return;
    m_pMainView = view;
    AddPageView(view);
}

void CKxChildFrame::AddPageView(CWnd* view) {
    if (!view || !view->m_hWnd) return;
    // A handle listed twice would have its view told of each update twice.
    if (std::find(m_pageViews.begin(), m_pageViews.end(), view->m_hWnd) == m_pageViews.end()) {
        m_pageViews.push_back(view->m_hWnd);
    }
}

// Maps the active view to the content it belongs to: a browser pane to the parent of its tabs, a
// rich text pane to the page view around it, an info or base view to itself. For anything else the
// main view stands in. A pane whose parents don't fit answers null and does not fall back to the
// main view.
CWnd* CKxChildFrame::GetActiveContentView() {
    CView* active = GetActiveView();
    if (IsLiveWindowOfRole(active, ClassRole::kBrowserPane)) {
        CWnd* tabs = active->GetParent();
        return IsLiveWindowOfRole(tabs, ClassRole::kBrowserTabs) ? tabs->GetParent() : nullptr;
    }
    if (IsLiveWindowOfRole(active, ClassRole::kRichTextPane)) {
        CWnd* parent = active->GetParent();
        return IsLiveWindowOfRole(parent, ClassRole::kPageView) ? parent : nullptr;
    }
    if (IsLiveWindowOfRole(active, ClassRole::kInfoView) || IsLiveWindowOfRole(active, ClassRole::kBaseView)) return active;
    return IsLiveView(m_pMainView) ? m_pMainView : nullptr;
}

CWnd* CKxChildFrame::GetActivePageView() {
    CWnd* content = GetActiveContentView();
    // Content that is no page view, such as an info view, answers null here, so callers have to be
    // ready for a page without one.
    return IsLiveWindowOfRole(content, ClassRole::kPageView) ? content : nullptr;
}

// Tells three cases apart: kNoPageView without a page view, 0 for a page view without a current
// stock, else the stock's market type.
int CKxChildFrame::CurrentMarketType() {
    auto* view = dynamic_cast<PageViewCommands*>(GetActivePageView());
    if (view == nullptr) return kNoPageView;
    const CStockInfo* stock = view->GetCurrentStockInfo();
    return stock != nullptr ? stock->code.marketType : 0;
}

// Climbs from the window to the page view that is a direct child of this frame. A page view nested
// deeper is passed over on the way, and a dead window or the frame itself ends the climb with
// null.
CWnd* CKxChildFrame::OwningPageView(CWnd* window) {
    for (CWnd* step = window; step && ::IsWindow(step->m_hWnd) && step != this; step = step->GetParent()) {
        if (step->GetParent() == this && IsLiveWindowOfRole(step, ClassRole::kPageView)) return step;
    }
    return nullptr;
}

CWnd* CKxChildFrame::GetFirstContentView() {
    if (CWnd* page = GetActivePageView()) return OwningPageView(page);
    // The first listed handle may be dead; the climb answers null for a missing window.
    return m_pageViews.empty() ? nullptr : OwningPageView(LiveWindow(m_pageViews.front()));
}

void CKxChildFrame::SetActiveView(CView* pViewNew, BOOL bNotify) {
    // A view outside this frame is ignored, so another page's view can't become active here.
    if (pViewNew && !IsChild(pViewNew)) return;
    CMDIChildWnd::SetActiveView(pViewNew, bNotify);
    // Giving up the active view gives up the focus view too. A handle whose window has gone may
    // stay, since GetFocusView answers null for it.
    if (!pViewNew && GetFocusView()) m_hFocusView = HWND();
    if (IsLiveWindowOfRole(pViewNew, ClassRole::kPageView)) m_mainLink.SetStockHolder(pViewNew);
}

void CKxChildFrame::SetActiveViewQuietly(CView* view) {
    // Forgets the focus view and goes straight to the base, so the new view is not notified and
    // the stock holder stays as it was. The next SetFocusView for this view then takes its full
    // road.
    m_hFocusView = HWND();
    CMDIChildWnd::SetActiveView(view, FALSE);
}

CWnd* CKxChildFrame::GetFocusView() {
    CWnd* view = LiveWindow(m_hFocusView);
    // A live window that is neither a view nor a pane grid counts as no focus view, even when its
    // handle is the one remembered.
    return IsLiveView(view) || IsLivePaneGrid(view) ? view : nullptr;
}

void CKxChildFrame::SetFocusView(CWnd* view) {
    // A grid takes the keyboard focus alone; the frame's active view stays the one it was.
    if (IsLivePaneGrid(view)) {
        m_hFocusView = view->m_hWnd;
        view->SetFocus();
        return;
    }
    const bool live = IsLiveView(view);
    const HWND handle = view ? view->m_hWnd : HWND();
    // The view already has the focus as far as the frame knows, so it is made active without being
    // notified again and just gets the keyboard back.
    if (handle == m_hFocusView) {
        if (!live) return;
        SetActiveView(static_cast<CView*>(view), FALSE);
        view->SetFocus();
        return;
    }
    // Recorded before the activation: should activating or focusing the view lead back here for
    // the same view, that inner call takes the quiet branch above instead of activating it once
    // more.
    m_hFocusView = handle;
    if (!live) {
        // A null, dead or non-view window leaves the frame without an active view.
        SetActiveView(nullptr);
        return;
    }
    SetActiveView(static_cast<CView*>(view));
    view->SetFocus();
}

// Climbs from the active view, that view included, to the split page unit around it. A splitter
// met first ends the search with null, because the view then sits in a pane and has no unit
// between itself and the splitter.
CWnd* CKxChildFrame::GetActiveSplitViewBase() {
    for (CWnd* window = GetActiveView(); window != nullptr; window = window->GetParent()) {
        if (!::IsWindow(window->m_hWnd)) return nullptr;
        if (IsLiveWindowOfRole(window, ClassRole::kSplitView)) return window;
        if (window->IsKindOf(RUNTIME_CLASS(CSplitterWnd))) return nullptr;
    }
    return nullptr;
}

void CKxChildFrame::RestoreFocusView() {
    CWnd* view = GetFocusView();
    // Cleared between reading and setting. With the old handle still in place SetFocusView would
    // take its quiet branch for the same view, and the view would not be notified of its
    // activation.
    m_hFocusView = HWND();
    SetFocusView(view != nullptr ? view : GetActiveContentView());
}

void CKxChildFrame::ActivatePreviousChild() {
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    // A null window stands for the child active now, and the non-zero last argument asks for the
    // previous child instead of the next.
    if (main != nullptr && ::IsWindow(main->m_hWndMDIClient)) ::SendMessage(main->m_hWndMDIClient, WM_MDINEXT, 0, 1);
}

// Moves the focus and then tells both views. The new view hears of it before the old one, and
// neither does when one of them is missing or the focus stayed where it was. The answer is 0 just
// when there is no frame.
int CKxChildFrame::SwitchFocusView(CKxChildFrame* frame, CWnd* view) {
    if (!frame) return 0;
    CWnd* before = frame->GetFocusView();
    frame->SetFocusView(view);
    // Read back instead of trusting the argument, because SetFocusView may end up with no focus
    // view, as for a window that is no view.
    CWnd* after = frame->GetFocusView();
    if (!before || !after || before == after) return 1;
    if (auto* page = dynamic_cast<PageContentView*>(after)) page->OnFocusViewChanged(TRUE);
    if (auto* page = dynamic_cast<PageContentView*>(before)) page->OnFocusViewChanged(FALSE);
    return 1;
}

CWnd* CKxChildFrame::FindPageBaseView(CWnd* frame, CWnd* window) {
    if (!frame) return nullptr;
    // The frame's topmost child is tried first, and with a null window, as FanOutPushData passes,
    // that is the whole search. Otherwise the climb below looks for the ancestor directly under a
    // frame window and accepts it just when it is a base view.
    CWnd* first = frame->GetWindow(GW_CHILD);
    if (IsLiveWindowOfRole(first, ClassRole::kBaseView)) return first;
    for (CWnd* step = window; step && ::IsWindow(step->m_hWnd); step = step->GetParent()) {
        CWnd* parent = step->GetParent();
        if (parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
            return IsLiveWindowOfRole(step, ClassRole::kBaseView) ? step : nullptr;
        }
    }
    return nullptr;
}

LRESULT CKxChildFrame::OnCompileUpdateData(WPARAM wParam, LPARAM lParam) {
    CWnd* page = GetActiveContentView();
    if (!IsLiveWindowOfRole(page, ClassRole::kPageView)) return 0;
    // The handle is kept and the active page is told last. The updates of the other views may
    // destroy it, so it is tested again by handle and not through the pointer.
    const HWND active = page->m_hWnd;
    UpdatePageViews(wParam, lParam, active);
    if (::IsWindow(active)) ::SendMessage(active, g_msgCompileUpdateData, wParam, lParam);
    return 0;
}

void CKxChildFrame::UpdatePageViews(WPARAM wParam, LPARAM lParam, HWND leftOut) {
    // A view may join or leave the list while it is told; walk a copy.
    const std::vector<HWND> views = m_pageViews;
    for (const HWND view : views) {
        // A null handle in leftOut leaves no view out, which is how OnSettingsChanged reaches the
        // whole list.
        if (view != leftOut && ::IsWindow(view)) ::SendMessage(view, g_msgCompileUpdateData, wParam, lParam);
    }
}

void CKxChildFrame::OnLinkedStockChanged(CWnd* source, CStockInfo* stock) {
    if (stock == nullptr) return;
    const std::vector<HWND> views = m_pageViews;
    for (const HWND handle : views) {
        CWnd* window = CWnd::FromHandlePermanent(handle);
        auto* view = dynamic_cast<PageViewCommands*>(window);
        // The view the change came from is skipped, or it would be given its own stock again. Of
        // the others just those with the hosted flag follow; a handle without a page view object
        // fails the cast and is passed over.
        if (window == source || view == nullptr || (view->GetChartViewFlags() & viewflag::kHosted) == 0) continue;
        view->ShowPageStock(stock);
    }
}

LRESULT CKxChildFrame::OnSettingsChanged() {
    // The page views a frame lists: its own view, or the units of its split
    // page.
    UpdatePageViews(0, 0, HWND());
    // The right-hand pane measures its tables in the new fonts.
    if (CWnd* pane = GetRightPaneView()) pane->SendMessage(g_msgCompileUpdateData, 0, 0);
    if (m_pSplitter && ::IsWindow(m_pSplitter->m_hWnd)) m_pSplitter->Invalidate(TRUE);
    return 0;
}

// Hides (0) or shows (1) the right-hand pane. A page with a right-hand bar leaves the mode to that
// bar; else the splitter's second column is resized, and -1 is answered when there is none. Mode 2
// lays the columns out again in the state already stored.
int CKxChildFrame::ShowRightPane(int mode) {
    if (CDlgToolBarBase* bar = m_bars.Find(kRightBarId)) return bar->ToggleBar(mode);
    if (!m_pSplitter || m_pSplitter->GetColumnCount() < 2) return -1;
    const int previous = m_nRightPaneState;
    if (mode == 0 || mode == 1) m_nRightPaneState = mode;
    const bool shown = m_nRightPaneState == 1;
    int right = 0;
    int rightMin = 0;
    m_pSplitter->GetColumnInfo(1, right, rightMin);
    // Nothing is moved when the asked state is the stored one and the column's width agrees with
    // it. Mode 1 on a pane stored as shown but with width 0 goes on and gives the pane its width
    // back.
    if (mode != 2 && mode == previous && (right > 0) == shown) return m_nRightPaneState;
    CRect client;
    GetClientRect(&client);
    const int rightWidth = shown ? kRightPaneWidth : 0;
    m_pSplitter->SetColumnInfo(1, rightWidth, shown ? kRightPaneMinWidth : 0);
    // The left column takes what the pane leaves, and 0 when the client is narrower than the pane,
    // so the splitter gets no negative width.
    m_pSplitter->SetColumnInfo(0, std::max(client.Width() - rightWidth, 0), 0);
    // SetColumnInfo just stores the sizes; the panes move here.
    m_pSplitter->RecalcLayout();
    return m_nRightPaneState;
}

// The first use creates the bar and shows it for the information page; later uses find it in the
// table and toggle it.
void CKxChildFrame::ToggleInfoSplitBar() {
    if (CDlgToolBarBase* bar = m_bars.Find(kInfoSplitBarId)) {
        bar->ToggleBar(-1);
        return;
    }
    // The bar's pages become active as they open; the page keeps the keys.
    CView* page = GetActiveView();
    if (CDlgToolBarBase* bar = CreateFrameDialogBar(m_bars, this, kInfoSplitBarId)) {
        bar->ShowForPageKind(1, kPageTypeInfo, nullptr);
    }
    // The handle is tested because opening the bar's pages runs other windows' code, during which
    // the page's own window may go.
    if (page != nullptr && ::IsWindow(page->m_hWnd)) SetActiveView(page);
}

void CKxChildFrame::RelayoutPanes() {
    if (!m_pSplitter) return;
    CRect client;
    GetClientRect(&client);
    const int rows = m_pSplitter->GetRowCount();
    // The rows share the height evenly in whole pixels: 600 over two rows gives 300 each.
    for (int row = 0; row < rows; ++row) m_pSplitter->SetRowInfo(row, client.Height() / rows, kPaneMinHeight);
    m_pSplitter->SetColumnInfo(0, std::max(client.Width() - kRightPaneWidth, 0), kLeftPaneMinWidth);
    for (int column = 1; column < m_pSplitter->GetColumnCount(); ++column) {
        m_pSplitter->SetColumnInfo(column, kRightPaneWidth, kRightPaneMinWidth);
    }
    m_pSplitter->RecalcLayout();
}

// The pane is looked for in the right-hand bar first and then in the splitter's second column, the
// same two homes ShowRightPane knows. A pane without a live window answers null.
CWnd* CKxChildFrame::GetRightPaneView() {
    CWnd* pane = nullptr;
    if (auto* bar = dynamic_cast<CDlgToolBarRight*>(m_bars.Find(kRightBarId))) {
        pane = bar->GetView();
    } else if (m_pSplitter && m_pSplitter->GetColumnCount() > 1) {
        pane = m_pSplitter->GetPane(0, 1);
    }
    return pane && ::IsWindow(pane->m_hWnd) ? pane : nullptr;
}

void CKxChildFrame::RefreshPaneViews() { UpdatePaneViews(kPaneRefreshCode); }

void CKxChildFrame::UpdatePaneViews(WPARAM code) {
    if (CWnd* pane = GetRightPaneView()) pane->SendMessage(g_msgCompileUpdateData, code, 0);
    if (CWnd* page = GetActivePageView()) page->SendMessage(g_msgCompileUpdateData, code, 0);
}

int CKxChildFrame::BroadcastSettingsChanged(CKxChildFrame* frame) {
    // Loaded before a window is told, so that the views take up the new colours when they update.
    LoadFrameColors(0);
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!main || !::IsWindow(main->m_hWndMDIClient)) {
        // Without an MDI client there are no pages to walk: the given frame alone is updated, and
        // the answer 0 tells this from the full round.
        if (frame) frame->OnSettingsChanged();
        return 0;
    }
    for (HWND child = ::GetWindow(main->m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // The client can hold children that are no page frames; the cast passes over them.
        if (auto* page = dynamic_cast<CKxChildFrame*>(CWnd::FromHandlePermanent(child))) page->OnSettingsChanged();
    }
    if (frame) {
        // The loop has reached the pages themselves; the given frame's right-hand pane and active
        // page view are told once more with code 0, and its information bar learns of the change
        // here.
        frame->UpdatePaneViews(0);
        if (CDlgToolBarBase* bar = frame->m_bars.Find(kInfoSplitBarId)) bar->OnSettingsChanged(0, 0);
    }
    if (auto* bar = dynamic_cast<InfoTreeBar*>(FindInfoTreeBar())) bar->ApplyDisplaySettings();
    if (CDlgToolBarNavigator* navigator = GetNavigatorBar(false)) navigator->OnSettingsChanged(0, 0);
    GetPublicData()->NotifyTipStyle();
    return 1;
}

void CKxChildFrame::OnKeyDown(UINT nChar, UINT, UINT) {
    // Page views hand the frame keys they do not take themselves; one that
    // comes back while the frame hands a key on is dropped, not bounced.
    static bool handingOn = false;
    CWnd* view = GetActivePageView();
    if (handingOn || view == nullptr) return;
    // The flag is one for all frames and must be cleared on the way out; a return added between
    // here and its reset would leave the keyboard handing dead.
    handingOn = true;
    view->SetFocus();
    view->SendMessage(WM_KEYDOWN, nChar, 1);
    // Cleared after the view has handled the key, so the view can still read the record while it
    // acts on Enter.
    if (nChar == VK_RETURN) GetSharedDragData().Clear();
    handingOn = false;
}


void CKxChildFrame::RunNamedInfoItem(int code) { m_infoMenu.Run(code); }

void CKxChildFrame::ExecuteInfoTreeItem(const CString& item, const CString& section, const CString& key) {
    InfoTreeItems::ExecuteInfoTreeItem(item, section, key);
}

void CKxChildFrame::ExecuteServiceTreeItem(const CString& item, const CString& key, const CString& title) {
    m_infoTreeItems.ExecuteServiceTreeItem(item, key, title);
}

HWND CKxChildFrame::InfoPromptWindow() { return MakeInfoPrompt(nullptr); }

void CKxChildFrame::PrintActiveView() {
    // Sent to the view itself, so the view's own message map finds the handler. Without an active
    // view nothing happens.
    if (CView* view = GetActiveView()) view->SendMessage(WM_COMMAND, kPrintCommand, 0);
}

void CKxChildFrame::PrintPreviewActiveView() {
    if (CView* view = GetActiveView()) view->SendMessage(WM_COMMAND, kPrintPreviewCommand, 0);
}

void CKxChildFrame::OnUpdatePrint(CCmdUI* pCmdUI) {
    CWnd* page = GetActivePageView();
    // Without a page view the menu item is left as it stands, neither enabled nor greyed.
    if (page == nullptr) return;
    const PageKind* kind = FindPageKindOfView(page->GetRuntimeClass());
    // Printing is refused for the multi page type alone; a view class without a row in the table
    // may print.
    pCmdUI->Enable(kind == nullptr || kind->frameType != kPageTypeMulti);
}

// Answers two questions. With an event: did it come over the local provider's connection, which is
// false while that connection is 0. Without one: is there a stock channel that has no handle; a
// missing channel answers false.
BOOL CKxChildFrame::IsOfflineAnswer(const CommEvent* event) const {
    const DWORD local = LocalConnection();
    if (event) return local != 0 && event->connection == local;
    const CommConnection* stockChannel = GetCommDataManager().FindChannelConnection(1);
    return stockChannel && !stockChannel->HasHandle();
}

LRESULT CKxChildFrame::OnCommData(WPARAM wParam, LPARAM lParam) { return m_router.OnCommData(wParam, lParam); }

void CKxChildFrame::ShowWaitPrompt(const CString& text) { ::ShowWaitPrompt(text); }

DWORD CKxChildFrame::LocalConnection() const {
    const auto* target = dynamic_cast<OfflineProviderTarget*>(GetOfflineRequestTarget());
    return target ? target->Session() : 0;
}

ConnectProgress* CKxChildFrame::Progress() { return TransferProgress::Current(); }

ConnectProgress* CKxChildFrame::OpenProgress() { return TransferProgress::Open(); }

void CKxChildFrame::CloseProgress() { TransferProgress::Close(); }

void CKxChildFrame::StorePushedAnswer(const PacketReader& answer) {
    const auto length = static_cast<LONG>(answer.Length());
    StoreReceivedAnswer(answer.Data(), length, length);
}

void CKxChildFrame::RequestInitialData(DWORD loginType, int mode) { RequestInitialTransfer(m_hWnd, mode, loginType); }

void CKxChildFrame::OnServerNotice(const PacketReader& notice) { m_notices.HandleServerNotice(notice); }

void CKxChildFrame::HandleServerAnswer(const PacketReader& answer) { m_answers.HandleServerAnswer(answer); }

// Gives 0 for an event of the stock channel and 1 for another connection; without a stock channel
// the answer is 0 as well. FanOutPushData passes it to the views as the message's first parameter.
WPARAM CKxChildFrame::AnswerOrigin(const CommEvent& event) {
    const CommConnection* stockChannel = GetCommDataManager().FindChannelConnection(1);
    return stockChannel && event.connection != stockChannel->Handle() ? 1 : 0;
}

// Hands one answer to the page first, then to its information bar, the browser window, the
// program-wide windows and the push receivers. The page is either its whole push-view list or a
// single view: the base view when there is one, else the active page view.
void CKxChildFrame::FanOutPushData(CommEvent& event) {
    const WPARAM origin = AnswerOrigin(event);
    if (UsesPushViewList()) {
        // A view may leave the list while it is told: walk a copy.
        const std::vector<HWND> views = m_pushViews;
        for (const HWND view : views) {
            if (::IsWindow(view)) ::SendMessage(view, g_msgCommData, origin, reinterpret_cast<LPARAM>(&event));
        }
    } else {
        CWnd* view = FindPageBaseView(this, nullptr);
        if (!view) view = GetActivePageView();
        if (view) SendCommData(view, origin, event);
    }
    // The bar gets its own address as the first parameter where the views get the origin.
    if (CDlgToolBarBase* bar = m_bars.Find(kInfoSplitBarId)) SendCommData(bar, reinterpret_cast<WPARAM>(bar), event);
    // A send to a window that went does nothing: the program-wide windows
    // are asked no more than whether there is one.
    const HWND browser = GetFrameServices().infoBrowserWindow();
    if (browser) ::SendMessage(browser, g_msgCommData, origin, reinterpret_cast<LPARAM>(&event));
    FanOutToProgramWindows(event);
    BroadcastToPushReceivers(0, &event);
}

bool CKxChildFrame::IsAlarmWatchActive() {
    const HWND alarms = GetFrameServices().alarmListWindow();
    // The list is asked by message and has to answer exactly 1; without a list window the answer
    // is false.
    return alarms && ::SendMessage(alarms, g_msgCompileData, kAlarmWaitsForData, 0) == 1;
}

void CKxChildFrame::FanOutToProgramWindows(CommEvent& event) {
    const FrameServices& services = GetFrameServices();
    const LPARAM answer = reinterpret_cast<LPARAM>(&event);
    // The alarm list only while it waits for data.
    if (IsAlarmWatchActive()) ::SendMessage(services.alarmListWindow(), g_msgCommData, 0, answer);
    // These two are told just while visible, whereas the history window below gets the answer
    // whenever it exists.
    for (const HWND dialog : {services.uniteAnalysisWindow(), services.brokerListWindow()}) {
        if (dialog && ::IsWindowVisible(dialog)) ::SendMessage(dialog, g_msgCommData, 0, answer);
    }
    const HWND history = services.historyFrameWindow();
    if (history) ::SendMessage(history, g_msgCommData, 0, answer);
}

void CKxChildFrame::SetInfoSiteText(const CString& text) {
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // Without a main frame or a status bar the text is dropped; the null bar fails the cast below.
    CDlgToolBarBase* bar = main ? main->GetBarTable().Find(CDlgToolBarBase::kStatusBarId) : nullptr;
    if (auto* status = dynamic_cast<CDlgToolBarStatus*>(bar)) status->ShowAddress(text);
}

void CKxChildFrame::OpenBlock(const CString& blockName) {
    DragDataRecord record;
    record.SetName(blockName);
    // The record lives on this stack frame, so the message has to be sent and not posted: the
    // handler must be done with it before the method returns.
    SendMessage(g_msgCompileDragData, kOpenBlockDragCode, reinterpret_cast<LPARAM>(&record));
}

void CKxChildFrame::ShowIndexTickers(const PacketReader& answer) {
    if (auto* status = dynamic_cast<CStatusBarWnd*>(ProgramStatusWindow())) {
        status->ShowIndexTickers(answer.Data(), static_cast<int>(answer.Length()));
    }
}

void CKxChildFrame::StoreReportInformation(std::string_view text) {
    // Stored before the page is refreshed, so that its marks are made from the new codes. Without
    // a report page the codes are just kept.
    StoreReportInfoCodes(text);
    PageFrame* report = FindOpenPageView(kPageTypeReport, FALSE);
    if (auto* page = report != nullptr ? dynamic_cast<PageViewCommands*>(report->GetActivePageView()) : nullptr) {
        page->RefreshReportInfoMarks();
    }
}

HWND CKxChildFrame::ConsultingContainer() const { return BizContainerWindow(); }

LRESULT CKxChildFrame::SendCommRequest(const void* packet, int length, UINT flags, int serverKind) {
    ::SendCommRequest(packet, length, flags, serverKind);
    // The answer is 0 in any case and says nothing about whether the request went out.
    return 0;
}

LRESULT CKxChildFrame::OnInfoDataRequest(const void* packet, int length, int) {
    SendRequest(packet, length, kInfoRequestFlags, 0);
    return 0;
}

HWND CKxChildFrame::GradeDialog() const { return GetFrameServices().gradeDialogWindow(); }

HWND CKxChildFrame::CommentaryWindow() const { return GetFrameServices().commentaryWindow(); }

HWND CKxChildFrame::CreateCommentaryWindow() { return GetFrameServices().makeCommentaryWindow(this); }

int CKxChildFrame::GiveCommentary(const PacketReader& answer) {
    return GetFrameServices().giveCommentary(answer);
}

LRESULT CKxChildFrame::OnInfoModuleOperate(WPARAM wParam, LPARAM lParam) {
    return GetFrameServices().answerInfoModule(this, wParam, lParam);
}

LRESULT CKxChildFrame::OnZiXunDataRequest(WPARAM wParam, LPARAM lParam) {
    // The message carries the packet's length in its first parameter and the packet's address in
    // its second.
    OnInfoDataRequest(reinterpret_cast<const void*>(lParam), static_cast<int>(wParam), 1);
    return 0;
}

void CKxChildFrame::ApplyStockUpdates(const PacketReader& answer) {
    UpdateStockFromAnswer(this, answer.Data(), answer.Length());
}

// The dispatcher lives for this one command, so it carries nothing over to the next.
void CKxChildFrame::OnSystemCommand(UINT id) { SystemCommandDispatcher(*this).Run(id); }

void CKxChildFrame::OnUpdateSystemCommand(CCmdUI* pCmdUI) { SystemCommandUpdater(*this).Run(pCmdUI); }

LRESULT CKxChildFrame::OnAllMenuMessage(WPARAM wParam, LPARAM lParam) {
    return m_reportCommands.OnAllMenuMessage(wParam, lParam);
}

void CKxChildFrame::OnIndexPageCommand(UINT id) {
    if (auto* view = dynamic_cast<PageViewCommands*>(GetActivePageView())) view->OnIndexPageCommand(id);
}

void CKxChildFrame::OnFinanceGraphicCommand(UINT id) {
    if (id != kFinanceGraphicsCommand) return;
    if (auto* view = dynamic_cast<PageViewCommands*>(GetActivePageView())) view->OpenFinanceGraphics();
}

// Finance statements exist for shares only: not for indexes or other markets.
void CKxChildFrame::OnUpdateFinanceGraphicCommand(CCmdUI* pCmdUI) {
    // The other commands of the range keep the state they have.
    if (pCmdUI->m_nID != kFinanceGraphicsCommand) return;
    auto* view = dynamic_cast<PageViewCommands*>(GetActivePageView());
    const CStockInfo* stock = view != nullptr ? view->GetPageStockInfo() : nullptr;
    const WORD market = stock != nullptr ? stock->code.marketType : 0;
    // The top four bits of the market type are its class: 0x1101 masked with 0xF000 gives 0x1000
    // and passes, 0x2101 gives 0x2000 and is greyed. An index is refused even within the share
    // class.
    pCmdUI->Enable(stock != nullptr && !IsIndexCodeType(market) && (market & 0xF000) == kStockMarketClass);
}

void CKxChildFrame::OnFrameCommand(const UINT* command, const DragDataRecord* record) {
    if (command == nullptr) return;
    // RunFrameCommand may set the id to 0 and empties the drag record, so it works on copies and
    // the caller's data stays as it was.
    UINT id = *command;
    DragDataRecord drag;
    if (record != nullptr) drag = *record;
    RunFrameCommand(&id, nullptr, nullptr, record != nullptr ? &drag : nullptr);
}

// Runs a command on the active page view, usually for a stock it first works out. Command 0 stands
// for the main menu page. Multi chart and report commands are passed on before a stock is looked
// for, so the drag record is left alone for them. The answer is 0 when there is no command or no
// page view to run it on.
int CKxChildFrame::RunFrameCommand(UINT* command, const ViewParamBlock* record,
                                   const std::vector<CStockInfo*>* stocks, DragDataRecord* drag) {
    if (command == nullptr) return 0;
    if (*command == 0) {
        PageFrame* page = FindOpenPageView(kPageTypeMainMenu, TRUE);
        // Success means that the page was found and holds a page view, not merely that it was
        // asked for.
        return page != nullptr && page->GetActivePageView() != nullptr ? 1 : 0;
    }
    CWnd* window = GetActivePageView();
    auto* view = dynamic_cast<PageViewCommands*>(window);
    if (view == nullptr) return 0;
    if (*command == syscmd::kMultiStockPage || *command == syscmd::kMultiPeriodPage) {
        return view->BuildMultiChartPage(*command, record, stocks);
    }
    if (*command >= ReportCommands::kFirstCommand && *command <= ReportCommands::kLastCommand) {
        // Sent back to this frame as an ordinary command, which reaches the report commands
        // through OnCmdMsg.
        SendMessage(WM_COMMAND, *command, 0);
        return 1;
    }
    ViewParamBlock page{};
    // Starts from the page's present record, so its other settings survive and just the stock
    // changes; without a record it starts from zeros.
    if (const ViewParamBlock* current = view->GetChartPageRecord()) page = *current;
    CStockInfo* stock = CommandStock(drag);
    if (stock != nullptr) page.stockCode = stock->code;
    // Written back before the command is sent, so that the page it opens finds the new stock in
    // the record.
    view->SetChartPageRecord(page);
    // These three open their page through the view's own command handler. The id is then set to 0,
    // which shows the caller that the command has been used up.
    if (*command == syscmd::kStarField || *command == syscmd::kTechnicalPage || *command == syscmd::kTrendPage) {
        window->SendMessage(WM_COMMAND, *command, 0);
        *command = 0;
        view->OpenFundamentalAnalysis(FALSE);
        return 1;
    }
    // Any other command just shows the stock on the present page and still answers 1.
    if (stock != nullptr) view->ShowPageStock(stock);
    return 1;
}

// The drag record's stock (cleared after), else the first of the main
// indexes the markets know, else the current stock.
CStockInfo* CKxChildFrame::CommandStock(DragDataRecord* drag) {
    if (drag != nullptr) {
        // Looked up before the record is cleared, since the search reads the code inside it.
        CStockInfo* stock = FindStockOrCurrent(&drag->stockCode, TRUE);
        drag->Clear();
        return stock;
    }
    for (const char* code : kDefaultIndexCodes) {
        // The codes are tried in order without a fallback: when \"000001\" is unknown, \"0001\" is
        // next and then \"1A0001\". Passing TRUE here would end the loop at the first code with
        // the current stock.
        if (CStockInfo* stock = FindStock(code, 0, 0, FALSE)) return stock;
    }
    return FindStock(kDefaultIndexCodes[0], 0, 0, TRUE);
}

void CKxChildFrame::ShowReportCategory(WORD marketType) {
    auto* view = dynamic_cast<PageViewCommands*>(GetActivePageView());
    if (view == nullptr) return;
    // Starts from zeros, so the opened page gets the market and the block flags and no stock code.
    ViewParamBlock record{};
    record.pageWord = pageword::kQuoteTable;
    record.secondWord = kMarketBlockFlags;
    record.stockCode.marketType = marketType;
    view->OpenPageRecord(record);
}

BOOL CKxChildFrame::RefusesMenus() const {
    const CWnd* top = GetTopLevelParent();
    // A modal dialog disables the window that owns it, so a disabled top-level window means that
    // menus must wait.
    return top != nullptr && !top->IsWindowEnabled();
}

int CKxChildFrame::FillPageTypeEntry(PageEntry* entry) {
    entry->name = PageTypeNameFromId(m_nPageType);
    entry->pageType = m_nPageType;
    // The name is set first because the registry entry is looked up by it.
    GetPageRegistry()->ReadEntry(entry->name, entry);
    return 1;
}

void CKxChildFrame::ReconnectMainChannel() {
    // The style's page may close this frame: the frame it opened connects.
    ::ReconnectMainChannel(m_router, [this]() -> CommNotifySink* {
        PageFrame* opened = ApplyPageStyle();
        auto* frame = opened != nullptr ? dynamic_cast<CKxChildFrame*>(opened->GetFrameWnd()) : nullptr;
        return frame != nullptr ? &frame->Router() : nullptr;
    });
}
