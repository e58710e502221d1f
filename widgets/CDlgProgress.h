#pragma once
// The progress window "请等待..." (dialog 102), made modeless at once and
// shown by its creator during downloads, installs and long computations:
// a percentage bar, a status line, a "详细信息(&M)" button that opens the
// log of every status line, and a button that stops the work. How it
// stops depends on the stop mode:
//   3  the formula job is asked to stop, and the window closes;
//   4  while a calculation runs, "当前正在处理，是否终止？" is asked first
//      (No keeps everything running; Yes clears the calculation-running
//      flag), then the window closes;
//   6  unless m_bNoConfirm, "这将导致计算结果不完整甚至错误!..." is asked
//      (No keeps it); the formula job is asked to stop and the window
//      closes;
//   999 the window only hides;
//   any other (1, 2, 5) the window closes.
// Stop is also Esc and the close box, and does nothing while disabled.
// Once its window is gone the dialog clears its creator's pointer and
// deletes itself.

#include <atomic>

#include "platform/afx/CStatic.h"
#include "widgets/CPercentBar.h"
#include "widgets/CProgressSink.h"
#include "widgets/CZelBaseDialog.h"

struct MSG;

class CDlgProgress : public CZelBaseDialog, public CProgressSink {
public:
    static constexpr UINT IDD = 102;

    // Makes the window at once; *ppSlot is the creator's pointer to it.
    CDlgProgress(int nUnused, CDlgProgress** ppSlot, CWnd* pParent, BOOL bShowDetails);
    ~CDlgProgress() override;

    // The window of the slot, made when there is none or its window went,
    // showing the text; stop mode 4.
    static CDlgProgress* ShowInSlot(CDlgProgress*& slot, const char* text);

    // Moves the bar (0 to 1); FALSE before the bar exists.
    BOOL SetPos(float fPos);
    // The status line shows the text, and the log gets it as a line.
    void AddDetailText(CString text);
    // Shows the Stop button and lets it act, or hides it.
    void EnableStop(BOOL bEnable);
    // Whether the message is a press that stopped the work: the dialog
    // records no such press, so FALSE.
    BOOL IsStopClick(const MSG* pMsg) const;

    // The log line, the bar at nDone / nTotal (0 once finished); FALSE
    // once the window is gone.
    BOOL OnProgress(UINT nDone, UINT nTotal, BOOL bFinished, CString text) override;

    // Set by the calculation worker while it runs; stop mode 4 and the
    // dialog's end clear it, which asks the worker to stop.
    static std::atomic<BOOL> s_bCalculationRunning;
    // The formula layer's request that its running job stop, which modes
    // 3 and 6 make; the program installs it when it starts.
    static void (*s_pfnStopCalculation)();

    CStatic m_status;
    CPercentBar m_bar;
    int m_nStopMode = 1;
    BOOL m_bNoConfirm = FALSE;
    BOOL m_bShowDetails;
    BOOL m_bStopEnabled = TRUE;
    BOOL m_bStopRequested = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void OnDetails();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    static void StopCalculation();
};
