#pragma once
// The names of the pages shown, newest last, at most 21: the multi-chart
// views go back through them. A technical-analysis page enters twice in a
// row, once for the page it was reached from, unless the view that
// reopens it asked to skip that once. Main thread only.

#include <vector>

#include "platform/base/CString.h"

class PageFrame;

// Nothing without a frame or when the name is the newest already.
void RecordPageHistory(const PageFrame* frame, const CString& name);
// The name of the open page whose frame is the object, when there is one.
void RecordPageHistoryOfObject(const PageFrame* object);
// The next technical-analysis page is recorded once only.
void SkipNextPageHistory();
const std::vector<CString>& GetPageHistory();
// Emptied, the skip switch cleared (a new run).
void ClearPageHistory();
