/*
 * Stands in a region for the data box that belongs to the page's frame, passing visibility and
 * texts on to it. The box is looked up anew for each call, and without one the texts are dropped.
 */
#include "chart/figure/PageDataBoxLink.h"

#include "chart/core/CKxView.h"
#include "chart/figure/CCutPageBox.h"
#include "frame/CKxChildFrame.h"
#include "platform/afx/CWnd.h"

// Hidden until the region's cursor shows it: regions keep the box's
// visibility when they lay out, and an empty page box shows labels only.
PageDataBoxLink::PageDataBoxLink(int layout) : CKxDrawObj(CRect()), m_nLayout(layout) { m_bVisible = FALSE; }

// Goes from view to window to parent frame to box; a missing or differently typed link in that
// chain gives null.
CCutPageBox* PageDataBoxLink::PageBox() const {
    CKxView* view = GetView();
    CWnd* window = view != nullptr ? view->GetWnd() : nullptr;
    auto* frame = window != nullptr ? dynamic_cast<CKxChildFrame*>(window->GetParentFrame()) : nullptr;
    return frame != nullptr ? dynamic_cast<CCutPageBox*>(frame->GetDataBox()) : nullptr;
}

BOOL PageDataBoxLink::Show(BOOL visible, CKxView* view) {
    const BOOL changed = CKxDrawObj::Show(visible, view);
    if (CCutPageBox* box = PageBox()) box->Show(visible);
    return changed;
}

// Draws nothing itself, as the texts appear in the page's box.
void PageDataBoxLink::Draw(CDC*, const RECT&) {}

void PageDataBoxLink::Fill(const std::vector<CString>& texts, const CStockInfo* stock) {
    CCutPageBox* box = PageBox();
    if (box == nullptr) return;
    const std::vector<CString> rows = RowsOf(m_nLayout, texts);
    CKxView* view = GetView();
    box->SetRows(&rows, stock, m_nLayout, view != nullptr ? view->GetWnd() : nullptr);
}

// For stock or tick layouts without the index bit the first text is left out, so three texts give
// two rows. Other layouts keep them all.
std::vector<CString> PageDataBoxLink::RowsOf(int layout, const std::vector<CString>& texts) {
    const bool datedStock = (layout & CCutPageBox::kIndexKind) == 0 &&
                            (layout & (CCutPageBox::kStockKind | CCutPageBox::kTickKind)) != 0;
    if (!datedStock || texts.empty()) return texts;
    return std::vector<CString>(texts.begin() + 1, texts.end());
}
