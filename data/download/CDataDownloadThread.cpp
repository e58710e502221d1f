/*
 * Runs a modeless dialog in a user-interface thread of its own: the starter hands the dialog over
 * through m_pDialog and InitInstance makes its window there, since a window belongs to the thread
 * that creates it.
 */
#include "data/download/CDataDownloadThread.h"

#include <utility>

#include "data/download/DownloadSharedState.h"
#include "widgets/CZelBaseDialog.h"

IMPLEMENT_DYNAMIC(CDataDownloadThread, CWinThread)

CDataDownloadThread::CDataDownloadThread(CZelBaseDialog* dialog) : m_pDialog(dialog) {}

BOOL CDataDownloadThread::InitInstance() {
    CZelBaseDialog* dialog = std::exchange(m_pDialog, nullptr);
    if (dialog == nullptr) return TRUE;
    if (!dialog->CreateModeless()) {
        delete dialog;
        return TRUE;
    }
    m_pMainWnd = dialog;
    return TRUE;
}

CDataDownloadThread* StartDataDownloadThread(CZelBaseDialog* dialog) {
    if (CWnd* main = AfxGetMainWnd()) DownloadSharedState::SetMainWindowOnce(main->GetSafeHwnd());
    auto* thread = new CDataDownloadThread(dialog);
    // Suspended, so that the priority is set before InitInstance can run.
    if (!thread->CreateThread(CREATE_SUSPENDED)) {
        delete dialog;
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(THREAD_PRIORITY_HIGHEST);
    thread->ResumeThread();
    return thread;
}
