#pragma once
// "系统设置": the one modal sheet in which the user edits colours, fonts
// and the value options. Each page is filed under its template id (its
// key), so callers open the sheet on a page by key as well as by index.
// The sheet has no Apply button and no context help; it deletes the pages
// it owns (record flags with bit 0 clear) when it goes.

#include <vector>

#include "platform/base/WinTypes.h"
#include "widgets/CKxPropertySheetBase.h"

class CPropertyPage;

class CSystemSetProSheet : public CKxPropertySheetBase {
    DECLARE_DYNAMIC(CSystemSetProSheet)
public:
    // Bit 0 of a record's flags: the caller keeps the page.
    static constexpr int kCallerOwnsPage = 1;

    CSystemSetProSheet(LPCTSTR pszCaption, CWnd* pParent, UINT iSelectPage);
    ~CSystemSetProSheet() override;

    CSystemSetProSheet(const CSystemSetProSheet&) = delete;
    CSystemSetProSheet& operator=(const CSystemSetProSheet&) = delete;

    // Opens the sheet with its pages for the parent, on the page of the
    // index or key (SelectStartPage); the sheet's result.
    static INT_PTR RunSettings(CWnd* pParent, int nStart);

    BOOL OnInitDialog() override;

    // A null page is ignored.
    void AddPageItem(CPropertyPage* pPage, int nKey, int nFlags);
    // A number below the page count is an index, any other a key. 0, the
    // first page staying shown, when no page has the key.
    BOOL SelectStartPage(int nStart);
    // The first page filed under the key; null when none.
    CPropertyPage* FindPage(int nKey) const;

private:
    struct PageRecord {
        int flags;
        CPropertyPage* page;
        int key;
    };

    std::vector<PageRecord> m_records;
};
