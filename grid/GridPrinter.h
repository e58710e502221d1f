#pragma once
// Printing a grid: a title band, the column headings and as many rows as
// fit on every page, and a footer with the page number and the time. The
// page is as wide as the visible part of the grid on the screen.

#include <vector>

#include "platform/base/CRect.h"
#include "platform/base/CString.h"

class CDC;
class CKxGridCtrl;
class CPrintInfo;
struct GridCellRange;

class GridPrinter {
public:
    explicit GridPrinter(CKxGridCtrl& grid) : m_grid(grid) {}

    // The print dialog, then the pages into the printer's document named
    // after the application.
    void PrintGrid();
    // Measures the print font and pages the rows; nothing without rows.
    void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    // One page: title, column headings, rows and footer.
    void OnPrint(CDC* dc, CPrintInfo* info);
    // Nothing to release: the fonts are the profile's.
    void OnEndPrinting(CDC* dc, CPrintInfo* info) {
        (void)dc;
        (void)info;
    }

private:
    // The print heading, else the grid's title.
    CString PrintedTitle() const;
    // The print heading, else the grid's title, with the tip text.
    void PrintTitle(CDC* dc, CPrintInfo* info, const CRect& band);
    // The header rows, as wide as the data rows.
    void PrintPage(CDC* dc, const GridCellRange& visible, int width);
    // The page number and the time.
    void PrintHeaderFooter(CDC* dc, CPrintInfo* info, const CRect& band);
    // The first data row of every printed page.
    std::vector<int> GetPrintPageStarts() const;
    // One row at y: the fixed columns and the visible ones up to width.
    void PrintRow(CDC* dc, int row, int y, const GridCellRange& visible, int width, BOOL header);

    CKxGridCtrl& m_grid;
};
