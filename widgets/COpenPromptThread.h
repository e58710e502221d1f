#pragma once
// The please-wait prompt: a user-interface thread of its own shows the
// notice dialog, so the prompt stays alive while the main thread is busy.
// The first ShowWaitPrompt starts the thread, which makes the prompt
// hidden and centred with the text, waits a second and shows it; later
// calls replace the text at once and show the prompt again when hidden.
// Once the prompt is closed the thread ends, and the next call starts
// another.

#include <optional>

#include "platform/afx/CWinThread.h"
#include "platform/base/CString.h"

class CPromptDialogBase;

class COpenPromptThread : public CWinThread {
    DECLARE_DYNCREATE(COpenPromptThread)
public:
    ~COpenPromptThread() override;

    BOOL InitInstance() override;

    // The prompt; cleared when it is gone.
    CPromptDialogBase* m_pDialog = nullptr;

protected:
    void OnTakeText(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

void ShowWaitPrompt(CString text);
// The prompt's text while a prompt is up (or being made); none otherwise.
std::optional<CString> CurrentWaitPromptText();
