#include "tools/settings/SettingsListHost.h"

#include "frame/CKxChildFrame.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/controls/DialogConstants.h"
#include "platform/win/WinMessages.h"
#include "tools/settings/CBasicParamPage.h"
#include "widgets/CDlgSetLineStyle.h"

namespace {

// "Compile Drag Data" code of a text picked from a list.
constexpr WPARAM kPickedTextCode = 0x1006;
// The key's flags: sent by a list, not typed.
constexpr LPARAM kForwardedKeyFlags = static_cast<LPARAM>(0xFFFF0000);

}  // namespace

SettingsListHost& SettingsListHost::Instance() {
    static SettingsListHost host;
    return host;
}

CKxChildFrame* SettingsListHost::ActiveFrame() {
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    return main ? dynamic_cast<CKxChildFrame*>(main->MDIGetActive()) : nullptr;
}

void SettingsListHost::BroadcastSettingsChanged() { CKxChildFrame::BroadcastSettingsChanged(ActiveFrame()); }

BOOL SettingsListHost::EditLineStyle(ColorItem& item, CWnd* pParent) {
    // Owned by the list's window (the settings sheet), which the dialog
    // disables and hands the activation back to: owned by the main
    // window, the sheet would stay live under it and lose the activation
    // to the disabled main window when it closes.
    CDlgSetLineStyle dialog(&item, pParent);
    return dialog.DoModal() == IDOK;
}

int SettingsListHost::EditOption(OptionItem& option, CWnd* pParent) {
    return CBasicParamPage::EditOption(option, pParent) == IDOK ? 1 : 0;
}

void SettingsListHost::SendChartCommand(UINT nCommand) {
    CKxChildFrame* frame = ActiveFrame();
    if (CWnd* view = frame ? frame->GetActiveContentView() : nullptr) view->SendMessage(WM_COMMAND, nCommand);
}

void SettingsListHost::ForwardKey(UINT nChar) {
    CKxChildFrame* frame = ActiveFrame();
    CWnd* page = frame ? frame->GetActivePageView() : nullptr;
    if (!page) return;
    if (auto* view = dynamic_cast<CView*>(page)) frame->SetActiveView(view);
    page->SendMessage(WM_KEYDOWN, nChar, kForwardedKeyFlags);
}

void SettingsListHost::HandOverText(const CString& text) {
    if (CKxChildFrame* frame = ActiveFrame()) {
        frame->SendMessage(g_msgCompileDragData, kPickedTextCode, reinterpret_cast<LPARAM>(text.GetString()));
    }
}
