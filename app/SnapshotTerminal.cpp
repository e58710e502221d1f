#include "app/SnapshotTerminal.h"

#include "platform/afx/CWnd.h"
#include "platform/controls/DialogConstants.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "shell/COrielApp.h"

namespace {

// The application of a snapshot leaves other copies of the program alone.
class SnapshotApp : public COrielApp {
protected:
    void EndOtherCopies() override {}
};

}  // namespace

SnapshotTerminal::SnapshotTerminal() : app_(std::make_unique<SnapshotApp>()) {
    const plat::ModalHook::Scope answers([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDOK; });
    AfxWinInit(HINSTANCE(), HINSTANCE(), const_cast<LPTSTR>(""), SW_SHOW);
    if (app_->InitInstance()) window_ = app_->m_pMainWnd->m_hWnd;
}

SnapshotTerminal::~SnapshotTerminal() {
    if (IsWindow(window_)) DestroyWindow(window_);
}
