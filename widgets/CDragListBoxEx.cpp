/*
 * Draws a list whose rows can be dragged to a new place, and tells the parent about presses and
 * double clicks if it is a CDragListOwner. m_nKind decides which of these calls are made and
 * whether a row has an image. Each row's item data points to a DragListRow holding its label, so a
 * move has to carry that pointer along with the text.
 */
#include "widgets/CDragListBoxEx.h"

#include "formula/PublicFormulaObjects.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/gdi/ImageListApi.h"
#include "widgets/CDragListOwner.h"
#include "widgets/WindowFont.h"

BEGIN_MESSAGE_MAP(CDragListBoxEx, CDragListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

constexpr int kDragLabelIndent = 2;
constexpr int kKindThreeImage = 12;
constexpr int kKindThreeLabelShift = 18;
constexpr COLORREF kSelectedFrame = RGB(0x00, 0x7D, 0xFA);
constexpr COLORREF kUnselectedFrame = RGB(255, 255, 255);

}  // namespace

// These empty defaults let an owner override just the calls it needs.
void CDragListOwner::CommitRow(int) {}

void CDragListOwner::OnDragListDoubleClick(CDragListBoxEx*, const CString&) {}

CDragListBoxEx::CDragListBoxEx() = default;

// Destroys the window while this class's part of the object still exists.
CDragListBoxEx::~CDragListBoxEx() { DestroyWindow(); }

void CDragListBoxEx::OnLButtonDown(UINT nFlags, CPoint point) {
    // Read before the base class handles the press, which moves the selection.
    const int previous = GetCurSel();
    BOOL outside = FALSE;
    const int row = static_cast<int>(ItemFromPoint(point, outside));
    auto* owner = dynamic_cast<CDragListOwner*>(GetParent());
    // With row 2 selected, a press on row 5 commits row 2. A press on row 2 itself, outside the
    // rows or with nothing selected commits nothing.
    if (m_nKind == 2 && owner && !outside && row != previous && previous >= 0) owner->CommitRow(previous);
    CDragListBox::OnLButtonDown(nFlags, point);
}

void CDragListBoxEx::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CDragListBox::OnLButtonDblClk(nFlags, point);
    auto* owner = dynamic_cast<CDragListOwner*>(GetParent());
    if (owner && (m_nKind == 1 || m_nKind == 3)) owner->OnDragListDoubleClick(this, CString());
}

void CDragListBoxEx::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    const TEXTMETRIC metrics = FontMetricsOn(this, nullptr);
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(metrics.tmHeight + metrics.tmExternalLeading);
}

void CDragListBoxEx::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const int row = static_cast<int>(lpDrawItemStruct->itemID);
    // An empty list can ask for item -1, to draw the focus; there is no row to read then.
    if (row < 0 || row >= GetCount()) return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rect(lpDrawItemStruct->rcItem);
    // A mere change of selection skips the text and redraws the frame alone.
    if (lpDrawItemStruct->itemAction & ODA_DRAWENTIRE) {
        const auto* record = static_cast<const DragListRow*>(GetItemDataPtr(row));
        CRect text(rect);
        text.left += kDragLabelIndent;
        CImageList* images = GetPublicFormulaObjects().GetImageList();
        if (m_nKind == 3 && images && images->GetSafeHandle()) {
            images->Draw(dc, kKindThreeImage, rect.TopLeft(), ILD_TRANSPARENT);
            // The label then starts 20 pixels in, 2 for the indent and 18 for the image.
            text.left += kKindThreeLabelShift;
        }
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(0, 0, 0));
        // GetItemDataPtr reports failure as -1, not null, so both are ruled out before the label
        // is read.
        if (record && record != reinterpret_cast<const DragListRow*>(-1)) {
            dc->DrawText(record->strLabel, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        }
    }
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    // A row that loses the selection gets a white frame, which paints over the blue one.
    if (selected || (lpDrawItemStruct->itemAction & ODA_SELECT)) {
        CBrush frame(selected ? kSelectedFrame : kUnselectedFrame);
        dc->FrameRect(&rect, &frame);
    }
}

void CDragListBoxEx::Dropped(int nSrcIndex, CPoint pt) {
    // Removes the insertion mark, also when the drop turns out to move nothing.
    DrawInsert(-1);
    const int destination = ItemFromPt(pt, TRUE);
    // The destination is the row to insert before, so dropping a row on itself or on the next one
    // would leave the order unchanged.
    if (nSrcIndex == -1 || destination == -1 || destination == nSrcIndex || destination == nSrcIndex + 1) return;
    CString text;
    GetText(nSrcIndex, text);
    // Text and data are taken first, since DeleteString discards both.
    const DWORD_PTR data = GetItemData(nSrcIndex);
    DeleteString(static_cast<UINT>(nSrcIndex));
    // Deleting the source moves the later rows up by one. In A B C D E, dragging row 1 to 4 leaves
    // A C D E and inserts at 3, giving A C D B E; dragging row 3 to 1 needs no correction.
    const int target = nSrcIndex < destination ? destination - 1 : destination;
    const int index = InsertString(target, text);
    SetItemData(index, data);
    SetCurSel(index);
}
