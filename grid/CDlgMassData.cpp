/*
 * Puts a large-order grid above two level edits and keeps the edits and the grid's levels in step.
 * OnInitDialog makes the grid, sends its first request and fills the edits through LoadLevels.
 * OnApply takes changed levels from the edits, has them checked, gives them to the grid, stores
 * them and asks again. PreTranslateMessage routes key presses made outside the edits to the grid.
 */
#include "grid/CDlgMassData.h"

#include <algorithm>

#include "foundation/ClassRoleApi.h"
#include "grid/CDlgMassSetting.h"
#include "grid/CGridMassData.h"
#include "grid/GridSetup.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"

IMPLEMENT_DYNCREATE(CDlgMassData, CZelBaseDialog)
REGISTER_CLASS_ROLE(CDlgMassData, ClassRole::kMassData);

BEGIN_MESSAGE_MAP(CDlgMassData, CZelBaseDialog)
    ON_COMMAND(CDlgMassData::kApplyButton, &CDlgMassData::OnApply)
END_MESSAGE_MAP()

CDlgMassData::CDlgMassData() : CZelBaseDialog(IDD, nullptr) {}

CDlgMassData::~CDlgMassData() {
    if (m_grid != nullptr && ::IsWindow(m_grid->m_hWnd)) m_grid->DestroyWindow();
}

void CDlgMassData::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kLowerEdit, m_lower);
    DDX_Text(pDX, kUpperEdit, m_upper);
}

BOOL CDlgMassData::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    CRect edit;
    if (CWnd* lower = GetDlgItem(kLowerEdit)) {
        lower->GetWindowRect(&edit);
        ScreenToClient(&edit);
    }
    const CRect place(client.left + kGridInset, client.top + kGridInset, client.right - kGridInset,
                      std::max(edit.top - kGridGap, client.top + kGridInset));
    m_grid = std::make_unique<CGridMassData>();
    // The unique_ptr owns the grid, so the destruction of its window must not delete the object as
    // well.
    m_grid->m_bAutoDelete = FALSE;
    if (m_grid->Create(place, this, kGridId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP)) {
        m_grid->SetupGrid(CGridMassData::StartSetup());
        m_grid->SendMassRequest(2);
    }
    LoadLevels();
    if (::IsWindow(m_grid->m_hWnd)) m_grid->SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it off the
    // grid.
    return FALSE;
}

void CDlgMassData::LoadLevels() {
    m_lower = m_grid->GetLevels().lower;
    m_upper = m_grid->GetLevels().upper;
    UpdateData(FALSE);
}

void CDlgMassData::OnApply() {
    if (m_grid == nullptr || !UpdateData(TRUE)) return;
    if (m_lower == m_grid->GetLevels().lower && m_upper == m_grid->GetLevels().upper) return;
    if (!CDlgMassSetting::AcceptLevels(this, m_lower, m_upper)) {
        LoadLevels();
        return;
    }
    MassLevels levels;
    // The narrowing to 16 bits comes only after AcceptLevels has passed both numbers.
    levels.lower = static_cast<std::int16_t>(m_lower);
    levels.upper = static_cast<std::int16_t>(m_upper);
    m_grid->SetLevels(levels);
    levels.Store();
    m_grid->SendMassRequest(2);
    m_grid->Invalidate();
}

BOOL CDlgMassData::PreTranslateMessage(MSG* pMsg) {
    const bool key = pMsg->message >= WM_KEYDOWN && pMsg->message <= 0x109;
    CWnd* lower = GetDlgItem(kLowerEdit);
    CWnd* upper = GetDlgItem(kUpperEdit);
    const bool inEdit = (lower != nullptr && pMsg->hwnd == lower->m_hWnd) || (upper != nullptr && pMsg->hwnd == upper->m_hWnd);
    if (!key || inEdit || pMsg->wParam == VK_ESCAPE || m_grid == nullptr || !::IsWindow(m_grid->m_hWnd)) {
        return CZelBaseDialog::PreTranslateMessage(pMsg);
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        if (m_grid->GetFocusCell().row >= m_grid->GetFixedRowCount()) m_grid->OpenRowStock(VK_RETURN, 0, 0);
        // Enter is used up even when no data row is current; passed on, it could reach OnOK, which
        // hides the dialog.
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN) {
        m_grid->SetFocus();
        // Sent by hand and reported as handled, so the message is neither translated into a
        // character nor dispatched a second time.
        m_grid->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CZelBaseDialog::PreTranslateMessage(pMsg);
}
