// The table windows of the table pages: which page view hosts them, how an
// owned table is made, reused and shown.
#include <memory>

#include "foundation/ClassRoleApi.h"
#include "foundation/RunLog.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/WindowApi.h"
#include "shell/CKxControlApp.h"
#include "shell/MainFrameApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "views/CPageTableWnd.h"
#include "views/CViewCutPage.h"

namespace {

constexpr char kTableLogSource[] = "ViewCutPageReport";
constexpr int kTableLogLine = 301;

// A table window of the named class; none when no such class is known.
std::unique_ptr<CPageTableWnd> NewTableWindow(ClassRole role) {
    // The role may produce an object of another class. The cast then gives null and the object is
    // deleted here, so the caller gets either a table it owns or an empty pointer.
    CObject* object = CreateObjectOfRole(role);
    auto* table = dynamic_cast<CPageTableWnd*>(object);
    if (table == nullptr) delete object;
    return std::unique_ptr<CPageTableWnd>(table);
}

void LogTableFailure(CViewCutPage* host) {
    CString description;
    description.Format("创建TabBaseWnd失败！ -%s-", host ? static_cast<LPCTSTR>(host->GetTitleText()) : "父窗口NULL");
    WriteErrorLine(kLogModuleMain, kTableLogSource, kTableLogLine, description);
}

}  // namespace

// The two quote tables share a class role and a page type but have separate slots, so each keeps
// its own window. kNone, like a value outside the cases, opens nothing and gives 0.
int CViewCutPage::OpenTableWindow(PageTable table) {
    switch (table) {
        case PageTable::kQuote: return CreateTableWindow(kQuoteTable, ClassRole::kQuoteTable, kPageTypeReport);
        case PageTable::kSecondQuote:
            return CreateTableWindow(kSecondQuoteTable, ClassRole::kQuoteTable, kPageTypeReport);
        case PageTable::kDetail: return CreateTableWindow(kDetailTable, ClassRole::kDetailTable, kPageTypeDetail);
        case PageTable::kAnalysis:
            return CreateTableWindow(kAnalysisTable, ClassRole::kAnalysisTable, kPageTypeReportAnalysis);
        case PageTable::kNone: break;
    }
    return 0;
}

int CViewCutPage::CreateTableWindow(OwnedTable slot, ClassRole tableRole, int pageId) {
    // A copy, so the table opens the record as it stands now, even if finding the host page
    // changes the view's own record.
    const PageInfo page = *CKxBaseView::GetPageInfo();
    CViewCutPage* host = this;
    CKxChildFrame* frame = GetParentChildFrame();
    // A nested or hosted view, or one in a split frame, carries the table itself; otherwise the
    // active view of a page of type pageId is looked for.
    const bool hostsItself = TestViewFlags(viewflag::kNested | viewflag::kHosted) ||
                             (frame != nullptr && frame->m_nPageType == kPageTypeSplit);
    if (!hostsItself) {
        PageFrame* target = FindOpenPageView(pageId, FALSE);
        if (target == nullptr) target = FindOpenPageView(pageId, TRUE);
        // With no page found the host stays null, and the call ends in the log entry and the 0
        // below.
        host = nullptr;
        if (target != nullptr) {
            auto* active = dynamic_cast<CViewCutPage*>(target->GetActivePageView());
            if (active == nullptr) return 0;
            // The page's own view hosts the table it asks for; handing the
            // record to itself would come straight back here.
            if (active != this && !active->IsViewOfClass(kReportViewClass) && target != GetActiveChildFrame()) {
                return active->OpenRecordInReport(page, pageId, TRUE);
            }
            host = active;
        }
    }
    std::unique_ptr<CPageTableWnd>& table = m_tables[slot];
    // The object can outlive its window, so both are tested; an object whose window is gone, or
    // was never created, is replaced further down.
    const bool alive = table && ::IsWindow(table->m_hWnd);
    if (alive && host != nullptr) {
        host->SetTableWindow(table.get());
        if (!table->IsWindowEnabled()) table->EnableWindow(TRUE);
        table->AttachToView(host);
        table->OpenTablePage(page, 0, TRUE);
        table->RecalcLayout(CRect());
        table->InvalidateRect(nullptr, TRUE);
        ShowWindowIfChanged(table->m_hWnd, SW_SHOW);
        return 1;
    }
    // A live table gets here only without a host: it stays in its slot and the failure is logged.
    // Otherwise the slot takes a new object, which destroys the old one, and the window is created
    // only when there is a host.
    if (!alive) table = NewTableWindow(tableRole);
    if (host != nullptr && table && !alive && table->CreateTable(page, CRect(), host, CPageTableWnd::kTableWindowId)) {
        host->SetTableWindow(table.get());
        table->AttachToView(host);
        table->OpenTablePage(page, 0, TRUE);
        host->LayoutRegions(CRect(), -1);
        return 1;
    }
    LogTableFailure(host);
    return 0;
}
