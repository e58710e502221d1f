#pragma once
// The history window ("历史回忆"): a top-level window beside the main
// window, owned by it, showing one past trading day of one stock in its
// page frame (CHisFrameWnd). One per process, made on the first request
// and registered as the program's history window; its close box only
// hides it. Its menu steps the day back ("前一日") and on ("后一日") or
// picks one ("自定义"), and it keeps its placement in the profile.

#include "platform/afx/CFrameWnd.h"
#include "platform/base/CPoint.h"

class CHisFrameWnd;

class CHisMainWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CHisMainWnd)
public:
    // The resource of the window and of its frame: the menu and the title.
    static constexpr UINT kResource = 10084;
    static constexpr UINT kPreviousDayCommand = 10085;
    static constexpr UINT kNextDayCommand = 10086;
    static constexpr UINT kChooseDayCommand = 33409;
    // The context-help command, which the window leaves alone.
    static constexpr UINT kContextHelpCommand = 57669;
    // WS_CAPTION | WS_SYSMENU | FWS_ADDTOTITLE.
    static constexpr DWORD kStyle = 0x00C88000;
    static constexpr int kDefaultWidth = 600;
    static constexpr int kDefaultHeight = 500;
    // The profile's section and key of the placement.
    static constexpr char kPlacementKey[] = "CHisMainWnd";

    // The history window's frame; with create, made (hidden, at its stored
    // placement or 600 x 500 centred) when there is no live window. None.
    static CHisFrameWnd* GetHistoryMainWindow(BOOL create);
    // The window of that frame while it lives, for the pages' answers.
    static HWND HistoryFrameWindow();

    CHisFrameWnd* GetFrame() const { return m_pFrame; }
    // The day moved by the step (-1, +1), or chosen in the date dialog
    // (0, nothing when cancelled or unchanged); the day is shown.
    void ChangeHistoryDate(int step);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    // Esc its page did not use hides the window, as its close box does.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPreviousDay() { StepDay(-1); }
    void OnNextDay() { StepDay(1); }
    void OnChooseDay();
    void OnContextHelpCommand() {}
    // F1 anywhere in the window: its page frame's context help.
    BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    DECLARE_MESSAGE_MAP()

private:
    // The chart page that asked moves its cursor a bar (with the bar
    // offset of the day), else the day moves by the step.
    void StepDay(int step);
    void RestorePlacement();

    CHisFrameWnd* m_pFrame = nullptr;
};
