#pragma once
// The base of the page frames: an MDI child that holds one page of the
// registry (its entry, type, menus, dialog bars and views) and that owns
// the server channels' answer road. What the shell asks of a page frame
// (PageFrame) it answers here; "ZEL Comm Data", which the main frame
// passes on to its active page, goes through the frame's router
// (ChannelEventRouter.h) back to this frame as the road's host, which
// hands every answer on to the page's view, its information split bar,
// the program's status window and the registered push receivers
// (PushReceivers.h).
//
// The frame keeps the page's views (the main view, the list of page
// views, the focus view), files itself in the open pages under its page
// name (OpenPages.h: the last open page cannot be closed by the user) and
// forwards formula and display-setting changes to its views as "Compile
// Update Data".

#include <memory>
#include <vector>

#include "comm/RequestIndexApi.h"
#include "disk/road/ChannelEventHost.h"
#include "disk/road/ChannelEventRouter.h"
#include "disk/road/ServerAnswerHandler.h"
#include "foundation/ClassRoleApi.h"
#include "frame/CFrameMainLink.h"
#include "frame/CompileDataChannel.h"
#include "frame/FrameDragData.h"
#include "frame/FrameHelpCommands.h"
#include "frame/InfoMenuCommands.h"
#include "frame/InfoTreeItems.h"
#include "frame/MainLinkCommands.h"
#include "frame/MenuCommands.h"
#include "frame/PageCommands.h"
#include "frame/ReportCommands.h"
#include "frame/ServerNoticeHandler.h"
#include "platform/afx/CMDIChildWnd.h"
#include "shell/FrameBarHost.h"
#include "shell/FrameBarTable.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"

class CCmdUI;
class CDlgProgress;
class CSplitterWnd;
class CStockInfo;
class CView;
struct DragDataRecord;
struct StockCode;
namespace plat {
struct DownloadProgress;
}
struct ViewParamBlock;

class CKxChildFrame : public CMDIChildWnd, public PageFrame, public FrameBarHost, public ChannelEventHost {
    DECLARE_DYNCREATE(CKxChildFrame)
public:
    // The bar the answers go to besides the page's view.
    static constexpr UINT kInfoSplitBarId = 4097;
    static constexpr UINT kRightBarId = 4096;
    // The right-hand pane of a split page: its width shown, its least.
    static constexpr int kRightPaneWidth = 200;
    static constexpr int kRightPaneMinWidth = 100;
    static constexpr int kLeftPaneMinWidth = 300;
    static constexpr int kPaneMinHeight = 100;
    static constexpr WPARAM kPaneRefreshCode = 28704;
    static constexpr UINT kPrintCommand = 57607;
    static constexpr UINT kPrintPreviewCommand = 57609;
    // "Compile Drag Data" code of a block to open.
    static constexpr WPARAM kOpenBlockDragCode = 0x1005;

    CKxChildFrame();
    ~CKxChildFrame() override;

