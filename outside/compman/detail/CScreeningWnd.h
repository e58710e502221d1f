#pragma once
// The screening window: the user picks a formula (technical or
// screening), its output line (empty: the last), a comparison with its
// values and the period, and either runs that one condition or adds it to
// a list of conditions that must all hold or of which any may hold (the
// list is a selection scheme, saved to and read from files). "历史阶段选股"
// keeps hits whose bars lie between two dates; "智能选股" records, per
// condition, the stocks that met it before the end date (the program's
// "IntelligentSelect.ini"). "选股" asks the program to run the selection
// (the owner gets "Compile Data" with the opening command, 29864 to
// 29868, and the job record). The program's job reports to this window:
// code 4 for every stock (the selected ones listed here, the owner told
// the count as code 17), 5 at the end (the owner told with code 5, which
// closes its progress window). The range comes from the program's range
// picker (code 2 to the owner), which asks the current range (3) and
// hands the ticked one (1). The window's handle goes into the program's
// slot whose address the open request carries. Modeless; closing hides.

#include <memory>
#include <vector>

#include "formula/AnalysisParams.h"
#include "formula/CSelectCondition.h"
#include "formula/SelectionScheme.h"
#include "outside/compman/detail/CCompManDialog.h"
#include "outside/compman/detail/ConditionFields.h"
#include "outside/compman/detail/StockRangeChoice.h"
#include "platform/afx/CListBox.h"
#include "platform/afx/CListCtrl.h"

class CStockInfo;
struct CalcProgressRecord;

namespace compman {
class FormulaStore;
}

class CScreeningWnd : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5208;
    static constexpr int kFormulaId = compman::ConditionFields::kFormulaId;
    static constexpr int kLineId = compman::ConditionFields::kLineId;
    static constexpr int kComparisonId = compman::ConditionFields::kComparisonId;
    static constexpr int kFirstValueId = compman::ConditionFields::kFirstValueId;
    static constexpr int kSecondValueId = compman::ConditionFields::kSecondValueId;
    static constexpr int kRangeTextId = 1006;
    static constexpr int kRangeId = 1007;
    static constexpr int kStartId = 1008;
    static constexpr int kResultsId = 1009;
    static constexpr int kSummaryId = 1010;
    static constexpr int kPeriodId = compman::ConditionFields::kPeriodId;
    static constexpr int kAddConditionId = 1012;
    static constexpr int kRemoveConditionId = 1013;
    static constexpr int kConditionsId = 1014;
    static constexpr int kAllHoldId = 1015;
    static constexpr int kAnyHoldsId = 1016;
    static constexpr int kHistoryId = 1017;
    static constexpr int kFromDateId = 1018;
    static constexpr int kToDateId = 1019;
    static constexpr int kSaveSchemeId = 1020;
    static constexpr int kLoadSchemeId = 1021;
    static constexpr int kIntelligentId = 1022;

    explicit CScreeningWnd(compman::FormulaStore& store) : CCompManDialog(kTemplate), store_(store) {}

    // Shown for the owner; command is the program's command that opened
    // it (29864 when none is given), slot receives the window's handle.
    void Open(HWND owner, UINT command, HWND* slot);
    // The job record of the choices made: the listed conditions as a
    // scheme, else the condition of the fields; null without a formula.
    AnalysisParams* BuildRecord();
    // Whether any group holds a condition: a removed last condition leaves its group.
    bool HasListedConditions() const;
    const SelectionScheme& Scheme() const { return scheme_; }
    // Lists the store's formulas again after they changed.
    void ListFormulas() { fields_.ListFormulas(store_); }
    const std::vector<const CStockInfo*>& Selected() const { return selected_; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override { ShowWindow(SW_HIDE); }
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    void OnStart();
    void OnRange();
    void OnAddCondition();
    void OnRemoveCondition();
    void OnSaveScheme();
    void OnLoadScheme();

    DECLARE_MESSAGE_MAP()

private:
    ConditionGroup& LastGroup();
    void ShowConditions();
    // The and/or choice and the date range go to every group of the scheme.
    void ApplyGroupChoices();
    void TakeDates();
    void TakeProgress(const CalcProgressRecord& progress);
    void Finish();
    void ShowRange();
    void ShowSummary();
    // Per condition, the stocks the intelligent selection recorded.
    void ShowIntelligentSummary();
    // Asks the program for its screening result grid (code 37) and lays it
    // over the list.
    void PlaceResultGrid();
    LRESULT SendOwner(WPARAM code, LPARAM lParam);

    compman::FormulaStore& store_;
    compman::ConditionFields fields_;
    CListBox conditions_;
    CListCtrl results_;
    HWND owner_{};
    UINT command_ = 0;
    compman::StockRangeChoice range_;
    AnalysisParams record_;
    CSelectCondition condition_;
    SelectionScheme scheme_;
    bool running_ = false;
    int processed_ = 0;
    int total_ = 0;
    std::vector<const CStockInfo*> selected_;
    HWND resultGrid_{};
};
