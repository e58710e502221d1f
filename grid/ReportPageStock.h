#pragma once
// What a page frame's full re-request asks of the open report page: its
// active grid opens the stock of its current row again, so that the row's
// page is asked for anew.

// Nothing when no report page is open or its grid has no current row.
void ReopenReportPageStock();