    // PageFrame.
    void SetPageEntry(const PageEntry& entry) override { m_entry = entry; }
    const PageEntry& GetPageEntry() const override { return m_entry; }
    // The page type of the frame's content.
    int GetPageId() const override { return m_nPageType; }
    DWORD GetStateFlags() const override { return m_dwStateFlags; }
    void SetStateFlags(DWORD flags) override { m_dwStateFlags = flags; }
    // The formula data source's window and the calculation's stop hook;
    // the program-wide set-up (ProgramInitApi.h) ran in OnCreate.
    void OnFirstFrameCreated() override;
    // With apply set, files the frame in the open pages under its page name.
    void ApplyPageEntry(BOOL apply) override;
    // Once per process: the bars placed, then the channel timers started
    // when the site record says to connect at once, else channel 1 logged
    // in again (system command 30046 posted to the frame).
    void StartCommunicationOnce() override;
    // As OnFrameCommand, with no record.
    void RunPageCommand(UINT command) override { OnFrameCommand(&command, nullptr); }
    // RunFrameCommand on a copy of the command and the record.
    void OnFrameCommand(const UINT* command, const DragDataRecord* record) override;
    // A command for a stock on behalf of another window: 0 opens the
    // main-menu page; 29856 and 29857 have the active page view build the
    // multi-chart page of the record over the stocks; a report command
    // (26201-28401) goes to the frame. Any other command gives the page
    // view's record the drag record's stock (the record is cleared after;
    // without one the first main index the markets know); 30024, 30012
    // and 30013 then go to the page view and the command becomes 0, others
    // show the stock in the page. 0 without a page view.
    int RunFrameCommand(UINT* command, const ViewParamBlock* record, const std::vector<CStockInfo*>* stocks,
                        DragDataRecord* drag);
    // The active page view opens the block page of the market type.
    void ShowReportCategory(WORD marketType) override;
    // While a modal window runs over the frame's top-level window (it is
    // disabled) the page views show no context menu.
    BOOL RefusesMenus() const;
    // The registry's entry of this frame's page type, read under the
    // type's name; always 1.
    int FillPageTypeEntry(PageEntry* entry);
    // Opens the registered page of the name (its file removed from the
    // registry when it cannot be opened), optionally running its after-
    // load; the page's frame or null.
    PageFrame* OpenPage(LPCTSTR name, BOOL runAfterLoad);
    // Opens the page of the name for the stock: an empty name or this
    // frame's own page is this frame; the split-page name finds or opens
    // the split page; a page that is missing says so. A page of the market
    // group shows the stock's sub-market; the stock becomes the page
    // view's. The page's frame or null.
    PageFrame* OpenPageForStock(LPCTSTR name, const StockCode* stock);
    // A new page named in the page dialog (a name taken is replaced only
    // when the user agrees); it joins the current page-tab group. Its
    // registry entry and file are written when it is saved or closed.
    void NewPage();
    // Every other page closed, the current page style's default page (the
    // registry's page of the stock's market, when it has one) opened for
    // the active page view's stock; once it opened, the pages but it are
    // closed and the keyboard layout of the style loaded. Its frame or null.
    PageFrame* ApplyPageStyle();
    // Through the program's send road (CommRequestApi.h); 0.
    LRESULT SendCommRequest(const void* packet, int length, UINT flags, int serverKind) override;
    // The framework's active view without telling the view; the focus view
    // is forgotten.
    void SetActiveViewQuietly(CView* view) override;
    // The main data object's after-load (CFrameMainLink).
    void OnAfterLoad() override { m_mainLink.OnAfterLoad(); }
    // The main data object's, for the active content view.
    int ApplyPageKind() override { return m_mainLink.ApplyPageKind(nullptr); }
    // At program exit, while another page is open, or when the frame is not
    // the page filed under its name (OpenPages.h).
    BOOL MayClosePage() override { return MayClose() ? TRUE : FALSE; }
    // Locks or unlocks the page's layout (the entry's no-resizing and
    // not-overwritable flags, flipped together) and says which.
    void TogglePageSettings() override;
    // The market type of the active page view's current stock.
    int CurrentMarketType() override;
    CWnd* GetActivePageView() override;
    CWnd* GetFocusView() override;
    void SetFocusView(CWnd* view) override;
    // Gives the frame's focus to the view; when it moved from one live view
    // to another, the page views among them are told, the new one first.
    // 0 without frame, else 1.
    static int SwitchFocusView(CKxChildFrame* frame, CWnd* view);
    // The split page's unit that holds the active view, below any page
    // splitter; null when there is none.
    CWnd* GetActiveSplitViewBase();
    // On activation: the view that had the frame's focus (else the active
    // content view) takes it again.
    void RestoreFocusView();
    // The page before this one in the main window becomes active.
    void ActivatePreviousChild();

    // FrameBarHost: the page's dialog bars by bar id.
    FrameBarTable& GetBarTable() override { return m_bars; }

    // Files the frame under the entry's page name (when file is set), then
    // takes the entry as the page's.
    void ApplyPageEntry(const PageEntry& entry, BOOL file);

