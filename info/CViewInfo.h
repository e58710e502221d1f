#pragma once
// The information page of the current stock: a strip of F10 titles over
// the text pane (page kind 96), the same titles as a full-page list (101),
// a browser page (28490) or an embedded web page (104). It asks the
// information server for the index of the stock's F10 path and for the
// content of the chosen title, and shows the answers the text pane
// recognises as plain text or as an HTML file of its own. The information
// browser may hand it a title list, which it then shows in a list pane
// and whose chosen title it asks for (list mode).

#include <memory>
#include <string>
#include <vector>

#include "disk/info/InfoDateGroup.h"
#include "disk/info/InfoFavRecord.h"
#include "disk/info/InfoIndexRecord.h"
#include "platform/base/CString.h"
#include "views/CViewCutPage.h"
#include "views/CZelCoolTab.h"
#include "views/InfoTabView.h"
#include "widgets/CIndexListHost.h"

class CInfoTextCtrl;
class CPrintInfo;
class CKxHtmlManView;
class CZelListCtrlBase;
class PacketReader;
struct InfoBrowseParams;

class CViewInfo : public CViewCutPage, public InfoTabView, public CIndexListHost {
    DECLARE_DYNCREATE(CViewInfo)
public:
    // The lParam of a WM_CHAR the information controls pass on to the page:
    // its high word marks the character as forwarded.
    static constexpr LPARAM kForwardedChar = 0xFFFF0000;
    // Child windows.
    static constexpr UINT kTextPaneId = 256;
    static constexpr UINT kListPaneId = 257;
    static constexpr UINT kHtmlViewId = 1001;
    // Strip items: the title list and the provider menu.
    static constexpr int kTitleListItem = 0x1000;
    static constexpr int kProviderItem = 0x4000;
    // The customised items of "userdefinfo.ini": page kinds from the
    // first, entry kind - first.
    static constexpr std::uint32_t kFirstCustomItem = 28514;
    static constexpr std::uint32_t kLastCustomItem = 28690;
    // The page's command tabs.
    static constexpr UINT kCommandTabsMenu = 31910;
    // "导出到…".
    static constexpr UINT kExportCommand = 30040;
    // "Compile Drag Data" with an address to show (a drag record).
    static constexpr WPARAM kAddressNotice = 4105;
    // The list pane's message on a double click (wParam WM_LBUTTONDBLCLK).
    static constexpr UINT kListOpenMessage = 0x040A;

    CViewInfo();
    ~CViewInfo() override;

    // CView and the page view.
    void OnInitialUpdate() override;
    void DeleteContents() override;
    void SetPageInfo(const PageInfo& page) override;
    int OpenPage(const PageInfo& record, BOOL create, BOOL refresh, int reserved1, int reserved2,
                 BOOL forceTrend) override;
    std::string BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    void Refresh() override;
    CString GetTitleText() override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    int ChangePageStock(CStockInfo* stock, int kind, WPARAM first, LPARAM second) override;
    // A stock shown in the page is the information's stock: the page stays
    // an information page rather than becoming the stock's chart.
    int ShowStock(CStockInfo* stock, DWORD flags) override;
    void SerializeCurrentRegion(CArchive& ar) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    // Pages of their own get no menu; the focused list pane shows the text
    // menu, else the text pane its own.
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // The display settings changed (code and data 0): the panes take them.
    int OnCompileUpdate(WPARAM code, LPARAM data) override;
    // An address notice (a drag record's name) shows the address without
    // the address bar and clears the title choice; 1. Others go to the
    // current region.
    int NotifyActiveRegion(WPARAM kind, LPARAM data) override;
    // A picture (kind 2) of the page, or the page's text for the other
    // kinds; -1 after "导出文件失败!".
    int ExportOwnData(LPCTSTR file, int kind, CWnd* owner) override;
    // Printing prints the text pane: the print hooks go to it (the page
    // layout of each page too).
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // InfoTabView: the address-bar mode and the page's default address.
    void SetInfoMode(int mode) override { SetAddressBarMode(mode); }
    void SetInfoText(const CString& text) override { m_strDefaultUrl = text; }
    // CIndexListHost: a title double-clicked in the list gives the page to
    // the text.
    void ShowMaximisedText() override { LayoutPanes(1); }

    // A new stock (none: 0); the market tag chooses the path of the list
    // page's titles. With flags the page asks for its data at once. 1.
    int SetStock(CStockInfo* stock, DWORD flags, LPCTSTR marketTag);
    // Shows the text (its leading blanks removed) as plain text (mode 0),
    // as HTML (1) or as the text says (-1), with the title in the head of
    // an HTML document.
    void WriteInfoHtml(CString& text, int mode, LPCTSTR title);
    // What the page shows, and whether that is HTML.
    void GetContentText(CString& text, int& htmlMode);
    // Shows the address in the HTML view; 1 when shown.
    int ShowUrl(const CString& url, int addressBarMode);
    // The HTML view, made hidden on first use; null when it cannot be.
    CKxHtmlManView* GetHtmlView();
    // Mode 1 gives the page to the text pane, 0 to the title list, which
    // later layouts keep; 1 when laid out.
    int LayoutPanes(int mode);
    void SetAddressBarMode(int mode) { m_nAddressBarMode = mode; }
    // A complete index answer of the path kind fills the titles.
    void OnIndexAnswer(int pathKind, const PacketReader& answer);
    // A non-zero state keeps the title strip over the HTML view and ends
    // list mode.
    void SetF10StripState(int state);
    // Empties the text pane; unless keep, also the titles.
    void ClearContent(BOOL keep);
    // Lists the titles the information browser hands over.
    void OpenInfoList(const InfoBrowseParams& params);
    // In list mode the focus moves between the list and the content.
    void TogglePane();
    void RecalcLayout();
    // The page's command tabs, loaded once (later only unselected); the
    // strip shows when it holds any. 0 before the window exists.
    int UpdatePageTabs();
    // The title strip's font, the text pane's colours, the list pane's
    // information colours and font.
    void ApplyDisplaySettings();

