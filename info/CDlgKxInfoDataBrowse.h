#pragma once
// The information browser: the titles of an information node, a
// favourites file, a stock's information marks or a downloaded list above
// a content pane that shows the chosen item's body, with a tool bar and a
// bar between the two panes that the user drags. Choosing a title asks
// the server for the body; its links download attachments.
//
// Template 10034 is the program's one pop-up browser (ShowInfoBrowser);
// template 30872 is a pane of an information tree display, which owns it
// and takes its presses and its cancel (m_pHost). Both take the answers
// of the active page frame as a push receiver. The content pane is an
// information page without a frame of its own.

#include <memory>
#include <string>
#include <vector>

#include "comm/StockCode.h"
#include "disk/info/InfoFavRecord.h"
#include "disk/info/InfoIndexRecord.h"
#include "info/InfoAttachItem.h"
#include "info/InfoBrowseParams.h"
#include "info/InfoReadMarks.h"
#include "platform/afx/CStatic.h"
#include "platform/base/CSize.h"
#include "platform/base/CString.h"
#include "widgets/CDlgSplitter.h"
#include "widgets/CToolBarExXP.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelListCtrlBase.h"

class CFont;
class CViewInfo;
class CStockInfo;
class CUserRights;
class PacketReader;

class CDlgKxInfoDataBrowse : public CZelBaseDialog {
public:
    static constexpr UINT IDD_POPUP = 10034;
    static constexpr UINT IDD_EMBEDDED = 30872;
    static constexpr int IDC_TITLE_LIST = 10158;
    static constexpr int IDC_CAPTION = 10283;
    static constexpr int IDC_CONTENT = 256;
    static constexpr UINT IDR_TOOLBAR = 10125;
    static constexpr UINT ID_ADD_FAVORITE = 32881;
    static constexpr UINT ID_SAVE_AS = 32882;
    static constexpr UINT ID_OPEN_BROWSER = 32883;
    static constexpr UINT ID_DELETE_FAVORITE = 32884;
    static constexpr UINT ID_FIND = 32885;
    // Runs the consulting service's grade wizard.
    static constexpr UINT ID_UPGRADE_GRADE = 34485;
    static constexpr UINT_PTR kRefreshTimer = 1025;
    static constexpr UINT kRefreshMs = 10000;
    static constexpr int kToolBarWidth = 112;
    // The access states.
    static constexpr int kAccessNormal = 1;
    static constexpr int kAccessGradeLow = 0;
    static constexpr int kAccessDownloaded = -2;
    // The profile section of the saved window and pane sizes.
    static constexpr char kProfileSection[] = "信息地雷";
    static constexpr char kFavoritesFile[] = "最近收藏.fav";

    CDlgKxInfoDataBrowse(UINT nIDTemplate, CWnd* pParent);
    ~CDlgKxInfoDataBrowse() override;

    // The program's pop-up browser, or null.
    static CDlgKxInfoDataBrowse*& PopupInstance();
    // Positions in a records load: the next load selects the record at it
    // (-1 for none), then forgets it.
    static int& IndexToSelect();
    // Whether a list download runs; another waits until it ends.
    static bool IsDownloading();
    // The browser whose content pane the window is, or null.
    static CDlgKxInfoDataBrowse* OfContentPane(const CWnd* pane);

    BOOL CreateModeless() override;
    // Function keys and the keys of the typing box go to the active page's
    // view; F12 opens the trading window.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Loads the title list.
    void OpenInfo(const InfoBrowseParams& params);
    // Lays the panes out in the client area.
    void RecalcLayout();
    // Sorts the rows by the column's texts and lists them again; the row
    // of the select record while a load runs (else of the selection mark)
    // stays selected unless ignoreSelection.
    void SortTitleList(int column, BOOL descending, BOOL ignoreSelection);
    // 1 writes and shows the grade-upgrade page; 0 clears the content.
    void ShowGradePage(int flag);
    // Opens the download window for the attachment of the current item;
    // 1 when it was shown.
    int DownloadAttachment(int number);
    // Read marks of the listed items.
    InfoReadMarks& ReadMarks() { return m_readMarks; }
    DWORD RequestKey() const { return m_nKey; }
    // Writes what the content pane shows to the path with ".htm" (HTML)
    // or ".txt" appended.
    void SaveContent(const CString& path) const;
    // The favourites delete menu's choices: 1 rewrites the favourites file
    // without the selected rows and drops them, 2 deletes the file and
    // every row.
    void DeleteFavourites(int choice);