    // The views of the page. The first view registered becomes the main
    // view; attachToDocument hands the view to the main view's document
    // instead, and the main view is forgotten.
    void RegisterMainView(CView* view, bool attachToDocument);
    // Every content view of the page, each once (kept by window, so a view
    // that went is skipped, never reached).
    void AddPageView(CWnd* view);
    const std::vector<HWND>& PageViews() const { return m_pageViews; }
    // The list itself, which the page views build again from their panes.
    std::vector<HWND>& PageViews() { return m_pageViews; }
    // The page's link: a view linked to the frame changed its stock; the
    // other page views linked to the frame show it too.
    void OnLinkedStockChanged(CWnd* source, CStockInfo* stock);
    // The view commands and queries address: the active view when it is a
    // base view or an information view, a browser pane's hosting base view,
    // a rich-text pane's page view; else the subclass's client view, the
    // main view or nothing.
    CWnd* GetActiveContentView();
    // The outermost page view whose parent is the frame, holding the active
    // page view, else the first page view of the list.
    CWnd* GetFirstContentView();
    // A view of another frame is refused; null forgets a live focus view.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE) override;
    CView* GetClientView() const { return m_pClientView; }

    // "Compile Data": the request channel of the calculation jobs, the
    // formula manager's windows, the formula data source and the alarms
    // (CompileDataChannel.h).
    virtual LRESULT OnCompileData(WPARAM wParam, LPARAM lParam) { return m_compileData.Answer(wParam, lParam); }
    // "Compile Update Data": every page view of the list but the active
    // page view, then that one; nothing unless the active content view is
    // a page view.
    LRESULT OnCompileUpdateData(WPARAM wParam, LPARAM lParam);
    // Colours or fonts changed: the page views are told ("Compile Update
    // Data" with 0, 0) and the splitter repaints.
    virtual LRESULT OnSettingsChanged();

    // The right-hand pane of a split page: the right-hand bar's when the
    // frame has one, else column 1 of the splitter. Mode 0 hides it, 1
    // shows it, 2 applies the state kept. -1: neither exists.
    int ShowRightPane(int mode);
    // The information split bar at the frame's bottom: made and shown for
    // the active page's stock when missing, else switched.
    void ToggleInfoSplitBar();
    // Lays the splitter's rows and columns out for the frame's client size.
    virtual void RelayoutPanes();

    // The right-hand pane's view: the right-hand bar's, else the splitter's
    // row 0, column 1; null when neither exists.
    CWnd* GetRightPaneView();
    // The right-hand pane's view and the active page view get "Compile
    // Update Data" with the pane-refresh code.
    void RefreshPaneViews();
    // After the colour, font and style settings changed: every page frame
    // re-reads them (OnSettingsChanged), then the frame's right-hand pane
    // view and active page view are told ("Compile Update Data" with 0, 0)
    // and the frame's information split bar and the main frame's
    // information tree bar refresh. 1.
    static int BroadcastSettingsChanged(CKxChildFrame* frame);
    // The system settings sheet on the page of the index or key (the
    // page's template id); the sheet's result.
    INT_PTR ShowSystemSettings(int nStart);
    // Print and print preview of the active view.
    void PrintActiveView();
    void PrintPreviewActiveView();
    // Whether the event came from the offline provider; without one,
    // whether channel 1 exists and is offline.
    BOOL IsOfflineAnswer(const CommEvent* event) const;

    void SetFrameFlags(DWORD bits) { m_dwStateFlags |= bits; }
    void ClearFrameFlags(DWORD bits) { m_dwStateFlags &= ~bits; }

