/*
 * Lays out a report whose columns are three formulas repeated over the day counts in m_periods,
 * and starts its calculation again when those counts or a rerun request call for it.
 * OnSettingsCommand changes the periods, rebuilds the columns and calls Restart, which posts
 * kCommand to the active frame; OnCompileData answers that command by handing out the job's
 * parameters.
 */
#include "grid/CGridIntensityReport.h"

#include "formula/CSelectCondition.h"
#include "foundation/ClassRoleApi.h"
#include "grid/AnalysisFrameApi.h"
#include "grid/CTableParamSetting.h"
#include "grid/ColumnDefApi.h"
#include "grid/ReportColumn.h"
#include "platform/controls/DialogConstants.h"

IMPLEMENT_DYNCREATE(CGridIntensityReport, CGridReportAnalysisBase)
REGISTER_CLASS_ROLE(CGridIntensityReport, ClassRole::kIntensityReport);

CGridIntensityReport::CGridIntensityReport() : m_periods(std::begin(CTableParamSetting::kDefaults), std::end(CTableParamSetting::kDefaults)) {
    m_command = kCommand;
}

// Index 0 and any index out of range both give the first default.
int CGridIntensityReport::DefaultPeriod(int index) {
    return index >= 1 && index < CTableParamSetting::kPeriodCount ? CTableParamSetting::kDefaults[index]
                                                                   : CTableParamSetting::kDefaults[0];
}

void CGridIntensityReport::BuildColumns() {
    m_columns.clear();
    m_columnList.clear();
    auto add = [this](const char* format, int days, const char* formula) {
        CString title;
        title.Format(format, days);
        AddColumn(title, formula, true);
        // The argument goes to the column just added, so it must follow AddColumn directly.
        m_columns.back()->SetArgument(days);
    };
    // Five periods give 17 columns: five strengths, the two one-day columns, then a change and a
    // turnover for each period.
    for (const int days : m_periods) add("%d日强度(%%)", days, "QIANGDU");
    add("当日涨跌(%%)", 1, "ZHANGDIEFUDU");
    add("当日换手(%%)", 1, "HUANSHOULV");
    for (const int days : m_periods) {
        add("%d日涨跌(%%)", days, "ZHANGDIEFUDU");
        add("%d日换手(%%)", days, "HUANSHOULV");
    }
}

void CGridIntensityReport::BuildKindCache() {
    CGridReportAnalysisBase::BuildKindCache();
    for (const auto& column : m_columns) {
        // Runs after the base has filled the cache, so these entries override its own; a negative
        // field id has no entry.
        if (column->FieldId() >= 0) m_kindCache[column->FieldId()] = kKindSigned;
    }
}

int CGridIntensityReport::GetColumnFlagsByTitle(const CString& title) const {
    // "日涨跌" is also part of "当日涨跌", so one search finds the one-day column and those of the
    // periods.
    const bool change = title.Find("日涨跌") >= 0 || title.Find("日强度") >= 0;
    const bool turnover = title.Find("日换手") >= 0;
    if (!change && !turnover) return CGridReportAnalysisBase::GetColumnFlagsByTitle(title);
    const int* flags = GetColumnFlags(change ? 10057 : 10122);
    if (flags != nullptr && *flags != -1) return *flags;
    return DefaultCellMask | (change ? 0x60800 : 0x10100);
}

LRESULT CGridIntensityReport::OnCompileData(WPARAM wParam, LPARAM lParam) {
    if (wParam != kCommand) return CGridReportAnalysisBase::OnCompileData(wParam, lParam);
    if (lParam == kRerunRequest) {
        Restart();
        return 1;
    }
    // Other negative values are answered with 1 and start nothing.
    if (lParam < 0) return 1;
    SetRange(m_range, false);
    ShowTimeRange();
    m_selected.clear();
    // Only bit 0x20 of the earlier flags survives into the new job.
    return HandOutParams(static_cast<std::uint16_t>((m_params.flags & 0x20) | kJobFlags));
}

void CGridIntensityReport::Restart() {
    CGridReportAnalysisBase::Restart();
    RedrawActiveFrame();
    PostToActiveFrame(kCommand, 0);
}

int CGridIntensityReport::OnSettingsCommand(UINT id) {
    if (CGridReportAnalysisBase::OnSettingsCommand(id) != 1) return -1;
    if (id == kTimeSettings) OnDateButton();
    if (id != kPeriodSettings) return 1;
    CTableParamSetting dialog(this, &m_periods);
    if (dialog.DoModal() == IDOK) {
        // The dialog works on m_periods itself, so the columns are rebuilt from it before the
        // shown ones are replaced and the job restarts.
        BuildColumns();
        ReplaceShownColumns({});
        Restart();
    }
    return 1;
}
