#pragma once
// "[区间分析报表]": the stocks of a range over a date interval with the
// interval's open, close, low, high, volume, amount, change, turnover,
// amplitude, market share, relative strength and volume-ratio change,
// ranked by the sort type its command names (29913 change, 29914
// turnover, 29915 volume ratio, 29916 amplitude, 29917 a user formula).
// Filled from the stage-sort dialog through the page frame.

#include "grid/CGridReportAnalysisBase.h"

struct StageSortRecord;

class CGridPhaseReport : public CGridReportAnalysisBase {
    DECLARE_DYNCREATE(CGridPhaseReport)

public:
    static constexpr int kFirstCommand = 29913;
    static constexpr int kUserFormulaCommand = 29917;
    static constexpr UINT kTimeSettings = 29920;
    // The job runs the indicator sort and takes the last bar at or after
    // the end date.
    static constexpr std::uint16_t kJobFlags = AnalysisParams::kIndicatorSort | AnalysisParams::kEndAtOrAfter;

    CGridPhaseReport();

    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam) override;
    void BuildColumns() override;
    void BuildKindCache() override;
    int GetColumnFlagsByTitle(const CString& title) const override;
    void Restart() override;
    int OnSettingsCommand(UINT id) override;
    void SortByLastColumn() override;
    void SortByField(int field) override;

    void ApplyStageSort(const StageSortRecord& record);
    // The title of the sort column of the command; empty for none.
    CString SortColumnTitle() const;
};