    // ChannelEventHost: the windows and handling the answer road reaches.
    HWND FrameWindow() const override { return m_hWnd; }
    // The program's transfer progress (TransferProgress.h).
    ConnectProgress* Progress() override;
    ConnectProgress* OpenProgress() override;
    void CloseProgress() override;
    // The tray icon, while the tray shows one.
    void UpdateTrayIcon(double fraction) override;
    void ShowWaitPrompt(const CString& text) override;
    void ShowStatusTip(const CString& title, const CString& text) override;
    void DestroyFrame() override { DestroyWindow(); }
    DWORD LocalConnection() const override;
    // None: the analysis reports take their data from the calculation
    // jobs ("Compile Data"), not from the channels.
    void ForwardToCollectingReport(CommEvent&) override {}
    void OnServerNotice(const PacketReader& notice) override;
    void HandleServerAnswer(const PacketReader& answer) override;
    // Kept in the local files (ReceivedAnswerApi.h).
    void StorePushedAnswer(const PacketReader& answer) override;
    // The live windows of the push-view list in order when the frame's
    // kind delivers to it, else the page's base view (else its active
    // page view); the information split bar (with the bar as wParam), the program-wide windows, the
    // push receivers; wParam otherwise 1 for an answer that did not come
    // over channel 1 while channel 1 exists, else 0.
    void FanOutPushData(CommEvent& report) override;
    // The alarm list while it waits for data, the linked-share analysis
    // and broker list while they show, the history window's frame while
    // it lives, each with wParam 0.
    void FanOutToProgramWindows(CommEvent& event);
    // Whether the alarm list scans: it answers "Compile Data" 5 with 1
    // while it waits for data.
    static bool IsAlarmWatchActive();
    // While set, the next character typed on a frame is swallowed (the
    // keys the system commands send themselves); taking it clears it.
    static void SetSkipNextChar(bool skip);
    // While set (from start-up), the multi-period command first asks for
    // the period's length; a period typed with its length is not asked.
    static void SetAskMultiPeriod(bool ask);
    static bool IsAskingMultiPeriod();
    // Kept by the program's formula data source (PublicFormulaObjects).
    void TakeExpressList(const std::vector<CString>& list) override;
    void ReloadInfoTrees() override;
    // LoadKeyboardOrder (KeyboardSpiritApi.h).
    void ReloadKeyboardOrder() override;
    // The initial data transfer of a channel that logged in with the
    // login type (InitialRequestApi.h).
    virtual void RequestInitialData(DWORD loginType, int mode);
    // The information site's address, shown by the main frame's top title
    // bar when it exists.
    void SetInfoSiteText(const CString& text) override;
    // The grade wizard while it shows (FrameServices).
    HWND GradeDialog() const override;
    // UpdateStockFromAnswer (StockAnswerApi.h).
    void ApplyStockUpdates(const PacketReader& answer) override;
    void OpenBlock(const CString& blockName) override;
    void ImportFormulaFile(const CString& path) override;
    // A fresh pushed-information prompt for each push (ServerNoticeHandler.h).
    HWND InfoPromptWindow() override;
    // To the program's status window, when it exists.
    void ShowIndexTickers(const PacketReader& answer) override;
    // The information layer's commentary window (FrameServices).
    HWND CommentaryWindow() const override;
    HWND CreateCommentaryWindow() override;
    int GiveCommentary(const PacketReader& answer) override;
    BYTE CurrentRequestIndex() const override { return GetCurrentRequestIndex(); }
    // The records of a "%s特色资讯路径" answer.
    bool ParseInfoIndexAnswer(const PacketReader& answer, std::vector<InfoIndexRecord>& records) override;
    // The program's pop-up information browser over the frame.
    void OpenInfoBrowser(const InfoPathFields& path, std::vector<InfoIndexRecord> records,
                         const CString& caption, const StockCode* stock) override;
    void StoreReportInformation(std::string_view text) override;
    // The business container's window (CBizContnrLib.h).
    HWND ConsultingContainer() const override;

    ChannelEventRouter& Router() { return m_router; }
    // The frame's main data object, answered to "ZEL_GET_ZELMAIN".
    CFrameMainLink& MainLink() { return m_mainLink; }
    // "ZEL_GET_ZELMAIN" (MainLinkCommands.h).
    virtual LRESULT OnStartup(WPARAM wParam, LPARAM lParam);
    // "DOWNLOAD_KX_MESSAGE" (DownloadKxApi.h).
    virtual LRESULT OnDownloadMessage(WPARAM code, LPARAM data);
    // An information request of another window, sent to the server of its
    // own kind; 0.
    LRESULT OnInfoDataRequest(const void* packet, int length, int flag);
    // Channel 1 again, after the communication or page-style settings
    // changed (ChannelConnectApi.h).
    void ReconnectMainChannel();

