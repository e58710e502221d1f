/*
 * Lists a figure's user lines and passes the chosen operation back to that figure. The row number
 * is the only link between the two: rows are added in GetUserLines order, and SelectedLine turns
 * the selected row back into the pointer at the same position. Whatever removes a line must
 * therefore remove its row too, or later commands reach the wrong line.
 */
#include "chart/lines/CDlgDrawLineList.h"

#include <algorithm>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/figure/CDrawLineTool.h"
#include "chart/figure/CKxMinuteFigure.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "widgets/PropertyListItem.h"

IMPLEMENT_DYNAMIC(CDlgDrawLineList, CZelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgDrawLineList, CZelBaseDialog)
    ON_COMMAND(CDlgDrawLineList::kPropertiesButton, &CDlgDrawLineList::OnProperties)
    ON_CONTROL(LBN_DBLCLK, CDlgDrawLineList::kLineList, &CDlgDrawLineList::OnProperties)
    ON_COMMAND(CDlgDrawLineList::kDeleteButton, &CDlgDrawLineList::OnDeleteLine)
    ON_COMMAND(CDlgDrawLineList::kDeleteAllButton, &CDlgDrawLineList::OnDeleteAll)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The figure's line operations the list uses.
constexpr int kListLineProperties = 0;
constexpr int kListLineDelete = 2;
constexpr int kListLineRemoveAll = 3;

}  // namespace

// The parent is kept as a view only if it really is a CKxView; otherwise m_pView is null and the
// commands do nothing.
CDlgDrawLineList::CDlgDrawLineList(CKxMinuteFigure* pFigure, CWnd* pParent)
    : CZelBaseDialog(IDD, pParent), m_pFigure(pFigure), m_pView(dynamic_cast<CKxView*>(pParent)) {}

void CDlgDrawLineList::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, kLineList, m_list);
}

BOOL CDlgDrawLineList::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    if (m_pFigure) {
        for (const CDrawLineTool* line : m_pFigure->GetUserLines()) {
            PropertyListItem row;
            row.extra = line->GetPen().lopnColor;
            row.text = line->GetLineName();
            m_list.InsertItem(-1, &row);
        }
    }
    m_list.SetCurSel(0);
    CenterWindow();
    return TRUE;
}

CDrawLineTool* CDlgDrawLineList::SelectedLine(int* row) {
    *row = m_list.GetCurSel();
    // The row has already been written at this point, so the caller gets it even when null is
    // returned.
    if (!m_pFigure || !m_pView || *row < 0) return nullptr;
    const std::vector<CDrawLineTool*>& lines = m_pFigure->GetUserLines();
    return static_cast<std::size_t>(*row) < lines.size() ? lines[static_cast<std::size_t>(*row)] : nullptr;
}

void CDlgDrawLineList::OnProperties() {
    int row = 0;
    if (CDrawLineTool* line = SelectedLine(&row)) m_pFigure->SetCurrentLine(line, m_pView, kListLineProperties, FALSE);
}

void CDlgDrawLineList::OnDeleteLine() {
    int row = 0;
    // Looked up before the row goes, because afterwards the same row number would name the line's
    // neighbour.
    CDrawLineTool* line = SelectedLine(&row);
    if (!line) return;
    // With three rows, deleting row 2 leaves a count of 2 and selects min(2, 1) = 1; deleting the
    // sole row gives -1, no selection.
    m_list.DeleteItem(row);
    // The next row takes the deleted one's place, as in any list.
    m_list.SetCurSel(std::min(row, m_list.GetCount() - 1));
    m_pFigure->SetCurrentLine(line, m_pView, kListLineDelete, FALSE);
}

void CDlgDrawLineList::OnDeleteAll() {
    // Without a selected row nothing is deleted, even if the list has rows.
    if (!m_pFigure || !m_pView || m_list.GetCurSel() < 0) return;
    m_list.FreeItems();
    m_list.ResetContent();
    // The figure lets go of its lines without freeing them.
    const std::vector<CDrawLineTool*> lines = m_pFigure->GetUserLines();
    // The vector was copied by value above, so the pointers outlast the figure's own list; Delete
    // runs after the figure has let go of them.
    m_pFigure->OnLineCommand(m_pView, kListLineRemoveAll, TRUE);
    for (CDrawLineTool* line : lines) line->Delete();
    // Written at once, as 全部删除 does: the next stock or period reads the
    // drawings again and would bring the deleted lines back.
    if (const CStockInfo* stock = m_pView->GetPageStockInfo()) m_pFigure->LoadUserLines(stock, TRUE);
}

void CDlgDrawLineList::OnLButtonDown(UINT, CPoint) {
    // The message position is in screen coordinates, as WM_NCLBUTTONDOWN expects, while the
    // handler's own point is in client coordinates.
    const DWORD pressedAt = GetMessagePos();
    // Capture is given up first so that the system's move loop can take the mouse.
    ReleaseCapture();
    SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, static_cast<LPARAM>(pressedAt));
}
