/*
 * Prints a grid page by page, driven by PrintGrid's own dialog and loop or by a framework that
 * calls OnBeginPrinting and OnPrint itself. OnBeginPrinting has to come first: it measures font
 * and paper into a state shared by the grids, counts the pages and names the output file. OnPrint
 * then draws the page in m_nCurPage from top to bottom: title, fixed rows, the ordinary rows that
 * fit, footer. It moves the window origin before the bands below the title, so their code can
 * count y from 0.
 */
#include "grid/GridPrinter.h"

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

#include "foundation/CPublicData.h"
#include "grid/CKxGridCtrl.h"
#include "platform/afx/CPrintInfo.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/PrintFileApi.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/PrintApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/Clock.h"
#include "widgets/PrintLayout.h"

namespace {

// What OnBeginPrinting measured, for every grid that prints.
struct GridPrintState {
    int charWidth = 1;
    int lineHeight = 1;
    CSize logicalPage;
    CSize devicePage;
    int rowsHeight = 0;
};

GridPrintState& PrintState() {
    // One state for the process, so one grid's printing has to end before another's
    // OnBeginPrinting.
    static GridPrintState state;
    return state;
}

constexpr UINT kPrintTitleFont = 2016;   // "打印标题文本"
constexpr UINT kPrintFooterFont = 2017;  // "打印页脚文本"

CFont* PrintFont(UINT fontId) {
    const FontItem* item = GetPublicData()->GetFontItem(fontId);
    return item ? item->GetFont() : nullptr;
}

// The font made bold; the default font when there is none.
void MakeBoldFont(CFont* font, CFont& bold) {
    LOGFONT logFont{};
    if (!font || !font->GetLogFont(&logFont)) {
        CFont::FromHandle(HFONT(GetStockObject(DEFAULT_GUI_FONT)))->GetLogFont(&logFont);
    }
    logFont.lfWeight = 700;
    bold.CreateFontIndirect(&logFont);
}

// Selects an object for as long as it lives.
class SelectScope {
public:
    SelectScope(CDC* dc, CFont* font) : m_dc(dc), m_previous(font ? dc->SelectObject(font) : nullptr) {}
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;
    ~SelectScope() {
        if (m_previous) m_dc->SelectObject(m_previous);
    }

private:
    CDC* m_dc;
    CFont* m_previous;
};

// The grid flags that rule the printed cells' lines.
constexpr unsigned kPrintHorzLines = CKxGridCtrl::kHorzLines | CKxGridCtrl::kBothLines;
constexpr unsigned kPrintVertLines = CKxGridCtrl::kVertLines | CKxGridCtrl::kBothLines;

void DrawLine(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

}  // namespace

std::vector<int> GridPrinter::GetPrintPageStarts() const {
    // The list is not empty even without ordinary rows; OnPrint relies on that.
    std::vector<int> starts{m_grid.m_fixedRowCount};
    int height = 0;
    for (int row = m_grid.m_fixedRowCount; row < m_grid.m_rowCount; ++row) {
        height += m_grid.GetRowHeight(row);
        // With rowsHeight 100 and rows 40 high from row 1, rows 1 and 2 reach 80 and row 3 makes
        // 120, so row 3 starts a page and the height restarts at 40. The second test keeps a first
        // row taller than the page from being listed twice.
        if (height > PrintState().rowsHeight && row > starts.back()) {
            starts.push_back(row);
            height = m_grid.GetRowHeight(row);
        }
    }
    return starts;
}

void GridPrinter::PrintGrid() {
    CPrintInfo info;
    CPrintDialog& dialog = *info.m_pPD;
    dialog.m_pd.Flags |= PD_RETURNDC | PD_COLLATE;
    dialog.m_pParentWnd = &m_grid;
    if (dialog.DoModal() != IDOK) return;
    CDC printer;
    // Takes the DC out of the dialog data, which leaves printer as its one owner.
    if (!printer.Attach(std::exchange(dialog.m_pd.hDC, HDC()))) {
        AfxMessageBox("装入打印机失败！");
        return;
    }
    printer.m_bPrinting = TRUE;
    const CWinApp* app = AfxGetApp();
    const CString title = app && app->m_pszAppName ? app->m_pszAppName : "";
    info.m_rectDraw.SetRect(0, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES));
    // Must precede the loop, whose last page it sets.
    OnBeginPrinting(&printer, &info);
    // The name is still empty when OnBeginPrinting returned early, for a grid without ordinary
    // rows.
    const CString output = info.m_strOutputFile.IsEmpty() ? DefaultPrintFile(PrintedTitle()) : info.m_strOutputFile;
    DOCINFO doc;
    doc.lpszDocName = title;
    doc.lpszOutput = output;
    if (printer.StartDoc(&doc) <= 0) return;
    bool failed = false;
    for (UINT page = info.GetMinPage(); page <= info.GetMaxPage() && !failed; ++page) {
        failed = printer.StartPage() <= 0;
        if (failed) break;
        info.m_nCurPage = page;
        OnPrint(&printer, &info);
        failed = printer.EndPage() <= 0;
    }
    OnEndPrinting(&printer, &info);
    if (failed) {
        printer.AbortDoc();
        return;
    }
    TellPrintedFile(output, printer.EndDoc() > 0);
}

