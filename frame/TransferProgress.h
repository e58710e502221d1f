#pragma once
// The progress window of the channels' connections and of the initial
// transfer after a login (dialog 102), one for the program: made on
// demand over the main window, told the lines of each channel, and closed
// by the answer road at the end of the transfer unless the user asked it
// to stay. Main thread only.

#include "disk/road/ConnectProgress.h"

class CDlgProgress;

class TransferProgress : public ConnectProgress {
public:
    // The window's stop modes: transferring, and kept open at the end.
    static constexpr int kTransferring = 2;
    static constexpr int kKeptOpen = 999;

    // The program's progress, null while its window is not open.
    static TransferProgress* Current();
    // Opens the window (transferring) when it is not open; null when it
    // cannot be made.
    static TransferProgress* Open();
    // Destroys the window when it is open.
    static void Close();
    // The window, null while it is not open.
    static CDlgProgress* Window();

    // Transferring again, unless the user asked the window to stay.
    void MarkTransferring();

    void AddLine(const CString& line) override;
    void SetBar(double fraction) override;
    void SetStatusText(const CString& text) override;
    // Whether the window's Stop was pressed: the window records no such
    // press.
    bool IsStoppable() const override;
    bool KeepsOpen() const override;
};
