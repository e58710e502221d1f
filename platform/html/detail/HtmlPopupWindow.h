#pragma once
// A window of a view's own for a page that asks for a new window (a link
// or form naming another window, a script) when the view's host neither
// cancels nor gives a view of its own: a top-level window showing the
// page under its title, gone when closed.

#include <memory>

#include "platform/base/Handle.h"
#include "platform/html/HtmlEvents.h"

namespace plat {
class HtmlControl;
}

namespace plat::detail {

class HtmlPopupWindow final : public HtmlEvents {
public:
    // Asks the host (HtmlEvents::NewWindow), then navigates the host's
    // view or a new window of this kind; false when the host cancelled.
    static bool Open(HtmlEvents& host, HWND owner, HtmlNavigation navigation);

    HtmlControl* View() const { return view_.get(); }

private:
    explicit HtmlPopupWindow(HWND owner);
    ~HtmlPopupWindow() override;

    static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void TitleChanged(const CString& title) override;

    HWND window_;
    std::unique_ptr<HtmlControl> view_;
};

}  // namespace plat::detail
