// The trading window beside the page's right-hand pane.

#include <memory>

#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CTradeWindowLib.h"
#include "views/CViewCutPage.h"

namespace {

// The trading library of the process, loaded on first use and kept with
// the window it made.
std::unique_ptr<CTradeWindowLib>& TradeWindowLibrary() {
    static std::unique_ptr<CTradeWindowLib> library;
    return library;
}

}  // namespace

void CViewCutPage::ToggleTradeWindow() {
    std::unique_ptr<CTradeWindowLib>& library = TradeWindowLibrary();
    if (library && ::IsWindow(library->m_hWndTrade)) {
        const HWND window = library->m_hWndTrade;
        ::ShowWindow(window, ::IsWindowVisible(window) ? SW_HIDE : SW_SHOW);
        return;
    }
    CViewCutPage* pane = GetLinkedRightView();
    if (pane == nullptr) return;
    if (!library) library = std::make_unique<CTradeWindowLib>();
    if (library->Load()) library->CreateJyWindow(pane->m_hWnd, 0);
}
