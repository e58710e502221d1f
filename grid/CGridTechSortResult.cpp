/*
 * Runs an indicator report over a range of stocks. A replace or add command edits the list of
 * chosen formulas, then the range, time and indicator labels are refreshed and the job is handed
 * out through the base class. Restart posts the replace command with a zero parameter, which
 * OnCompileData takes as a rerun of the list it holds.
 */
#include "grid/CGridTechSortResult.h"

#include <algorithm>
#include <memory>

#include "formula/CExpression.h"
#include "formula/CSelectCondition.h"
#include "foundation/ClassRoleApi.h"
#include "frame/CompileDataServices.h"
#include "grid/AnalysisFrameApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/win/WindowApi.h"

IMPLEMENT_DYNCREATE(CGridTechSortResult, CGridReportAnalysisBase)
REGISTER_CLASS_ROLE(CGridTechSortResult, ClassRole::kTechSortResult);

CGridTechSortResult::CGridTechSortResult() { m_command = kReplaceCommand; }

LRESULT CGridTechSortResult::OnCompileData(WPARAM wParam, LPARAM lParam) {
    if (wParam != kReplaceCommand && wParam != kAddCommand) return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    // A negative parameter only brings the window forward, so this test must precede the cast to a
    // pointer.
    if (lParam < 0) {
        if (CWnd* top = GetTopLevelParent()) top->SetActiveWindow();
        return 0;
    }
    ClearReport();
    const auto* indicator = reinterpret_cast<const CExpression*>(lParam);
    // A null indicator empties nothing: the earlier choice runs again.
    if (wParam == kReplaceCommand && indicator != nullptr) m_selected.clear();
    // Names match without regard to case, so adding a formula already listed leaves one entry.
    const bool chosen = indicator != nullptr && std::any_of(m_selected.begin(), m_selected.end(), [indicator](const auto& formula) {
                            return formula->formulaName.CompareNoCase(indicator->GetName()) == 0;
                        });
    if (indicator != nullptr && !chosen) {
        auto formula = std::make_unique<CSelectCondition>();
        formula->formulaName = indicator->GetName();
        formula->formulaKind = indicator->GetKind();
        m_selected.push_back(std::move(formula));
    }
    // The hit rates of the screening reports count the selection list.
    if (GetCompileDataServices().collectRange != nullptr) GetCompileDataServices().collectRange(&m_range);
    SetRange(m_range, false);
    ShowTimeRange();
    ClearIndicatorText();
    // By now the old report is cleared and the label rewritten; an empty list stops before any job
    // goes out.
    if (m_selected.empty()) {
        ::MessageBox(m_hWnd, kNoIndicator, "提示", MB_OK | MB_ICONWARNING);
        return 0;
    }
    m_shownColumns.clear();
    // Only bit 0x20 survives from the earlier flags: 0x61 keeps 0x20 and loses 0x41.
    return HandOutParams(static_cast<std::uint16_t>((m_params.flags & 0x20) | kJobFlags));
}

// Rewrites the label from the list: formulas A and B give "指标:A,B", an empty list the bare prefix.
void CGridTechSortResult::ClearIndicatorText() {
    CString text = "指标:";
    for (std::size_t i = 0; i < m_selected.size(); ++i) {
        if (i > 0) text += ",";
        text += m_selected[i]->formulaName;
    }
    SetBarText(kIndicatorLabel, text);
}

void CGridTechSortResult::Restart() {
    CGridReportAnalysisBase::Restart();
    RedrawActiveFrame();
    PostToActiveFrame(kReplaceCommand, 0);
}

int CGridTechSortResult::OnSettingsCommand(UINT id) {
    // Only a base result of 1 lets the three commands here act.
    if (CGridReportAnalysisBase::OnSettingsCommand(id) != 1) return -1;
    if (id == kAddSettings) ChooseIndicator(kAddCommand);
    if (id == kTimeSettings) OnDateButton();
    if (id == kChangeSettings) ChooseIndicator(kReplaceCommand);
    return 0;
}
