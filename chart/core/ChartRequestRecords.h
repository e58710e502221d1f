#pragma once
// What chart objects hand their view with a request (CKxView::OnObjectRequest)
// for the codes that carry a record.

#include "platform/base/CString.h"
#include "platform/base/Handle.h"

// 26006, 26009, 26080: a context menu at the point (view client pixels).
struct ChartMenuRequest {
    int x = 0;
    int y = 0;
};

// 30010: a tip showing the text under the title.
struct ChartTipRequest {
    CString title;
    CString text;
};

class CKxBase;

// 28729: the data-edit window the view made for the owner, the region
// whose bars it edits ("修改数据").
struct DataEditRequest {
    CKxBase* owner = nullptr;
    HWND window;
};
