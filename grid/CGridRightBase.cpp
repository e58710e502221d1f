/*
 * Gives the small panel grids their common behaviour: input is passed up to the parent window, and
 * rows are written at fixed places. Double clicks and keypad plus or minus go straight to the
 * parent. Other keys are offered to it first and reach the table only if it declines. The current
 * stock comes from the active page view, so the grid keeps none itself.
 */
#include "grid/CGridRightBase.h"

#include "foundation/CPublicData.h"
#include "messages/RegisteredMessages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "views/CViewCutPage.h"
#include "views/PanelRequestArgs.h"

IMPLEMENT_DYNCREATE(CGridRightBase, CKxGridTable)

std::string CGridRightBase::BuildPanelRequests(PanelRequestArgs& args) {
    // The base has no packets to ask for: length 0 and an empty string say so.
    if (args.length != nullptr) *args.length = 0;
    return std::string();
}

CFont* CGridRightBase::GetCellFont(int row, int column) const {
    const FontItem* item = GetPublicData()->GetFontItem(kCellFontItem);
    return item != nullptr ? item->GetFont() : CKxGridTable::GetCellFont(row, column);
}

void CGridRightBase::OpenRowStock(UINT code, int x, int y) {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_LBUTTONDBLCLK, code, MAKELPARAM(x, y));
}

CStockInfo* CGridRightBase::GetCurrentStock() const {
    CViewCutPage* view = const_cast<CGridRightBase*>(this)->GetActivePageView();
    return view != nullptr ? view->GetCurrentStockInfo() : nullptr;
}

void CGridRightBase::DrawRows(CDC* dc, int first, int last, BOOL selected, UINT flags) {
    (void)selected;
    // The selected state is replaced by FALSE, so no row is drawn as selected.
    CKxGridTable::DrawRows(dc, first, last, FALSE, flags);
}

void CGridRightBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CWnd* parent = GetParent();
    if (nChar == VK_ADD || nChar == VK_SUBTRACT) {
        if (parent != nullptr) parent->SendMessage(WM_KEYDOWN, nChar, MAKELPARAM(nRepCnt, nFlags));
        return;
    }
    // Passed by address: the parent may replace the key, and the table then handles the
    // replacement.
    UINT key = nChar;
    if (parent != nullptr &&
        parent->SendMessage(g_msgParent, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&key)) != 0) {
        return;
    }
    CKxGridTable::OnKeyDown(key, nRepCnt, nFlags);
}

int CGridRightBase::WriteFieldRow(int row, WORD titleField, const CString& title, WORD valueField,
                                  const CString& value) {
    // By field id, the column widened to the text.
    constexpr UINT kRowFlags = 0x15;
    // Rows stand at fixed places: those before a missing row wait empty.
    while (row >= GetRowCount()) {
        // With one row present and row 3 wanted, rows 1 and 2 are inserted blank and row 3 with
        // the title. A failed insertion ends the loop with -1.
        if (InsertRow(row == GetRowCount() ? title.GetString() : "") < 0) return -1;
    }
    SetCellText(row, titleField, title, kRowFlags, nullptr);
    SetCellText(row, valueField, value, kRowFlags, nullptr);
    return row;
}
