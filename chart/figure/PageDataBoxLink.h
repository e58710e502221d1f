#pragma once
// A region's data box as the region core sees it: a chart object that
// draws nothing itself and hands the region's cursor texts to the page's
// floating data box (CCutPageBox), the one its page frame makes. Showing
// or hiding the object shows or hides that box.

#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "platform/base/CString.h"

class CCutPageBox;
class CStockInfo;

class PageDataBoxLink : public CKxDrawObj {
public:
    // Layout codes of the regions' texts; the stock layouts start with a
    // date the box does not show, then the time.
    static constexpr int kIndexLayout = 1;

    explicit PageDataBoxLink(int layout);

    BOOL Show(BOOL visible, CKxView* view) override;
    void Draw(CDC* dc, const RECT& clip) override;
    // The texts go to the page's box, which shows them.
    void Fill(const std::vector<CString>& texts, const CStockInfo* stock);

    int GetLayout() const { return m_nLayout; }
    // The box's rows of the region's texts in the layout.
    static std::vector<CString> RowsOf(int layout, const std::vector<CString>& texts);

private:
    // The box of the view's page frame, made on first use when asked.
    CCutPageBox* PageBox() const;

    int m_nLayout;
};
