#pragma once
// What a page frame's "Compile Data" channel asks of the analysis report
// page: its report grid for a job (the page opened first by the frame's
// command when the frame does not show it), and the interval report
// opened on a stage sort's choices.

#include "platform/base/WinTypes.h"

class CWnd;

// The active grid of the analysis page the frame shows, or of the one the
// command opens; null when there is none.
CWnd* FindAnalysisReportGrid(CWnd* frame, UINT command);
// The analysis page opened on the interval report of the record's sort
// type, the frame's page record copied; the grid's answer to the record,
// 0 when the page or grid could not be had.
LRESULT OpenIntervalReportPage(CWnd* frame, LPARAM stageSortRecord);