void GridPrinter::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    if (!dc || !info || m_grid.m_rowCount <= m_grid.m_fixedRowCount) return;
    GridPrintState& state = PrintState();
    {
        SelectScope font(dc, PrintFont(kPrintTitleFont));
        const CSize extent = dc->GetTextExtent("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ", 52);
        state.charWidth = std::max(1, static_cast<int>(extent.cx / 52));
        state.lineHeight = std::max(1, static_cast<int>(extent.cy));
    }
    state.devicePage = CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    CRect visible;
    m_grid.GetVisibleCellRange(&visible);
    // The eight extra characters are side room: OnPrint shifts the page right by four and ends the
    // title band four short of the page width.
    state.logicalPage.cx = std::max<LONG>(1, visible.right + 8 * state.charWidth - visible.left);
    // The paper's proportions keep both axes at one scale: 1000 units wide on 2000 by 3000 dots
    // gives 1500 high. The product is formed in long long so that it does not overflow.
    state.logicalPage.cy = static_cast<LONG>(static_cast<long long>(state.logicalPage.cx) * state.devicePage.cy /
                                             std::max<LONG>(1, state.devicePage.cx));
    // Of the six lines, three lie above the headings, two are the footer band and one is slack:
    // 1500 high with lines of 20 and headings of 30 leaves 1350.
    state.rowsHeight = state.logicalPage.cy - 6 * state.lineHeight - m_grid.GetFixedRowHeight();
    // Counted last, since GetPrintPageStarts reads rowsHeight.
    info->SetMaxPage(static_cast<UINT>(GetPrintPageStarts().size()));
    info->m_nCurPage = 1;
    // The document's file is named after the title the pages print under.
    if (info->m_strOutputFile.IsEmpty()) info->m_strOutputFile = DefaultPrintFile(PrintedTitle());
}

void GridPrinter::OnPrint(CDC* dc, CPrintInfo* info) {
    const GridPrintState& state = PrintState();
    CRect visibleRect;
    const GridCellRange visible = m_grid.GetVisibleCellRange(&visibleRect);
    // The draw rectangle is in the units of the caller's mapping (printer
    // dots from PrintGrid, the view's units from the framework's cycle):
    // it is measured on the paper before the page's own mapping is set.
    CRect draw = info->m_rectDraw;
    dc->LPtoDP(&draw);
    SelectScope font(dc, PrintFont(kPrintTitleFont));
    // The mode comes first, as the fixed mapping modes ignore the extents.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(state.logicalPage);
    dc->SetViewportExt(state.devicePage);
    dc->DPtoLP(&draw);
    const int width = std::min(static_cast<int>(visibleRect.Width()), static_cast<int>(draw.Width()));
    const PrintLayout& layout = *GetDrawSettings();
    // A negative origin moves the drawing right: margin 10 and characters 8 wide give -42, so x 0
    // lies 42 units in.
    const int left = -(layout.leftMargin + 4 * state.charWidth);
    dc->SetWindowOrg(left, 0);

    const int top = layout.topMargin;
    PrintTitle(dc, info, CRect(0, top, state.logicalPage.cx - 4 * state.charWidth, top + 2 * state.lineHeight));
    const int headingsTop = top + 3 * state.lineHeight;
    dc->SetWindowOrg(left, -headingsTop);
    PrintPage(dc, visible, width);
    dc->SetWindowOrg(left, -(headingsTop + m_grid.GetFixedRowHeight()));

    const std::vector<int> starts = GetPrintPageStarts();
    // Pages count from 1; a number past the end prints the last page's rows.
    const std::size_t page = std::min<std::size_t>(info->m_nCurPage - 1, starts.size() - 1);
    int y = 0;
    // The fit test mirrors the break in GetPrintPageStarts; the two must change together.
    for (int row = starts[page]; row < m_grid.m_rowCount && y + m_grid.GetRowHeight(row) <= state.rowsHeight; ++row) {
        PrintRow(dc, row, y, visible, width, FALSE);
        y += m_grid.GetRowHeight(row);
    }

    dc->SetWindowOrg(left, -(state.logicalPage.cy - 2 * state.lineHeight));
    PrintHeaderFooter(dc, info, CRect(0, 0, width, 2 * state.lineHeight));
    dc->SetWindowOrg(0, 0);
}

