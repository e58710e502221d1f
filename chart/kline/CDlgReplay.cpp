/*
 * Drives the replay of every K-line figure on a page view from one set of controls. Opening the
 * dialog collects the figures and starts their replay; the timer, the tool bar and the date button
 * then all go through Step, which moves every player by the same number of bars and refreshes the
 * display. The first player stands for all where a position or total is read. Playing is a window
 * timer whose interval comes from the speed edit. On closing, the timer stops first, then each
 * figure's replay ends and the list is emptied.
 */
#include "chart/kline/CDlgReplay.h"

#include <array>

#include "chart/core/CKxBase.h"
#include "chart/core/CKxView.h"
#include "chart/kline/BarTimeApi.h"
#include "chart/kline/CDrawTechKLine.h"
#include "frame/DialogKindApi.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/ControlBarStyles.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/core/CTime.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/ImageDrawingApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/WinStyles.h"

namespace {

constexpr int kPositionText = 1007;
constexpr int kSpeedEdit = 1008;
constexpr int kSlider = 1009;
constexpr int kDatePicker = 1011;
constexpr int kTimePicker = 1012;
constexpr int kGoToDate = 1013;
constexpr int kGoToDateBitmap = 10284;
// The buttons of tool bar 125 the dialog keeps: its eighth (pause) is
// dropped and separators stand after the first and the fifth.
constexpr std::array<UINT, 9> kButtons = {CDlgReplay::kPlay,       ID_SEPARATOR,        CDlgReplay::kBack,
                                          CDlgReplay::kFastBack,   CDlgReplay::kFastForward, CDlgReplay::kForward,
                                          ID_SEPARATOR,           CDlgReplay::kToStart, CDlgReplay::kToEnd};
// The images of play and pause in the tool bar's bitmap.
constexpr int kPlayImage = 0;
// Counted from zero in the bitmap, which still holds the image of the dropped eighth button.
constexpr int kPauseImage = 7;
constexpr int kFastStep = 10;
// The page kinds of the K-line pages, where a date can be chosen.
constexpr int kMillisecondsPerMinute = 60000;

}  // namespace

IMPLEMENT_DYNCREATE(CDlgReplay, CZelBaseDialog)
REGISTER_DIALOG_KIND(CDlgReplay, {.id = 30070, .parent = DialogParent::PageView});

// The command range also takes in ids between play and pause that no button here uses;
// OnPlayCommand turns those into a step of 0.
BEGIN_MESSAGE_MAP(CDlgReplay, CZelBaseDialog)
    ON_COMMAND_RANGE(CDlgReplay::kPlay, CDlgReplay::kPause, &CDlgReplay::OnPlayCommand)
    ON_CONTROL(BN_CLICKED, kGoToDate, &CDlgReplay::OnGoToDate)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CDlgReplay::CDlgReplay() : CZelBaseDialog(IDD, nullptr) {}

CDlgReplay::CDlgReplay(CKxView* owner, CWnd* parent) : CZelBaseDialog(IDD, parent), m_pOwner(owner) {}

void CDlgReplay::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPositionText, m_position);
    DDX_Control(pDX, kDatePicker, m_date);
    DDX_Control(pDX, kTimePicker, m_time);
    DDX_Control(pDX, kSlider, m_slider);
    DDX_Text(pDX, kSpeedEdit, m_nSpeed);
}

BOOL CDlgReplay::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // Made by class name, the dialog replays the page view it opens on.
    if (m_pOwner == nullptr) m_pOwner = dynamic_cast<CKxView*>(m_pParentWnd);
    CreateToolBar();
    m_bPlaying = FALSE;
    const int kind = m_pOwner != nullptr ? m_pOwner->GetPageKind() : 0;
    m_date.EnableWindow(kind == viewkind::kStockKLine || kind == viewkind::kIndexKLine);
    if (m_pOwner != nullptr) {
        for (CKxBase* object : *m_pOwner->GetObjectList()) {
            auto* figure = dynamic_cast<CDrawTechKLine*>(object);
            if (figure == nullptr) continue;
            // The list holds plain pointers that the dialog doesn't own: the figures must live
            // until OnDestroy has called EndReplay on them.
            m_players.push_back(figure);
            figure->BeginReplay();
        }
    }
    UpdateDisplay();
    return TRUE;
}

void CDlgReplay::CreateToolBar() {
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS) ||
        !m_toolBar.LoadToolBar(kToolBar)) {
        return;
    }
    // Replaces the loaded buttons with the list above; play lands at index 0, the place
    // StartPlaying and StopPlaying rewrite.
    m_toolBar.SetButtons(kButtons.data(), static_cast<int>(kButtons.size()));
    m_toolBar.SetButtonStyle(0, TBBS_CHECKBOX);
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
}

void CDlgReplay::UpdateDisplay() {
    if (m_players.empty()) return;
    const int position = m_players.front()->GetReplayPosition();
    const int total = m_players.front()->GetReplayTotal();
    CString text;
    text.Format("%d/%d", position, total);
    m_position.SetWindowText(text);
    // The range is set before the position, because a slider limits its position to the range in
    // force. The redraw is left to Invalidate.
    m_slider.SetRange(0, total, FALSE);
    m_slider.SetPos(position);
    m_slider.Invalidate();
}

