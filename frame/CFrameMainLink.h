#pragma once
// The page frame's main data object: the chart library's link object,
// whose main-data operations the frame answers.

#include <string>
#include <vector>

#include "formula/CZelMainLink.h"
#include "frame/CodeListRequestApi.h"
#include "platform/base/Handle.h"

class CKxChildFrame;
class CWnd;

class CFrameMainLink : public CZelMainLink {
public:
    explicit CFrameMainLink(CKxChildFrame& frame) : frame_(frame) {}

    CKxChildFrame& Frame() const { return frame_; }

    // The frame's answer (CKxChildFrame::IsOfflineAnswer).
    BOOL IsOfflineAnswer(const CommEvent* event) override;
    // Outside a page file's opening, the active page view asks for its
    // page's data again (RequestPageAgain).
    // A split analysis page without an active page view sends the
    // requests of all its units in one batch.
    void OnAfterLoad() override;
    // The requests of the page's views under the index (those of every
    // unit of a split analysis page, else of the active page view): their
    // packets appended to packets, or dropped without them, and the stocks
    // they want pushed appended to stocks, whose size is answered.
    int BuildReportRequestsEx(StockRecordList& stocks, int requestIndex, std::vector<std::string>* packets) const;
    // The same, then the stocks of the main frame's order bar while it
    // shows.
    int BuildReportRequests(StockRecordList& stocks, int requestIndex,
                            std::vector<std::string>* packets) const override;
    // The stocks whose pushes the page wants (every unit's and the order
    // bar's), the one list every request that subscribes carries: the
    // servers keep only the list of the latest request. The views build
    // their requests for it under the index of the send it goes with, as
    // a region keeps the index it built its requests under.
    StockRecordList PushStocks(int requestIndex) const;
    // The page record of the active page view's chart part; null without
    // a page view.
    ViewParamBlock* GetPageData() const;
    // The view flags of the active page view's chart part, its special
    // page states among them; 0 without a page view.
    int GetPageState() override;
    // The view (null: the frame's active content view), when it is a page
    // view, follows the page kind of its chart part; the view's answer, 0
    // for another window.
    int ApplyPageKind(CWnd* view) const;
    // The stock after (before) the code in its sub-market's table,
    // wrapping round and skipping records without a code; null when there
    // is no other.
    CStockInfo* NextStock(const StockCode* code) const;
    CStockInfo* PreviousStock(const StockCode* code) const;
    // A copy of the program-wide link text, which nothing in this program
    // fills: always empty.
    std::string GetLinkText() const;
    // As a form request of the frame to the information site
    // (InfoCommandApi.h).
    void ZelInfoCommand(const BYTE* packet, int length) override;
    // The frame's link command (LinkCommandApi.h).
    int OnChartCommand(UINT id, const void* data) override;
    // The page view whose stock is the frame's current one, which new
    // chart objects take as their view: the frame's active page view, else
    // the one active or set last while it lives (the frame may show a
    // window that is no page view); null without one.
    CWnd* GetStockHolder();
    void SetStockHolder(CWnd* view);

private:
    CKxChildFrame& frame_;
    HWND holder_ = HWND();
};
