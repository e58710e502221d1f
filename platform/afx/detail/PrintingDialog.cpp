/*
 * Shows printing progress and lets the user cancel. The constructor registers the dialog for its
 * thread, OnCancel only sets a flag, and AbortProc, a static callback without an object, reads
 * both through thread-local variables.
 */
#include "platform/afx/detail/PrintingDialog.h"

#include "platform/controls/DialogNavigationApi.h"
#include "platform/core/StringTable.h"
#include "platform/win/MessageApi.h"

namespace plat::detail {
namespace {

constexpr UINT kPrintingTemplate = 30724;
constexpr int kDocNameItem = 30465;
constexpr int kPageItem = 30466;
constexpr UINT kPageText = 61506;

// The dialog of the job printing on this thread; Cancel clears it.
thread_local PrintingDialog* t_printing = nullptr;
// Outlives the dialog; the next constructor resets it.
thread_local bool t_userAbort = false;

}  // namespace

PrintingDialog::PrintingDialog(CWnd* pParent, LPCTSTR docName) : top_(pParent ? pParent->GetTopLevelParent() : nullptr) {
    t_userAbort = false;
    t_printing = this;
    if (!Create(kPrintingTemplate, pParent)) return;
    SetDlgItemText(kDocNameItem, docName);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    if (top_) top_->EnableWindow(FALSE);
}

PrintingDialog::~PrintingDialog() {
    // The owner is enabled before the dialog goes, as Windows could otherwise activate another
    // application's window.
    if (top_) top_->EnableWindow(TRUE);
    if (m_hWnd) DestroyWindow();
    t_printing = nullptr;
}

void PrintingDialog::ShowPage(UINT page) {
    if (!m_hWnd) return;
    CString format, text;
    plat::StringTable::Load(kPageText, format);
    text.Format(format, page);
    SetDlgItemText(kPageItem, text);
}

void PrintingDialog::OnCancel() { t_userAbort = true; }

BOOL PrintingDialog::AbortProc(HDC, int) {
    MSG msg;
    // The flag is tested before each message, so pumping stops as soon as a dispatched one
    // cancels.
    while (!t_userAbort && ::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
        if (t_printing && t_printing->m_hWnd && ::IsDialogMessage(t_printing->m_hWnd, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return !t_userAbort;
}

}  // namespace plat::detail
