// Showing a record in the page that shows it: the report page, the detail
// page.
#include "platform/base/CRect.h"
#include "platform/core/CRuntimeClass.h"
#include "shell/CKxControlApp.h"
#include "shell/PageFrame.h"
#include "shell/PageTypeApi.h"
#include "views/CViewCutPage.h"

namespace {

constexpr char kDetailPageViewClass[] = "CViewDetail";

// The active page view of the page of the id, which is opened when it is
// not; none when it cannot be.
CViewCutPage* ActivePageViewOfPage(int pageId) {
    // TRUE asks for the page to be opened when it is not open yet.
    PageFrame* page = FindOpenPageView(pageId, TRUE);
    return page ? dynamic_cast<CViewCutPage*>(page->GetActivePageView()) : nullptr;
}

}  // namespace

// An unknown class name gives FALSE, and a view of a derived class counts as a match.
BOOL CViewCutPage::IsViewOfClass(LPCSTR className) const {
    const CRuntimeClass* wanted = CRuntimeClass::FromName(className);
    return wanted != nullptr && IsKindOf(wanted);
}

void CViewCutPage::ShowRecord(const PageInfo& record, BOOL refresh) {
    // The page must hold the record before its regions are laid out and refreshed.
    OpenPage(record, TRUE, TRUE, 0, 0, FALSE);
    LayoutRegions(CRect(), -1);
    if (refresh) Refresh();
}

// A page id of 0 means the report page. Returns 0, with nothing shown, when no view can be found.
int CViewCutPage::OpenRecordInReport(const PageInfo& record, int pageId, BOOL refresh) {
    if (pageId == 0) pageId = kPageTypeReport;
    const bool reportView = pageId == kPageTypeReport && IsViewOfClass(kReportViewClass);
    CViewCutPage* target = nullptr;
    if (IsSplitPane()) {
        if (reportView) {
            target = ActivePageViewOfPage(kPageTypeReport);
            // A report view in a split pane prefers the report page's active view and takes the
            // record itself when there is none.
            if (target == nullptr) target = this;
        } else if (pageId == kPageTypeDetail && IsViewOfClass(kDetailPageViewClass)) {
            target = this;
        }
    } else if (reportView) {
        target = this;
    }
    if (target == nullptr) target = ActivePageViewOfPage(pageId);
    if (target == nullptr) return 0;
    target->ShowRecord(record, refresh);
    return 1;
}

// Here 0 means the detail page, and a view keeps the record just when it is a split pane of the
// wanted kind. A report view outside a split pane goes through the page look-up, unlike in
// OpenRecordInReport.
int CViewCutPage::OpenRecordInPage(const PageInfo& record, int pageId, BOOL refresh) {
    if (pageId == 0) pageId = kPageTypeDetail;
    const bool ownPage = (pageId == kPageTypeReport && IsViewOfClass(kReportViewClass)) ||
                         (pageId == kPageTypeDetail && IsViewOfClass(kDetailPageViewClass));
    CViewCutPage* target = IsSplitPane() && ownPage ? this : ActivePageViewOfPage(pageId);
    if (target == nullptr) return 0;
    target->ShowRecord(record, refresh);
    return 1;
}
