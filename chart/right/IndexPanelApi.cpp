#include "chart/right/IndexPanelApi.h"

#include "formula/CZelMainBase.h"
#include "frame/SystemCommandIds.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"

namespace {

constexpr int kClickWidening = 10;
constexpr WORD kLinkCursor = 28562;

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

void SetPanelLinkCursor() { ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kLinkCursor))); }

CPoint ViewMousePoint(CKxView* view) {
    POINT point{};
    ::GetCursorPos(&point);
    CWnd* window = view != nullptr ? view->GetWnd() : nullptr;
    if (window != nullptr) window->ScreenToClient(&point);
    return point;
}
