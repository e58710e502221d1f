// Characters typed on a page frame, which open the keyboard spirit, and
// the window data exchange through which other windows open it or send a
// request.
#include <cstdint>

#include "frame/CKxChildFrame.h"
#include "frame/CommRequestApi.h"
#include "frame/KeyboardSpiritApi.h"
#include "platform/afx/CMenu.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

namespace {

// The characters that never open the spirit from a frame: the control
// keys and the signs the page views take as keys of their own.
constexpr UINT kFrameKeptChars[] = {8, 9, 13, 16, 27, '*', '/', '+', '-', '.'};

bool& SkipNextChar() {
    static bool skip = false;
    return skip;
}

bool& AskMultiPeriod() {
    static bool ask = true;
    return ask;
}

bool IsFrameKeptChar(UINT nChar) {
    for (UINT kept : kFrameKeptChars) {
        if (nChar == kept) return true;
    }
    return false;
}

// "ZEL WINDOW DATA EXCHANGE": what another window asks of the frame.
struct WindowDataExchange {
    std::uint32_t code;
    LPARAM first;
    LPARAM second;
};

constexpr std::uint32_t kExchangeClassMask = 0xF0000;
constexpr std::uint32_t kExchangeClass = 0x10000;
constexpr std::uint32_t kExchangeOpenSpirit = 0x10001;
constexpr std::uint32_t kExchangeSendRequest = 0x10002;
constexpr UINT kExchangeRequestFlags = 2;

}  // namespace

void CKxChildFrame::SetSkipNextChar(bool skip) { SkipNextChar() = skip; }

void CKxChildFrame::SetAskMultiPeriod(bool ask) { AskMultiPeriod() = ask; }

bool CKxChildFrame::IsAskingMultiPeriod() { return AskMultiPeriod(); }

void CKxChildFrame::OnChar(UINT nChar, UINT, UINT) {
    if (SkipNextChar()) {
        SkipNextChar() = false;
        return;
    }
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (!alt && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0) {
        if (!IsFrameKeptChar(nChar)) OpenKeyboardSpiritForChar(this, nChar);
        return;
    }
    if (!alt) return;
    CFrameWnd* parent = GetParentFrame();
    CMenu* menu = parent != nullptr ? parent->GetMenu() : nullptr;
    const HMENU handle = menu != nullptr ? menu->GetSafeHmenu() : HMENU();
    SendMessage(WM_MENUCHAR, nChar, static_cast<LPARAM>(handle.value));
}

LRESULT CKxChildFrame::OnWindowDataExchange(WPARAM, LPARAM lParam) {
    const auto* exchange = reinterpret_cast<const WindowDataExchange*>(lParam);
    if (exchange == nullptr) return 0;
    if ((exchange->code & kExchangeClassMask) != kExchangeClass) return 1;
    if (exchange->code == kExchangeOpenSpirit) {
        CWnd* window = CWnd::FromHandle(HWND(static_cast<DWORD>(exchange->first)));
        const HWND spirit = TriggerKeyboardSpirit(window, reinterpret_cast<const MSG*>(exchange->second));
        return static_cast<LRESULT>(spirit.value);
    }
    if (exchange->code == kExchangeSendRequest) {
        ::SendRequest(reinterpret_cast<const void*>(exchange->first), static_cast<int>(exchange->second),
                      kExchangeRequestFlags, 0);
    }
    return 0;
}

void CKxChildFrame::ReloadKeyboardOrder() { LoadKeyboardOrder(); }
