#pragma once
// What a page frame's main link asks of the report pages: on a full
// re-request the open report page's active grid opens the stock of its
// current row again, so that the row's page is asked for anew; a report
// parameter goes to the active grid of a page view's table container.

#include "platform/base/WinTypes.h"

class CWnd;

// Nothing when no report page is open or its grid has no current row.
void ReopenReportPageStock();

// The active grid of the page view's table container takes the value as
// its report parameter; FALSE when the view hosts no table container.
BOOL SetActiveGridReportParam(CWnd* pageView, LPARAM value);
