/*
 * Keeps one history window for the process and changes the day it shows. GetHistoryMainWindow
 * makes and registers the window on demand, OnCreate builds the page frame for it, and
 * PostNcDestroy clears the registration. Menu commands pass through StepDay or OnChooseDay to
 * ChangeHistoryDate, which rewrites the date in the frame's record and has the frame show it. The
 * close box and Esc hide the window, so its frame and day survive until it is destroyed, when the
 * placement is stored.
 */
#include "views/CHisMainWnd.h"

#include <cstdint>
#include <memory>

#include "foundation/ApplicationProfile.h"
#include "foundation/DateTime.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramIcon.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/CHisFrameWnd.h"
#include "views/HistoryDateChoice.h"
#include "widgets/HistoryWindowApi.h"

IMPLEMENT_DYNCREATE(CHisMainWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CHisMainWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_HELPINFO()
    ON_COMMAND(CHisMainWnd::kPreviousDayCommand, &CHisMainWnd::OnPreviousDay)
    ON_COMMAND(CHisMainWnd::kNextDayCommand, &CHisMainWnd::OnNextDay)
    ON_COMMAND(CHisMainWnd::kChooseDayCommand, &CHisMainWnd::OnChooseDay)
    ON_COMMAND(CHisMainWnd::kContextHelpCommand, &CHisMainWnd::OnContextHelpCommand)
END_MESSAGE_MAP()

namespace {

constexpr char kDateDialogClass[] = "CDlgHisBuySellSetDate";
constexpr std::int64_t kSecondsPerDay = 86400;
// Midday, so that stepping whole days never lands on a day's edge.
constexpr std::int64_t kMidday = kSecondsPerDay / 2;

// The chart page that asked for the day: the active page frame's view.
CWnd* AskingPageView() {
    PageFrame* frame = GetActiveChildFrame();
    CWnd* view = frame ? frame->GetActivePageView() : nullptr;
    return view != nullptr && ::IsWindow(view->m_hWnd) ? view : nullptr;
}

}  // namespace

// Returns null when no window lives and create is false, when the window cannot be made, and also
// when the window stands but its frame failed to load. The window is registered before LoadFrame,
// so code that runs during creation already finds it.
CHisFrameWnd* CHisMainWnd::GetHistoryMainWindow(BOOL create) {
    auto* main = dynamic_cast<CHisMainWnd*>(GetHistoryWindow());
    if (main != nullptr && ::IsWindow(main->m_hWnd)) return main->m_pFrame;
    if (!create) return nullptr;
    main = new CHisMainWnd;
    SetHistoryWindow(main);
    // A frame that cannot be made has deleted itself (PostNcDestroy).
    if (!main->LoadFrame(kResource, kStyle, AfxGetMainWnd(), nullptr)) return nullptr;
    main->RestorePlacement();
    return main->m_pFrame;
}

HWND CHisMainWnd::HistoryFrameWindow() {
    // Asked for every answer: the window clears its slot as it goes, so its
    // handle needs no lookup here.
    const auto* main = dynamic_cast<const CHisMainWnd*>(GetHistoryWindow());
    return main != nullptr && main->m_pFrame != nullptr ? main->m_pFrame->m_hWnd : HWND();
}

void CHisMainWnd::RestorePlacement() {
    WINDOWPLACEMENT placement;
    // A stored record whose length field differs from this structure's size is refused, and the
    // default size is used.
    if (ReadIniStruct(kPlacementKey, kPlacementKey, &placement, sizeof placement, GetDefaultProfileFile()) > 0 &&
        placement.length == sizeof placement) {
        // The stored show state is replaced, because SetWindowPlacement would apply it and could
        // show the window here.
        placement.showCmd = SW_HIDE;
        SetWindowPlacement(&placement);
        return;
    }
    MoveWindow(0, 0, kDefaultWidth, kDefaultHeight, FALSE);
    CenterWindow();
}

BOOL CHisMainWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Windows puts the question-mark button on a caption that has no minimize or maximize box, and
    // kStyle has neither.
    cs.dwExStyle |= WS_EX_CONTEXTHELP;
    return CFrameWnd::PreCreateWindow(cs);
}

int CHisMainWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    const HICON icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(kProgramIconGroup));
    SendMessage(WM_SETICON, ICON_BIG, static_cast<LPARAM>(icon.value));
    SendMessage(WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon.value));
    auto* frame = new CHisFrameWnd;
    // A frame that fails to load leaves m_pFrame null and the window standing, so the methods
    // below test m_pFrame before they use it.
    if (!frame->LoadFrame(kResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, this, nullptr)) return 0;
    m_pFrame = frame;
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    return 0;
}

void CHisMainWnd::OnDestroy() {
    WINDOWPLACEMENT placement;
    if (GetWindowPlacement(&placement)) {
        WriteIniStruct(kPlacementKey, kPlacementKey, &placement, sizeof placement, GetDefaultProfileFile());
    }
    if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    m_pFrame = nullptr;
    CFrameWnd::OnDestroy();
}

void CHisMainWnd::PostNcDestroy() {
    // The slot is cleared before the base call, which deletes this object. The comparison leaves
    // another registered window alone.
    if (GetHistoryWindow() == this) SetHistoryWindow(nullptr);
    CFrameWnd::PostNcDestroy();
}

void CHisMainWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    // The press is taken here and not passed on, so Windows never turns it into a close command.
    if (nHitTest == HTCLOSE) {
        ShowWindow(SW_HIDE);
        return;
    }
    CFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CHisMainWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_ESCAPE) {
        ShowWindow(SW_HIDE);
        return;
    }
    CFrameWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CHisMainWnd::OnEraseBkgnd(CDC* pDC) {
    (void)pDC;
    return TRUE;
}

BOOL CHisMainWnd::OnHelpInfo(HELPINFO*) {
    if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->SendMessage(WM_COMMAND, kContextHelpCommand, 0);
    return FALSE;
}

void CHisMainWnd::StepDay(int step) {
    CWnd* view = AskingPageView();
    if (view == nullptr) return;
    const std::int32_t offset = m_pFrame != nullptr ? m_pFrame->GetBarOffset() : 0;
    if (offset != 0) {
        // With a bar offset the chart moves its cursor and the record's date stays as it is. The
        // key message carries the negated offset in place of the usual key data: offset 3 and step
        // -1 send VK_LEFT with -3. Both messages are handled before the focus is taken.
        view->SendMessage(WM_KEYDOWN, step < 0 ? VK_LEFT : VK_RIGHT, static_cast<LPARAM>(-offset));
        view->SendMessage(WM_CHAR, VK_RETURN, 0);
    } else {
        ChangeHistoryDate(step);
    }
    SetFocus();
}

void CHisMainWnd::OnChooseDay() {
    if (AskingPageView() != nullptr) ChangeHistoryDate(0);
    SetFocus();
}

void CHisMainWnd::ChangeHistoryDate(int step) {
    ChartModeParams* record = m_pFrame != nullptr ? m_pFrame->GetRecord() : nullptr;
    if (record == nullptr) return;
    const std::int64_t day = NormalizeDate(static_cast<std::uint32_t>(record->date), GetTodayDate());
    std::int32_t date = GetDateOfTime(day + kMidday);
    if (step == 0) {
        std::unique_ptr<CObject> made(CRuntimeClass::CreateObject(kDateDialogClass));
        auto* dialog = dynamic_cast<CDialog*>(made.get());
        auto* choice = dynamic_cast<HistoryDateChoice*>(made.get());
        if (dialog == nullptr || choice == nullptr) return;
        choice->SetChosenDate(date);
        // Cancelling or keeping the same date returns before the record is touched.
        if (dialog->DoModal() != IDOK || choice->GetChosenDate() == date) return;
        date = choice->GetChosenDate();
    } else {
        // Counted in calendar days from midday: a step of -1 gives day + 43200 - 86400, which is
        // day - 43200, midday of the day before.
        date = GetDateOfTime(day + kMidday + step * kSecondsPerDay);
    }
    record->date = date;
    record->barOffset = nullptr;
    // The copy is taken after the date and bar offset are set, so the request carries the new
    // values.
    const ChartModeParams asked = *record;
    m_pFrame->ShowHistoryDay(CHisFrameWnd::kHistoryRequest, asked);
}
