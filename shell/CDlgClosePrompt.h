#pragma once
// A question with a countdown (dialog 10153): the prompt is shown with
// the seconds left, and when they run out the dialog answers OK by
// itself. A check box "下次不再提示。" tells the caller not to ask again.

#include "platform/afx/CStatic.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CDlgClosePrompt : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10153;

    // timeoutMs: the countdown; under 1000 ms it never ends the dialog.
    CDlgClosePrompt(LPCTSTR prompt, int timeoutMs, int unused, CWnd* pParent = nullptr);

    // The check box's state when the dialog ended.
    BOOL m_bNoMorePrompt = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnNoMorePrompt();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void ShowSecondsLeft();
    void StopTimer();

    CStatic m_text;
    CString m_strPrompt;
    int m_timeoutMs;
    UINT_PTR m_timer = static_cast<UINT_PTR>(-1);
    int m_secondsLeft = 0;
};
