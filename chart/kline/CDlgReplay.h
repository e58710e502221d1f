#pragma once
// The "历史播放器：" dialog that plays the bars of a K-line (or intraday)
// page back one by one: the page's K-line figures hide the bars after a
// replay position, which the dialog moves on a timer, steps by hand,
// jumps to the start, the end or a chosen date and time, and shows on a
// slider. Closing it ends every figure's replay.

#include <vector>

#include "platform/afx/CDateTimeCtrl.h"
#include "platform/afx/CSliderCtrl.h"
#include "platform/afx/CStatic.h"
#include "platform/afx/CToolBar.h"
#include "widgets/CZelBaseDialog.h"

class CDrawTechKLine;
class CKxView;

class CDlgReplay : public CZelBaseDialog {
    DECLARE_DYNCREATE(CDlgReplay)
public:
    static constexpr UINT IDD = 120;
    static constexpr UINT kToolBar = 125;
    static constexpr int kDefaultSpeed = 120;
    // The tool bar's commands: play and pause, the steps, the two ends.
    static constexpr UINT kPlay = 40053;
    static constexpr UINT kBack = 40062;
    static constexpr UINT kFastBack = 40055;
    static constexpr UINT kFastForward = 40056;
    static constexpr UINT kForward = 40059;
    static constexpr UINT kToStart = 40060;
    static constexpr UINT kToEnd = 40061;
    static constexpr UINT kPause = 40063;

    // Made by class name on the page view (its parent), whose objects are
    // replayed.
    CDlgReplay();
    CDlgReplay(CKxView* owner, CWnd* parent);

    // Every player steps by n bars; the position text and slider follow.
    void Step(int n);
    void OnPlayCommand(UINT id);
    // The players' bar of the chosen date and time becomes the position.
    void OnGoToDate();

    BOOL IsPlaying() const { return m_bPlaying; }
    int GetSpeed() const { return m_nSpeed; }
    const std::vector<CDrawTechKLine*>& GetPlayers() const { return m_players; }
    CToolBar& GetToolBar() { return m_toolBar; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    DECLARE_MESSAGE_MAP()

private:
    void CreateToolBar();
    void UpdateDisplay();
    // Starts playing at the speed of the edit; a speed below 1 is
    // refused: the edit shows the speed in force again, selected.
    void StartPlaying();
    void StopPlaying();
    UINT_PTR TimerId() const { return reinterpret_cast<UINT_PTR>(this); }

    CKxView* m_pOwner = nullptr;
    std::vector<CDrawTechKLine*> m_players;
    BOOL m_bPlaying = FALSE;
    int m_nSpeed = kDefaultSpeed;
    CToolBar m_toolBar;
    CStatic m_position;
    CSliderCtrl m_slider;
    CDateTimeCtrl m_date;
    CDateTimeCtrl m_time;
};
