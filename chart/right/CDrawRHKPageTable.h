#pragma once
// The paged lists of the Hong Kong panel (broker queues, related
// securities): a header row with "<<<" and ">>>" that turn the pages and
// a caption, and below it the entries of one page placed column by
// column. Every entry starts with a colour prefix ('~', '`' or '^') and a
// blank.

#include <vector>

#include "chart/right/CDrawRTable.h"

class CDrawRHKPageTable : public CDrawRTable {
    DECLARE_DYNCREATE(CDrawRHKPageTable)
public:
    static constexpr int kPageTurnHit = 0;
    static constexpr int kNoHit = -1;

    CDrawRHKPageTable();

    BOOL IsKindOfClass() const override;
    // -1 keeps the current page (the first when it no longer exists);
    // its entries go to the list cells and the table is repainted.
    void ShowPage(int page);
    void Draw(CDC* dc, const RECT& clip) override;
    // Whether HitTestPage found something.
    int OnLButtonDown(UINT flags, int x, int y) override;
    // The header row's first and last cells turn the page (when there is
    // one) and answer 0; a list cell's text answers its number from 1;
    // nothing -1.
    int HitTestPage(int x, int y);

    // The prefix of a group number: '`', '^', '~' for 1, 2, 0 modulo 3.
    static char GroupPrefix(int group);

    int GetCurrentPage() const { return m_nPage; }
    int GetPageCount() const { return m_nPageCount; }
    int GetPageSize() const { return m_nPageSize; }
    const std::vector<CString>& GetListTexts() const { return m_list; }
    const CString& GetHeaderText() const { return m_header; }
    // The rows of entries in a column.
    int GetListRows() const { return m_nListRows; }

protected:
    // Entries then lie in rows rows of columns columns per page.
    void SetListShape(int rows, int columns);
    // Empties the list, its pages and the cells.
    void ClearList();
    // Takes the entries as the list; the page count from them, at least
    // room for one page.
    void SetList(std::vector<CString> entries, int countedEntries);
    // The header's rectangle (the first row across the table).
    CRect HeaderRect() const;

    std::vector<CString> m_list;
    int m_nPage = 0;
    int m_nPageCount = 0;
    int m_nPageSize = 0;
    int m_nListRows = 0;
    CString m_header;
    // Null: the colour items "港股相关证券标题背景" and "...前景".
    const COLORREF* m_pHeaderBack = nullptr;
    const COLORREF* m_pHeaderText = nullptr;
};