void CDlgReplay::Step(int n) {
    if (m_players.empty()) return;
    for (CDrawTechKLine* player : m_players) player->ReplayStep(n);
    UpdateDisplay();
}

void CDlgReplay::OnPlayCommand(UINT id) {
    // Both ids toggle by m_bPlaying, since one button carries either id in turn.
    if (id == kPlay || id == kPause) {
        if (m_bPlaying) {
            StopPlaying();
        } else {
            StartPlaying();
        }
        return;
    }
    const int total = m_players.empty() ? 0 : m_players.front()->GetReplayTotal();
    int n = 0;
    switch (id) {
    case kBack: n = -1; break;
    case kFastBack: n = -kFastStep; break;
    case kFastForward: n = kFastStep; break;
    case kForward: n = 1; break;
    // The two ends ask for the full total whatever the position: from bar 30 of 240, going to the
    // start asks for 240 steps back, and ReplayStep decides where that stops.
    case kToStart: n = -total; break;
    case kToEnd: n = total; break;
    default: break;
    }
    Step(n);
}

// Reads the edit directly, so m_nSpeed changes only once the number has passed the check.
void CDlgReplay::StartPlaying() {
    BOOL valid = FALSE;
    const int speed = static_cast<int>(GetDlgItemInt(kSpeedEdit, &valid, TRUE));
    if (!valid || speed < 1) {
        // A speed below one bar a minute gives no interval: the speed in
        // force stays, shown selected for the user to change.
        SetDlgItemInt(kSpeedEdit, static_cast<UINT>(m_nSpeed), TRUE);
        if (CWnd* edit = GetDlgItem(kSpeedEdit)) {
            edit->SetFocus();
            edit->SendMessage(EM_SETSEL, 0, -1);
        }
        return;
    }
    m_nSpeed = speed;
    m_bPlaying = TRUE;
    // The button at index 0 takes the pause id, image and pressed look; StopPlaying puts the play
    // ones back.
    m_toolBar.SetButtonInfo(0, kPause, TBBS_CHECKBOX | TBBS_CHECKED, kPauseImage);
    // The edit is locked while playing, so the number it shows stays the speed in force.
    if (CWnd* edit = GetDlgItem(kSpeedEdit)) edit->EnableWindow(FALSE);
    // Speed is in bars a minute: 120 gives 60000 / 120 = 500 ms for each bar.
    SetTimer(TimerId(), static_cast<UINT>(kMillisecondsPerMinute / m_nSpeed), nullptr);
}

void CDlgReplay::StopPlaying() {
    m_bPlaying = FALSE;
    m_toolBar.SetButtonInfo(0, kPlay, TBBS_CHECKBOX, kPlayImage);
    if (CWnd* edit = GetDlgItem(kSpeedEdit)) edit->EnableWindow(TRUE);
    // Needs the same id as SetTimer; TimerId gives the dialog's own address both times.
    KillTimer(TimerId());
}

void CDlgReplay::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == TimerId()) Step(1);
}

void CDlgReplay::OnGoToDate() {
    CTime date;
    CTime time;
    m_date.GetTime(date);
    m_time.GetTime(time);
    // The day comes from one picker and the hour and minute from the other, with seconds at 0.
    const BarDateTime when = BarDateTimeOf(
        CTime(date.GetYear(), date.GetMonth(), date.GetDay(), time.GetHour(), time.GetMinute(), 0));
    for (CDrawTechKLine* player : m_players) {
        // The first player that has the bar decides for all; if none has it, the position stays.
        const int bar = player->FindReplayBar(when);
        if (bar == -1) continue;
        // Step takes a distance, not a position: bar 150 with the replay at 120 moves every player
        // 30 forward.
        Step(bar - m_players.front()->GetReplayPosition());
        return;
    }
}

void CDlgReplay::OnDestroy() {
    // The timer is stopped first, so no further tick steps players whose replay has ended.
    if (m_bPlaying) StopPlaying();
    for (CDrawTechKLine* player : m_players) player->EndReplay();
    m_players.clear();
    CZelBaseDialog::OnDestroy();
}

void CDlgReplay::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    if (nIDCtl != kGoToDate) {
        CZelBaseDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rect(lpDrawItemStruct->rcItem);
    const bool pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    dc->DrawEdge(&rect, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // The bitmap is loaded for each drawing and deleted after it. If loading fails, the button
    // keeps its face and edge without a picture.
    const HBITMAP bitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(kGoToDateBitmap));
    if (!bitmap) return;
    const CSize size(16, 16);
    // Centres the picture and moves it one pixel right and down while pressed: in a button 24 wide
    // it starts 4 pixels in, or 5 when pressed.
    const CPoint at(rect.left + (rect.Width() - size.cx) / 2 + (pressed ? 1 : 0),
                    rect.top + (rect.Height() - size.cy) / 2 + (pressed ? 1 : 0));
    dc->DrawState(at, size, bitmap, DST_BITMAP);
    ::DeleteObject(bitmap);
}