    // The page's base view: the frame's first child when it is one; else,
    // from the window up, the window just below the first frame, when it
    // is one. Null otherwise.
    static CWnd* FindPageBaseView(CWnd* frame, CWnd* window);
    // The next frame made counts as the first of the process again.
    static void RearmFirstFrame();
    // The next StartCommunicationOnce starts the communication again.
    static void RearmCommunicationStart();
    // Whether the splitters may resize the panes of the frame's page (a
    // null frame: yes), and whether they scale them (null: 1).
    static BOOL IsPageResizable(const CKxChildFrame* frame);
    static int IsPageAutoScale(const CKxChildFrame* frame);
    // The page entry's menu, its first submenu, at the cursor through the
    // main frame; 0 when the page has no menu, else 1.
    int ShowPageContextMenu();
    // The left pane of a split page (row 0, column 0), else the frame's
    // first view.
    CWnd* GetLeftPaneView();
    // "Compile Drag Data" (FrameDragData).
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam) { return m_dragData.OnCompileDragData(wParam, lParam); }
    FrameDragData& DragData() { return m_dragData; }
    // The program's download progress window; null when none is shown.
    static CDlgProgress* DownloadProgressWindow();
    // Pages of a split frame take their answers through a view list.
    BOOL UsesPushViewList() const override { return FALSE; }
    // The page's floating data box, made on the first call
    // (FrameServices::makeDataBox); null when none can be made.
    CWnd* GetDataBox();
    // The windows that take every answer while UsesPushViewList says so,
    // in order (kept by window, so one that went is skipped).
    std::vector<HWND>& PushViews() { return m_pushViews; }
    // A live window of the role's class (or of one derived from it): the
    // frame tells the views of the layers above apart by their roles.
    static bool IsLiveWindowOfRole(const CWnd* window, ClassRole role);

    // The system commands 29794-30294 (SystemCommandDispatcher.h) and
    // their menu items (SystemCommandUpdater.h).
    void OnSystemCommand(UINT id);
    void OnUpdateSystemCommand(CCmdUI* pCmdUI);
    // The index pages (28464-28489), shown by the active page view.
    void OnIndexPageCommand(UINT id);
    // 30648-30654: the finance graphics of the page's stock (30648 only).
    void OnFinanceGraphicCommand(UINT id);
    void OnUpdateFinanceGraphicCommand(CCmdUI* pCmdUI);
    LRESULT OnAllMenuMessage(WPARAM wParam, LPARAM lParam);
    ReportCommands& GetReportCommands() { return m_reportCommands; }
    // After the view, the frame's own map and the application, the
    // frame's command groups: reports, pages, main menu, information
    // menu, service tree and help.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    InfoMenuCommands& InfoMenu() { return m_infoMenu; }
    // The registered page of the entry opened (its after-load run when
    // asked); its frame or null.
    PageFrame* OpenPageOfEntry(const PageEntry& entry, BOOL runAfterLoad);
    // The information-tree item of the named code, -76 to -71; "无此信息!"
    // when it is missing.
    void RunNamedInfoItem(int code);
    // The items of the information and service trees (InfoTreeItems.h).
    void ExecuteInfoTreeItem(const CString& item, const CString& section, const CString& key) override;
    void ExecuteServiceTreeItem(const CString& item, const CString& key, const CString& title);

    // The page type of the frame (-1: a quote page or a page outside the
    // registry's types), its menu bar and its popup menu.
    int m_nPageType = -1;
    UINT m_nMenuBarId = 0;
    UINT m_nPopupMenuId = 0;
    CSplitterWnd* m_pSplitter = nullptr;
    CView* m_pMainView = nullptr;
    // Whether the right-hand pane of a split page shows (1), is hidden
    // (0) or was not set yet (-1).
    int m_nRightPaneState = -1;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // WM_SETTEXT is dropped: the caption stays as the frame set it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // A character typed on the page: without modifiers the keyboard spirit opens with it (not
    // for the control, sign and operator keys); with Alt the menus'
    // mnemonics.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // "ZEL_DOWNLOADDATA_MSG" (CKxChildFrameDownloads.cpp): wParam 2 a
    // DownloadProgress (state 0 opens the progress window and answers the
    // running job's continue flag, 1 and 2 say how it goes, 2 closing it,
    // 4 and 5 move its bar, 9 starts the installer after posting the
    // exit), 4 and 5 the data pages' install and build orders, 8 a record
    // whose text pointer follows its first byte for the please-wait
    // prompt, 9 the manual update check (1). 0 otherwise.
    LRESULT OnDownloadDataMessage(WPARAM wParam, LPARAM lParam);
    // "ZEL_ALL_MSG_DATA": the thread's message loop run to its end; its
    // result, 0 without a thread.
    LRESULT OnAllMsgData(WPARAM wParam, LPARAM lParam);
    // "ZEL WINDOW DATA EXCHANGE": record {code, a, b}; 0x10001 opens the
    // keyboard spirit for window a and message b (its window), 0x10002
    // sends packet a of length b; 1 for a code not 0x1xxxx, else 0.
    LRESULT OnWindowDataExchange(WPARAM wParam, LPARAM lParam);
    void OnClose();
    void OnDestroy();
    // A key the page view handed the frame goes to the active page view's
    // key handling, with the focus; after Enter the shared drag record is
    // cleared.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    // "ZEL_ZiXun_Data_Request": wParam the packet's length, lParam the
    // packet.
    LRESULT OnZiXunDataRequest(WPARAM wParam, LPARAM lParam);
    // The information module answers it (FrameServices::answerInfoModule).
    LRESULT OnInfoModuleOperate(WPARAM wParam, LPARAM lParam);
    // The print commands: off for a multi-stock page, on for every other
    // page view, left alone without one.
    void OnUpdatePrint(CCmdUI* pCmdUI);
    // "ZEL Init Data": nothing to do; 0.
    LRESULT OnInitData(WPARAM, LPARAM) { return 0; }

    DECLARE_MESSAGE_MAP()

    PageEntry m_entry;
    DWORD m_dwStateFlags = 0;

