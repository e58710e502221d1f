#pragma once
// Which page shows what: the page kind a system command opens, the page
// type of a page record and the page type that shows a quick code the
// user typed. Each answers -1 for none.

#include "platform/base/CString.h"

struct ViewParamBlock;

// What a quick code answers besides the page types: the page before, the
// ranking report and the line-drawing tool bar.
inline constexpr int kQuickCodePageBefore = -5;
inline constexpr int kQuickCodeRankingReport = 26236;

// The page kind of the chart view object (137, 134, 144, 135 or 136) of
// the analysis commands; -1 for any other command.
int MapSystemCommandToPageKind(UINT command);
// The report page (26201) for the quote report record (type 130) and the
// linked report record (type 272) unless its text starts with 'J', which
// the multi-chart page (29856) shows; -1 otherwise and for none.
int PageTypeOfPageInfo(const ViewParamBlock* info);
// The page type that shows the code (its text as typed, kind the spirit's
// kind of the choice): the report page for the report kind (4101), for no
// code on a stock of the market type 0x1400, for one digit of a numeric
// shortcut and for the quote and ranking shortcuts 60-69; the main-menu
// page (30121) for "0"; the detail, report, information and analysis pages for 1, 2, 5, 6,
// 9 and 10 in two or four characters; the browser for 71-76 and the
// multi-chart page for 80-89 and 8000-8999.
int PageTypeOfQuickCode(const CString& codeText, int kind);