    // A list row's text: the date and time, three blanks and the title.
    static CString ListRowText(LONG date, LONG time, const CString& title);

    CZelCoolTab* GetTitleStrip() const { return m_pTitleStrip.get(); }
    CInfoTextCtrl* GetTextPane() const { return m_pTextPane; }
    CZelListCtrlBase* GetListPane() const { return m_pListPane.get(); }
    const std::vector<InfoIndexRecord>& GetIndexRecords() const { return m_records; }
    const CString& GetPathKeyFormat() const { return m_strPathKeyFormat; }
    const CString& GetDefaultUrl() const { return m_strDefaultUrl; }
    int GetHtmlMode() const { return m_nHtmlMode; }
    int GetCurrentTitle() const { return m_nCurrentTitle; }
    int GetF10StripState() const { return m_nF10StripState; }
    BOOL IsListMode() const { return m_bListMode; }
    BOOL IsListPaneFocused() const { return m_bListMode && m_bFocusOnList; }
    BOOL IsPrinting() const { return m_bPrinting; }

protected:
    int OnCreateInfo(LPCREATESTRUCT lpCreateStruct);
    void OnSizeInfo(UINT nType, int cx, int cy);
    void OnDestroy();
    LRESULT OnTitleNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnListOpen(WPARAM wParam, LPARAM lParam);
    void OnTextPaneCommand(UINT nID);
    // A forwarded Tab goes to the visible title strip.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // 30040: the export dialog's file, written after the user agreed.
    void OnExportCommand();
    // The preview shows the text pane's pages in its print colours; a
    // preview that cannot start says so and gives the screen colours back.
    void OnPrintPreview();
    // The preview's notice: a page to print, or (no page) the preview
    // closed, when the text pane takes its screen colours again.
    LRESULT OnPrintNotice(WPARAM wParam, LPARAM lParam);
    void EndPrintPreview();

    DECLARE_MESSAGE_MAP()

private:
    void CreatePanes();
    std::uint32_t PageKind() { return GetPageInfo()->secondWord; }
    const InfoIndexRecord* GetSelectedRecord() const;
    void FillTitles();
    void RequestSelectedContent();
    void ShowTitleMenu();
    void ShowProviderMenu();
    // Sends the packet through the active page frame; false when nothing
    // was sent.
    static bool SendInfoRequest(const std::string& packet, UINT flags);
    // The F10 path's request, or none when its value is a web address.
    std::string BuildF10Request(int requestIndex);
    std::string BuildPathRequest(int requestIndex, WORD type, const CString& path, const InfoIndexRecord* record);
    // The request of a customised item (an address item opens in the HTML
    // view and asks for nothing).
    std::string BuildCustomItemRequest(int requestIndex, std::uint32_t kind);
    // The text pane's print colours (1) or its screen colours (0).
    void SetPrintColours(BOOL print);
    bool HasTextPane() const;
    // Focuses what shows the content: the page in the HTML view, else the
    // text pane.
    void FocusContentPane();
    void TellTextPaneStock();
    void UpdateCaption();
    void PlacePanes(const CRect& page);
    void LayoutStripOver(const CRect& page, CRect* rest);
    void ShowPane(CWnd* pane, bool show);
    CString ContentFileName();
    // The list pane's rows.
    void CreateListPane();
    // Stops when a row's record cannot be kept.
    void ListFavourites(const InfoFavRecord* entries, int count, const void* select);
    void ListIndexRecords(const std::vector<InfoIndexRecord>& records, const void* select);
    void ListDateGroups(InfoDateGroupList& groups, const void* select);
    // A row of the text and image whose data is a copy of the record's
    // size bytes; false when the copy cannot be kept.
    bool AddListRow(const CString& text, const BYTE* record, std::size_t size, int image, bool select);

    std::unique_ptr<CZelCoolTab> m_pTitleStrip;
    CInfoTextCtrl* m_pTextPane = nullptr;
    // Its window deletes it.
    CKxHtmlManView* m_pHtmlView = nullptr;
    CString m_strStockName;
    BYTE m_bPrinting = 0;
    int m_nHtmlMode = 0;
    int m_nCurrentTitle = -1;
    std::vector<InfoIndexRecord> m_records;
    CString m_strPathKeyFormat;
    int m_nAddressBarMode = 1;
    int m_nF10StripState = 0;
    CString m_strDefaultUrl;
    // The browser shows its start page (an empty address), no stock's page.
    bool m_bStartPage = false;
    BOOL m_bListMode = FALSE;
    // The title list of a list page gave the page to the text.
    bool m_bTitlesCollapsed = false;
    std::unique_ptr<CZelListCtrlBase> m_pListPane;
    bool m_bFocusOnList = false;
    bool m_bListSelected = false;
    const void* m_pOpenListItem = nullptr;
    std::vector<std::vector<BYTE>> m_listRecords;
    CStockInfo* m_pListStock = nullptr;
    CString m_strListPath;
    CString m_strListProvider;
    CString m_strListFile;
};
