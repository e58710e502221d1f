#include "chart/right/IndexPanelApi.h"

#include "formula/CZelMainBase.h"
#include "foundation/CPublicData.h"
#include "frame/SystemCommandIds.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"

namespace {

constexpr int kClickWidening = 10;
// The settings' cursor slot of the link cursor (resource 28562).
constexpr int kLinkCursorSlot = 16;

}  // namespace

CRect WidenedForClick(const CRect& rect) {
    CRect widened = rect;
    widened.left -= kClickWidening;
    return widened;
}

void OpenMultiStockPage(CKxView* view) {
    CZelMainBase* main = view != nullptr ? view->GetMainData() : nullptr;
    if (main != nullptr) main->OnChartCommand(syscmd::kMultiStockPage, nullptr);
}

// The program ships no picture for the settings' link cursor: an empty
// slot would blank the mouse over a place that opens a page, so the hand
// stands in for it.
void SetPanelLinkCursor() {
    const HCURSOR link = GetPublicData()->GetCursor(kLinkCursorSlot);
    ::SetCursor(link ? link : ::LoadCursor(HINSTANCE(), IDC_HAND));
}

CPoint ViewMousePoint(CKxView* view) {
    POINT point{};
    ::GetCursorPos(&point);
    CWnd* window = view != nullptr ? view->GetWnd() : nullptr;
    if (window != nullptr) window->ScreenToClient(&point);
    return point;
}