private:
    static CStockInfo* CommandStock(DragDataRecord* drag);
    LRESULT OnDownloadReport(const plat::DownloadProgress& report);
    // Starts the jobs of a data page's order (DataJobRecords.h) on a
    // thread of their own; while a job runs, offers to stop it instead.
    void StartWorkerJob(WPARAM order, LPARAM record);
    void StartInstaller();

    // Whether the frame may close: at program exit, while another page
    // stays open, or when it is not the page filed under its name.
    bool MayClose() const;
    // Takes the frame out of the open pages when it is filed there.
    void Unfile();
    void DestroyBars();
    // The page view (a page view whose parent is the frame) that holds the
    // window, or null.
    CWnd* OwningPageView(CWnd* window);
    // "Compile Update Data" with the code to the right-hand pane's view and
    // the active page view.
    void UpdatePaneViews(WPARAM code);
    // "Compile Update Data" to each live view of the list but the one left out.
    void UpdatePageViews(WPARAM wParam, LPARAM lParam, HWND leftOut);
    // 1 for an answer that did not come over channel 1 while it exists.
    static WPARAM AnswerOrigin(const CommEvent& event);
    // The page frame's after-load, when it is one of these frames.
    static void AfterLoadOf(PageFrame* frame);
    // The page view first in the frame shows the stock, else the frame
    // runs its after-load.
    static void ShowStockOrLoad(PageFrame* frame, const StockCode* stock);

    CView* m_pClientView = nullptr;
    std::vector<HWND> m_pageViews;
    std::vector<HWND> m_pushViews;
    std::unique_ptr<CWnd> m_pDataBox;
    HWND m_hFocusView;
    FrameBarTable m_bars;
    ChannelEventRouter m_router{*this};
    ServerAnswerHandler m_answers{*this};
    ServerNoticeHandler m_notices{*this};
    CFrameMainLink m_mainLink{*this};
    MainLinkCommands m_mainLinkCommands{*this};
    CompileDataChannel m_compileData{*this};
    ReportCommands m_reportCommands{*this};
    PageCommands m_pageCommands{*this};
    MenuCommands m_menuCommands{*this};
    InfoMenuCommands m_infoMenu{*this};
    InfoTreeItems m_infoTreeItems{*this};
    FrameHelpCommands m_helpCommands{*this};
    FrameDragData m_dragData{*this};
};
