/*
 * Shows an error through the active page frame, or in a message box when no frame is active, and
 * runs the one-line input dialog over the main window.
 */
#include "frame/FramePromptApi.h"

#include "disk/jobs/DataJobProgress.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MessageBoxApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "widgets/CDlgPublicInput.h"

int ShowErrorPrompt(const CString& text) {
    auto* frame = dynamic_cast<CWnd*>(GetActiveChildFrame());
    if (frame == nullptr) {
        AfxMessageBox(text);
        return 0;
    }
    const CString shown = CString("错误提示...\r\n\r\n") + text;
    // The prompt travels as a data job's log line does.
    const DataJobLogRecord record{0, shown};
    // SendMessage returns only after the frame has handled the message, so the pointer to the
    // local record holds for the whole call; a posted message would arrive after it was gone.
    frame->SendMessage(g_msgDownloadData, kDataJobLogMessage, reinterpret_cast<LPARAM>(&record));
    return 1;
}

CString InputTextDialog(LPCTSTR title, LPCTSTR prompt, LPCTSTR text, const std::vector<CString>* names, DWORD flags) {
    CDlgPublicInput dialog(AfxGetMainWnd());
    if (dialog.DoInput(title, prompt, text, names, flags) != IDOK) return CString();
    return dialog.m_strText;
}
