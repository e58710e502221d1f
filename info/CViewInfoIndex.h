#pragma once
// The information-index page ("资讯索引"): the titles of a stock's
// information, of a favourites file or of a search result over the whole
// page. The content of an opened title shows in the page frame's
// information page, which the page asks the frame for with "Info Module
// Operate Message"; titles go to the favourites and out of a favourites
// file through the same message.
//
// Made by class name from page layouts (the split pages' content item).
// Given a stock and no list, it asks for the stock's F10 index and lists
// what comes back.

#include <memory>
#include <string>
#include <vector>

#include "info/InfoBrowseParams.h"
#include "platform/base/CString.h"
#include "views/CViewCutPage.h"
#include "widgets/CZelListCtrlBase.h"

class CCmdUI;
class CStockInfo;
class CViewInfo;
class PacketReader;
struct CommEvent;

class CViewInfoIndex : public CViewCutPage {
    DECLARE_DYNCREATE(CViewInfoIndex)
public:
    static constexpr UINT kTitleListId = 30776;
    static constexpr DWORD kTitleListStyle = 0x5081CC09;
    static constexpr BYTE kTitleListType = 21;
    static constexpr UINT kMenuId = 466;
    static constexpr UINT kAddFavouritesCommand = 30796;
    static constexpr UINT kDeleteCommand = 30797;
    static constexpr UINT kSelectAllCommand = 30798;
    // The operation of "Info Module Operate Message" that empties the page.
    static constexpr WPARAM kEmptyOperation = 6;
    // The image of a favourite row.
    static constexpr int kFavouriteImage = 1;
    // Content requests go only to the local answer provider with this flag.
    static constexpr UINT kLocalOnlyFlag = 8;

    CViewInfoIndex();
    ~CViewInfoIndex() override;

    // Lists the titles; a kind of 'Y', 'N', 'y' or 'n' becomes the
    // local-read marker ('Y' and 'y' ask only the local provider).
    void OpenInfoList(const InfoBrowseParams& params);
    // Asks the frame's information page for the open title's content.
    void Refresh() override;
    // The page frame's information page for the request code, or null.
    CViewInfo* GetInfoBrowerView(std::uint32_t requestCode);
    // The list's colours, font and hidden header of the display settings.
    void ApplyDisplaySettings();
    int OnCompileUpdate(WPARAM code, LPARAM data) override;
    std::string BuildRegionRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;

    CZelListCtrlBase& TitleList() { return m_list; }
    char LocalReadMarker() const { return m_cLocalRead; }
    const CString& ListPath() const { return m_strListPath; }

protected:
    int OnCreateIndex(LPCREATESTRUCT lpCreateStruct);
    void OnSizeIndex(UINT nType, int cx, int cy);
    void OnDestroy();
    LRESULT OnListOpen(WPARAM wParam, LPARAM lParam);
    LRESULT OnModuleOperate(WPARAM wParam, LPARAM lParam);
    // The list's index answer goes to OnAnswer, every other report to the
    // page's regions.
    LRESULT OnCommReport(const CommEvent& report);
    // 1 for an F10 index answer to the list's request, listed.
    int OnAnswer(const PacketReader& answer);
    void OnAddFavourites();
    void OnDeleteSelected();
    void OnSelectAll();
    void OnUpdateSelectionCommand(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void CreateTitleList();
    void PlaceTitleList();
    int RowImage(int row) const;
    const BYTE* RowData(int row) const;
    // The favourite record of a row: a favourite's own, else the index
    // record with the page's stock and path entry.
    InfoFavRecord FavouriteOfRow(int row) const;
    void AddRow(const CString& text, const BYTE* record, std::size_t size, int image);
    void SelectRow(int row);
    // Writes the unselected rows to the favourites file and drops the
    // selected ones; false when the file cannot be written.
    bool RewriteFavouritesFile();

    CZelListCtrlBase m_list;
    const BYTE* m_pOpenTitle = nullptr;
    std::vector<std::unique_ptr<std::vector<BYTE>>> m_records;
    CStockInfo* m_pStock = nullptr;
    CString m_strEntryName;
    CString m_strListPath;
    CString m_strListProvider;
    CString m_strListFile;
    char m_cLocalRead = '-';
    // The page's own list came from a request of the page's stock.
    bool m_bOwnList = false;
};
