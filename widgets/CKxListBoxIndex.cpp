/*
 * Shows record titles in a list box whose rows are drawn here. Each row's item data is a raw
 * pointer into the records that m_records owns, so rows and records have to be added and emptied
 * together. DrawItem paints the rows, while OnPaint fills the window itself as long as there are
 * no records. A double click is carried up the window chain by OnLButtonDblClk, once the base
 * class has handled it.
 */
#include "widgets/CKxListBoxIndex.h"

#include <cstring>

#include "foundation/CPublicData.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/win/VirtualKeys.h"
#include "widgets/CIndexListHost.h"
#include "widgets/WindowFont.h"

IMPLEMENT_DYNAMIC(CKxListBoxIndex, CListBox)

BEGIN_MESSAGE_MAP(CKxListBoxIndex, CListBox)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_CONTROL_REFLECT(LBN_SELCHANGE, &CKxListBoxIndex::OnSelChange)
    ON_CONTROL_REFLECT(LBN_DBLCLK, &CKxListBoxIndex::OnDoubleClick)
END_MESSAGE_MAP()

namespace {

// The display settings' information colours (background, text, title
// background) and font, by member.
constexpr int kPanelBackgroundMember = 104;
constexpr int kLinkTextMember = 105;
constexpr int kSelectionBackgroundMember = 106;
constexpr int kListFontMember = 21;
constexpr int kIndexTextIndent = 2;

// Looked up at each call, so a changed setting shows at the next repaint.
COLORREF IndexListColour(int member) { return GetPublicData()->ColorMember(member).GetColor(); }

CFont* IndexListFont() { return GetPublicData()->FontMember(kListFontMember).GetFont(); }

}  // namespace

CKxListBoxIndex::CKxListBoxIndex() = default;

// If the window is already gone, ResetContent only frees the records.
CKxListBoxIndex::~CKxListBoxIndex() { ResetContent(); }

void CKxListBoxIndex::AddItem(const void* pRecord) {
    auto record = std::make_unique<InfoIndexRecord>();
    std::memcpy(record->bytes, pRecord, InfoIndexRecord::kSize);
    // LB_ERR and LB_ERRSPACE are both negative; the copy is then freed on return and no row refers
    // to it.
    const int index = AddString(record->Title());
    if (index < 0) return;
    // The pointer stays valid when the vector grows, because only the unique_ptr moves and not the
    // record it points to.
    SetItemDataPtr(index, record.get());
    m_records.push_back(std::move(record));
}

const InfoIndexRecord* CKxListBoxIndex::GetRecord(int nIndex) const {
    void* data = GetItemDataPtr(nIndex);
    // The list box answers a bad index with LB_ERR, which arrives here as the pointer -1 and must
    // not be dereferenced.
    return data == reinterpret_cast<void*>(-1) ? nullptr : static_cast<const InfoIndexRecord*>(data);
}

void CKxListBoxIndex::ResetContent() {
    // The rows go first, while the records they point to still exist.
    if (m_hWnd) CListBox::ResetContent();
    m_records.clear();
}

void CKxListBoxIndex::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    const TEXTMETRIC metrics = FontMetricsOn(this, IndexListFont());
    // A font 16 high with an external leading of 1 gives rows of 16 + 4 * 1 = 20 pixels.
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(metrics.tmHeight + 4 * metrics.tmExternalLeading);
}

void CKxListBoxIndex::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Windows also asks for item -1, to show the focus in an empty list; no record is looked up
    // then.
    const InfoIndexRecord* record = m_records.empty() ? nullptr : GetRecord(static_cast<int>(lpDrawItemStruct->itemID));
    if (!record) return;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect row(lpDrawItemStruct->rcItem);
    const COLORREF panel = IndexListColour(kPanelBackgroundMember);
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    CRect strip(row.left, row.top, row.left + 2, row.bottom);
    strip.DeflateRect(0, 1);
    dc->FillSolidRect(&strip, panel);
    if (lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
        dc->FillSolidRect(&row, selected ? IndexListColour(kSelectionBackgroundMember) : panel);
    }
    CFont* font = IndexListFont();
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(selected ? RGB(255, 255, 255) : IndexListColour(kLinkTextMember));
    CRect text(row);
    text.left += kIndexTextIndent;
    dc->DrawText(record->Title(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The context belongs to the list box, so its own font goes back in.
    if (old) dc->SelectObject(old);
    if (selected) dc->DrawFocusRect(&row);
}

BOOL CKxListBoxIndex::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, IndexListColour(kPanelBackgroundMember));
    // TRUE tells Windows that the background is done, so it does not erase it again with the class
    // brush.
    return TRUE;
}

void CKxListBoxIndex::OnPaint() {
    if (!m_records.empty()) {
        CListBox::OnPaint();
        return;
    }
    // Constructing the paint context validates the window; without it Windows would go on sending
    // WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, IndexListColour(kPanelBackgroundMember));
}

void CKxListBoxIndex::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The keys are swallowed only while a row is selected; otherwise the base class gets them.
    if ((nChar == VK_RETURN || nChar == VK_ESCAPE) && GetCurSel() != LB_ERR) return;
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CKxListBoxIndex::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CListBox::OnLButtonDblClk(nFlags, point);
    CWnd* parent = GetParent();
    CWnd* grandparent = parent ? parent->GetParent() : nullptr;
    if (!grandparent) return;
    // The struct lives on the stack, which works because SendMessage returns only after the
    // receiver is done. A receiver must not keep the pointer.
    TabChange change{-1, parent};
    grandparent->SendMessage(g_msgChangeActiveTab, static_cast<WPARAM>(GetCurSel()), reinterpret_cast<LPARAM>(&change));
    // The search starts at the parent and stops at the first host, so an outer host is not told as
    // well.
    for (CWnd* ancestor = parent; ancestor; ancestor = ancestor->GetParent()) {
        if (auto* host = dynamic_cast<CIndexListHost*>(ancestor)) {
            host->ShowMaximisedText();
            break;
        }
    }
}

void CKxListBoxIndex::OnSelChange() {}

void CKxListBoxIndex::OnDoubleClick() {}
