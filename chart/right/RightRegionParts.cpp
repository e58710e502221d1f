/*
 * Chooses between the cursor-value table and the base class's data box when a box is made, and
 * tells the two apart again by the box's type when it is filled.
 */
#include "chart/right/RightRegionParts.h"

#include <vector>

#include "chart/core/CKxView.h"
#include "chart/right/CDrawRCursorTable.h"
#include "frame/CKxChildFrame.h"
#include "platform/afx/CWnd.h"

namespace {

// Whether the view's page frame shows the cursor values in its floating
// box.
bool HasPageBox(CKxView* view) {
    CWnd* window = view != nullptr ? view->GetWnd() : nullptr;
    auto* frame = window != nullptr ? dynamic_cast<CKxChildFrame*>(window->GetParentFrame()) : nullptr;
    return frame != nullptr && frame->GetDataBox() != nullptr;
}

}  // namespace

RightRegionParts& RightRegionParts::Instance() {
    static RightRegionParts parts;
    return parts;
}

std::unique_ptr<CKxDrawObj> RightRegionParts::MakeDataBox(CKxView* view, int kind) {
    // An external window comes first: while it exists the table is made even if the page has a
    // box.
    if (CDrawRCursorTable::ExternalDataWindow() == nullptr && HasPageBox(view)) {
        return KLineFigureParts::MakeDataBox(view, kind);
    }
    auto table = std::make_unique<CDrawRCursorTable>(CRect());
    table->SetView(view);
    table->BuildRows(view, static_cast<DWORD>(kind));
    return table;
}

void RightRegionParts::FillDataBox(CKxDrawObj* box, int position, void* data) {
    // The box's type decides, not the present windows, so a table stays a table if the page gains
    // a box later.
    auto* table = dynamic_cast<CDrawRCursorTable*>(box);
    if (table == nullptr) {
        KLineFigureParts::FillDataBox(box, position, data);
        return;
    }
    // The cast is unchecked: data must be a vector of CString; null leaves the values alone.
    if (const auto* texts = static_cast<const std::vector<CString>*>(data)) table->SetValues(*texts, nullptr, nullptr);
}
