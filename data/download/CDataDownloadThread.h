#pragma once
// The user-interface thread in which a download dialog or the background
// requester lives: the thread makes the dialog's window, which becomes its
// main window, and runs its message loop until that window is destroyed.

#include "platform/afx/CWinThread.h"

class CZelBaseDialog;

class CDataDownloadThread : public CWinThread {
    DECLARE_DYNAMIC(CDataDownloadThread)
public:
    explicit CDataDownloadThread(CZelBaseDialog* dialog);

    // Makes the dialog's window (CZelBaseDialog::CreateModeless) and makes
    // it the main window; without a dialog, or when the window cannot be
    // made, the loop idles until the thread is told to quit.
    BOOL InitInstance() override;

private:
    CZelBaseDialog* m_pDialog;
};

// Starts a download thread for the dialog (which it then owns: the dialog
// deletes itself with its window), first remembering the caller's main
// window as the program's. The thread, which deletes itself once it has
// ended; null when none could be started, the dialog then deleted.
CDataDownloadThread* StartDataDownloadThread(CZelBaseDialog* dialog);
