#pragma once
// The screening window: the user picks a formula (technical or
// screening), its output line (empty: the last), a comparison with its
// values and the stock range, and "选股" asks the program to run the
// selection (the owner gets "Compile Data" with the opening command, 29864
// to 29868, and the job record). The program's job reports to this window:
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
#include "formula/NameValuePair.h"
#include "outside/compman/detail/CCompManDialog.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CListCtrl.h"

class CStockInfo;
struct CalcProgressRecord;

namespace compman {
class FormulaStore;
}

class CScreeningWnd : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5208;
    static constexpr int kFormulaId = 1001;
    static constexpr int kLineId = 1002;
    static constexpr int kComparisonId = 1003;
    static constexpr int kFirstValueId = 1004;
    static constexpr int kSecondValueId = 1005;
    static constexpr int kRangeTextId = 1006;
    static constexpr int kRangeId = 1007;
    static constexpr int kStartId = 1008;
    static constexpr int kResultsId = 1009;
    static constexpr int kSummaryId = 1010;

    explicit CScreeningWnd(compman::FormulaStore& store) : CCompManDialog(kTemplate), store_(store) {}

    // Shown for the owner; command is the program's command that opened
    // it (29864 when none is given), slot receives the window's handle.
    void Open(HWND owner, UINT command, HWND* slot);
    // The job record of the choices made; null without a formula.
    AnalysisParams* BuildRecord();
    const std::vector<const CStockInfo*>& Selected() const { return selected_; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override { ShowWindow(SW_HIDE); }
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    void OnStart();
    void OnRange();

    DECLARE_MESSAGE_MAP()

private:
    void TakeProgress(const CalcProgressRecord& progress);
    void Finish();
    void ShowRange();
    void ShowSummary();
    // Asks the program for its screening result grid (code 37) and lays it
    // over the list.
    void PlaceResultGrid();
    LRESULT SendOwner(WPARAM code, LPARAM lParam);

    compman::FormulaStore& store_;
    CComboBox formulas_;
    CComboBox comparisons_;
    CListCtrl results_;
    HWND owner_{};
    UINT command_ = 0;
    std::vector<NameValuePair> range_;
    AnalysisParams record_;
    CSelectCondition condition_;
    bool running_ = false;
    int processed_ = 0;
    int total_ = 0;
    std::vector<const CStockInfo*> selected_;
    HWND resultGrid_{};
};