void GridPrinter::PrintRow(CDC* dc, int row, int y, const GridCellRange& visible, int width, BOOL header) {
    const int height = m_grid.GetRowHeight(row);
    const unsigned lines = m_grid.m_flags;
    int x = 0;
    auto printCell = [&](int column, BOOL fixed) {
        const int columnWidth = m_grid.GetColumnWidth(column);
        // A column that does not fit whole is skipped and x stays: at width 100, columns of 60, 50
        // and 30 print the first and the third.
        if (x + columnWidth > width) return;
        const CRect rect(x, y, x + columnWidth - 1, y + height - 1);
        if (fixed) {
            m_grid.DrawFixedCell(dc, row, column, rect, TRUE, CKxGridCtrl::kCellPlain);
        } else {
            m_grid.DrawCell(dc, row, column, rect, TRUE, CKxGridCtrl::kCellPlain);
        }
        if (lines & kPrintHorzLines) DrawLine(dc, rect.left, rect.bottom, rect.right + 1, rect.bottom);
        if (lines & kPrintVertLines) DrawLine(dc, rect.right, rect.top, rect.right, rect.bottom + 1);
        x += columnWidth;
    };
    // Cells draw their right edge, so the row's left edge needs a line of its own.
    if (lines & kPrintVertLines) DrawLine(dc, 0, y, 0, y + height);
    for (int column = 0; column < m_grid.m_fixedColumnCount; ++column) printCell(column, TRUE);
    // A negative minColumn names no column; the fixed ones are printed by then.
    if (visible.minColumn < 0) return;
    for (int column = visible.minColumn; column <= visible.maxColumn; ++column) printCell(column, header);
}

// Prints just the fixed rows; OnPrint adds the page's ordinary rows.
void GridPrinter::PrintPage(CDC* dc, const GridCellRange& visible, int width) {
    int y = 0;
    for (int row = 0; row < m_grid.m_fixedRowCount; ++row) {
        PrintRow(dc, row, y, visible, width, TRUE);
        y += m_grid.GetRowHeight(row);
    }
}

CString GridPrinter::PrintedTitle() const {
    const PrintLayout& layout = *GetDrawSettings();
    // Also names the print file, so a changed title changes that too.
    return layout.title.IsEmpty() ? m_grid.GetTitle() : layout.title;
}

void GridPrinter::PrintTitle(CDC* dc, CPrintInfo*, const CRect& band) {
    dc->SetBkMode(TRANSPARENT);
    CRect rect = band;
    // The title uses the font OnPrint selected; the tip text at the right is bold.
    dc->DrawText(PrintedTitle(), rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CFont bold;
    MakeBoldFont(PrintFont(kPrintTitleFont), bold);
    {
        SelectScope font(dc, &bold);
        dc->DrawText(m_grid.GetTipText(), rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* previous = dc->SelectObject(&black);
    DrawLine(dc, band.left, band.bottom, band.right, band.bottom);
    dc->SelectObject(previous);
}

void GridPrinter::PrintHeaderFooter(CDC* dc, CPrintInfo* info, const CRect& band) {
    DrawLine(dc, band.left, band.top, band.right, band.top);
    CFont bold;
    MakeBoldFont(PrintFont(kPrintFooterFont), bold);
    // Declared after bold, so the old font returns before bold is destroyed.
    SelectScope font(dc, &bold);
    dc->SetBkMode(TRANSPARENT);
    CRect rect = band;
    // Drops the text half a line below the rule: 10 units with lines of 20.
    rect.OffsetRect(0, PrintState().lineHeight / 2);
    CString page;
    page.Format("第 %d 页,共 %d 页", static_cast<int>(info->m_nCurPage), static_cast<int>(info->GetMaxPage()));
    constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    dc->DrawText(page, rect, DT_LEFT | kFormat);
    const std::tm now = plat::Clock::LocalTime();
    CString time;
    time.Format("%04i/%02i/%02i-%02i:%02i:%02i", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour,
                now.tm_min, now.tm_sec);
    dc->DrawText(time, rect, DT_RIGHT | kFormat);
}