    CZelListCtrlBase m_list;
    CStatic m_caption;
    // The content pane: the information page's text pane, or its HTML
    // view for HTML.
    CViewInfo* m_pContent = nullptr;
    CToolBarExXP m_toolBar;
    // Appended to the first column's title "标题列表".
    CString m_strTitleSuffix;
    BOOL m_bFirstLayout = FALSE;
    BOOL m_bContentShown = TRUE;
    BOOL m_bListShown = TRUE;
    int m_nAccess = kAccessNormal;
    // The "星级" column is shown.
    BOOL m_bRatingShown = FALSE;
    // The tree display that owns an embedded browser.
    CWnd* m_pHost = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR nIDEvent);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnSplitterMoved(WPARAM wParam, LPARAM lParam);
    // The content and attachments of the current request, by the dialog's key.
    int OnAnswer(const PacketReader& answer);
    LRESULT OnClickUrl(WPARAM wParam, LPARAM lParam);
    // The consulting service's grade wizard, modal, of no window's.
    void RunGradeWizard();
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnAddFavorite();
    void OnSaveAs();
    void OnDeleteFavorite();
    // Opens the information search over the browser.
    void OnFind();

    DECLARE_MESSAGE_MAP()

private:
    class PaneSplitter : public CDlgSplitter {
    public:
        explicit PaneSplitter(CDlgKxInfoDataBrowse& owner) : m_owner(owner) {}
        BOOL Init() override;

    private:
        CDlgKxInfoDataBrowse& m_owner;
    };

    // A listed item: its index record, and for a favourite row the rest
    // of its favourite record.
    using OwnedRecord = InfoFavRecord;

    struct PathEntry {
        CString name;
        CString path;
        CString provider;
        CString ini;
    };

    // Loading.
    void LoadTitles(const InfoBrowseParams& params);
    bool IsSameList(const InfoBrowseParams& params) const;
    void ResetList();
    void PrepareColumns(const std::vector<InfoIndexRecord>* records);
    bool TakeStock(const InfoBrowseParams& params);
    void FillFavourites(const InfoFavRecord* favourites, int count);
    void FillRecords(const InfoBrowseParams& params);
    // With the rights asking for ratings and the first restricted item
    // published for a department, the "星级" column.
    void AddRatingColumn(const InfoIndexRecord& first, const CUserRights& rights);
    void FillDayGroups(InfoDateGroupList& groups);
    void FillDownloaded(const CString& text);
    OwnedRecord* Own(const InfoIndexRecord& record);
    int InsertRow(const CString& text, int image, const OwnedRecord* record);
    void SelectRow(int row);
    // Focuses the title list when the browser's window is the active one:
    // a refill that an answer brings while another window is active leaves
    // that window in front and with the keys.
    void FocusListWhenActive();
    int ReadMarkImageOf(const InfoIndexRecord& record, LONG today) const;
    void StartDownload(const CString& address);

    // Choosing an item.
    void OnItemChosen(const InfoIndexRecord* record);
    void ChooseNormal(const InfoIndexRecord* record);
    void ChooseDownloaded(const InfoIndexRecord* record);
    void MarkRead(const InfoIndexRecord& record);
    void RequestContent(const InfoIndexRecord& record, const PathEntry& entry, const StockCode* code);
    void ClearAttachments();
    // The path entry and stock an item is asked for with: a favourite's
    // own, else the list's.
    struct RowSource {
        PathEntry entry;
        const StockCode* code = nullptr;
    };
    RowSource SourceOf(const OwnedRecord& owned, bool favourite) const;
    // The row's image, -1 when the row cannot be read.
    int RowImage(int row) const;

    // Content.
    void TakeContent(const BYTE* data, LONG length);
    void ShowContentText(const CString& text);
    void ShowContentFile(const CString& path, const CString& text);
    void ClearContent() { ShowContentText(CString()); }
    void SetCaptionText(const CString& text);

    bool ForwardKey(WPARAM key, LPARAM flags);

    // Tool bar.
    void EnableCommand(UINT id, BOOL enable);
    std::vector<int> SelectedRows() const;
    const OwnedRecord* RowRecord(int row) const;

    // Saved sizes.
    void ReadSavedLayout();
    void SaveLayout();
    // The size of "A" in the list's font.
    CSize LetterSize();

    PaneSplitter m_splitter{*this};
    // Whose attachments are current: a copy of its index record.
    std::unique_ptr<InfoIndexRecord> m_pAttachSource;
    InfoAttachList m_attachments;
    int m_nAttachIndex = -1;
    // Only while a load runs: the record its fill selects.
    const InfoIndexRecord* m_pSelectRecord = nullptr;
    std::vector<BYTE> m_sortDescending;
    InfoReadMarks m_readMarks;
    std::vector<std::unique_ptr<OwnedRecord>> m_records;
    CStockInfo* m_pStock = nullptr;
    // The list's font, of the display settings.
    CFont* m_pListFont = nullptr;
    PathEntry m_path;
    UINT m_nTemplate;
    int m_savedLayout[8] = {};
    DWORD m_nKey;
    // What the content pane shows, for "另存为...".
    CString m_contentText;
    BOOL m_bContentHtml = FALSE;
    // The list download this browser runs, 0 for none.
    DWORD m_nDownload = 0;
    // The downloaded list's item texts.
    std::vector<CString> m_downloadedTexts;
};
