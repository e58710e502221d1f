/*
 * Keeps one pointer to the progress window and one stateless object whose calls are passed on to
 * that window. Open sets the pointer and the window empties it when it goes, so the pointer itself
 * tells whether the window is open. Each call tests it first, and without a window it does nothing
 * or answers false or null.
 */
#include "frame/TransferProgress.h"

#include "platform/afx/CWinThread.h"
#include "platform/win/WindowApi.h"
#include "widgets/CDlgProgress.h"

namespace {

// The window clears this pointer when it goes.
CDlgProgress* g_TransferProgress = nullptr;

TransferProgress& ProgramProgress() {
    static TransferProgress progress;
    return progress;
}

}  // namespace

TransferProgress* TransferProgress::Current() { return g_TransferProgress ? &ProgramProgress() : nullptr; }

TransferProgress* TransferProgress::Open() {
    if (g_TransferProgress == nullptr) {
        // The window deletes itself once it is destroyed.
        auto* window = new CDlgProgress(0, &g_TransferProgress, AfxGetMainWnd(), FALSE);
        // A window that was not created is not destroyed either, so it would not delete itself; it
        // is deleted here, before the pointer is set.
        if (!::IsWindow(window->m_hWnd)) {
            delete window;
            return nullptr;
        }
        g_TransferProgress = window;
        window->m_nStopMode = kTransferring;
        window->ShowWindow(SW_SHOW);
    }
    return &ProgramProgress();
}

void TransferProgress::Close() {
    // The pointer is not reset and nothing is deleted here, because the window does both while it
    // is destroyed; a delete as well would free it twice.
    if (g_TransferProgress != nullptr) g_TransferProgress->DestroyWindow();
}

CDlgProgress* TransferProgress::Window() { return g_TransferProgress; }

void TransferProgress::MarkTransferring() {
    // A mode of 999 stays, so a new transfer does not undo the wish to keep the window; other
    // modes become 2.
    if (g_TransferProgress != nullptr && g_TransferProgress->m_nStopMode != kKeptOpen)
        g_TransferProgress->m_nStopMode = kTransferring;
}

void TransferProgress::AddLine(const CString& line) {
    if (g_TransferProgress != nullptr) g_TransferProgress->AddDetailText(line);
}

void TransferProgress::SetBar(double fraction) {
    if (g_TransferProgress != nullptr) g_TransferProgress->SetPos(static_cast<float>(fraction));
}

void TransferProgress::SetStatusText(const CString& text) {
    // The status control has a handle of its own, tested apart from the dialog's pointer.
    if (g_TransferProgress != nullptr && g_TransferProgress->m_status.m_hWnd) g_TransferProgress->m_status.SetWindowText(text);
}

bool TransferProgress::IsStoppable() const {
    return g_TransferProgress != nullptr && g_TransferProgress->IsStopClick(nullptr) != FALSE;
}

bool TransferProgress::KeepsOpen() const {
    return g_TransferProgress != nullptr && g_TransferProgress->m_nStopMode == kKeptOpen;
}
