#pragma once
// What the links of pages ask of a page view: to open a page record (a
// view with a table window hands it to the table, else its chart part
// opens it), and the inner view of the multi-stock page. Page views derive
// from a view class and from this interface.

class CWnd;
struct ViewParamBlock;

class PageRecordView {
public:
    virtual ~PageRecordView() = default;

    // Opens the page the record describes, then recalculates the page's
    // layout and refreshes it.
    virtual void OpenPageRecord(const ViewParamBlock& record) = 0;
    // The inner view of the multi-stock page view; null for other views.
    virtual PageRecordView* GetInnerView() { return nullptr; }
};
