#pragma once
// The page view's tool commands, a command target its view routes to
// after its own map: the trading window beside the right-hand pane, the
// export of the page's data, the big-order dialog, the interval
// statistics and the data editor, the last three made by class name from
// other parts of the program.

#include "platform/afx/CCmdTarget.h"
#include "platform/base/CRect.h"
#include "platform/base/CString.h"

class CCmdUI;
class CKxBase;
class CViewCutPage;
struct DataEditRequest;

class PageToolCommands : public CCmdTarget {
public:
    explicit PageToolCommands(CViewCutPage& view) : m_view(view) {}

    // The export dialog offering the formats (ExportFileChoice), then the
    // question whether to write (or overwrite) the file chosen: the file
    // and its kind after Yes, else an empty name.
    CString AskExportFile(int formats, int* kind);
    // A shown trading window moves to the rectangle (logical units), or
    // hides without one.
    void PlaceTradeWindow(const RECT* rect);
    // 28729 from a K-line region: the one data editor of the process
    // (made on first use) edits the asking region; 1 with its window in
    // the record.
    int OpenDataEditor(DataEditRequest* request);
    // The interval statistics run modally: marked (28716) over the
    // requesting K-line or intraday region's marked interval (0 when it
    // has none); else over all bars of a K-line region, or the day of any
    // other page's stock.
    int ShowIntervalStatistics(CKxBase* object, BOOL marked);
    // Day bars or longer: periods 6 to 8, and the multi-day period unless
    // the profile counts its days in minutes.
    static BOOL IsDayBasedPeriod(int period);

protected:
    // 30018: the trading window shown or hidden; made on first use by the
    // trading library in the page's right-hand pane.
    void ToggleTradeWindow();
    // 30040 ("导出到…"): the export dialog's file, after the user agreed,
    // written by the table window, or by the main region (kind 2 by the
    // view's own export).
    void ExportPageData();
    // 28408 ("大单"): the big-order dialog, one for the process made on
    // first use with the view as owner, shown.
    void ShowMassDataDialog();
    // 30065 ("区间统计"): the page's main region, unmarked; on with a
    // stock on any chart page.
    void OnIntervalStatisticsCommand();
    void OnUpdateIntervalStatisticsCommand(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    CViewCutPage& m_view;
};
