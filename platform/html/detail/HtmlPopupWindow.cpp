/*
 * Sends a page that wants a new window either to the view its host supplies or to a fresh
 * top-level window. Open asks the host first and creates a popup only if it gets neither a cancel
 * nor a view. The popup then belongs to its own window: the window's user data points at the
 * object, and WindowProc deletes it as the window goes.
 */
#include "platform/html/detail/HtmlPopupWindow.h"

#include "platform/html/HtmlControl.h"
#include "platform/html/detail/HtmlWindowClass.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

namespace plat::detail {

namespace {

constexpr const char* kHtmlPopupClass = "JsHtmlPopupWindow";

}  // namespace

bool HtmlPopupWindow::Open(HtmlEvents& host, HWND owner, HtmlNavigation navigation) {
    bool cancel = false;
    HtmlControl* target = host.NewWindow(navigation.url, cancel);
    if (cancel) return false;
    if (!target) {
        auto* popup = new HtmlPopupWindow(owner ? GetAncestor(owner, GA_ROOT) : HWND());
        if (!popup->view_) {
            // Destroying the window brings WM_NCDESTROY, whose handler deletes the popup, so a
            // delete here would free it twice.
            DestroyWindow(popup->window_);
            return false;
        }
        target = popup->View();
    }
    navigation.targetFrame.Empty();
    return target->Navigate(navigation);
}

HtmlPopupWindow::HtmlPopupWindow(HWND owner)
    : window_(CreateWindowEx(0, HtmlWindowClass(kHtmlPopupClass, &HtmlPopupWindow::WindowProc), "",
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, owner, HMENU(),
                             HINSTANCE{}, nullptr)) {
    if (!window_) return;
    // Messages sent during CreateWindowEx find no object yet and get default handling, so the
    // first size is read from the client area below.
    SetWindowLongPtr(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    RECT client{};
    GetClientRect(window_, &client);
    view_ = HtmlControl::Create(window_, client, 0, *this);
    // A view that got no window is dropped, so a non-null view_ has one for WM_SIZE to move.
    if (view_ && !view_->Window()) view_.reset();
}

// Defaulted here because unique_ptr needs the complete HtmlControl, which the header only
// declares.
HtmlPopupWindow::~HtmlPopupWindow() = default;

LRESULT HtmlPopupWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<HtmlPopupWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (self && message == WM_SIZE && self->view_) {
        MoveWindow(self->view_->Window(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    }
    if (self && message == WM_NCDESTROY) {
        // Cleared before the delete, so a message arriving during destruction finds no object.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        delete self;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void HtmlPopupWindow::TitleChanged(const CString& title) { SetWindowText(window_, title); }

}  // namespace plat::detail
