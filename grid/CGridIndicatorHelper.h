#pragma once
// The second base of every report grid: through it a grid shows one
// indicator formula as extra columns and fills rows with the formula's
// values computed for a list of stocks or names, reporting progress to
// an owner window with "ZEL_DOWNLOADDATA_MSG". The grids make it with no
// owner and start no thread for it; a caller that runs RunOverStocks or
// RunOverNames on the worker thread stops it with Stop.

#include <cstdint>
#include <memory>
#include <vector>

#include "comm/StockCode.h"
#include "formula/IndicatorRef.h"
#include "foundation/CThreadHolder.h"
#include "platform/base/CString.h"

class CExpression;
class CKxDataSource;
class FormulaLineResult;

class CGridIndicatorHelper : public CThreadHolder {
public:
    // Flags of the indicator reference.
    static constexpr std::uint16_t kPendingSetup = 0x1000;
    static constexpr std::uint16_t kDescribed = 0x0800;
    // Line flags: an output line, a line without a name of its own.
    static constexpr std::uint32_t kOutputLine = 0x200000;
    static constexpr std::uint32_t kAnonymousLine = 0x400000;
    static constexpr int kFirstLineId = 11324;
    // Item flags of ComputeItem: an item of the run, its first, its last.
    static constexpr int kRunItem = 0x10;
    static constexpr int kFirstItem = 0x2;
    static constexpr int kLastItem = 0x4;
    // Progress phases.
    static constexpr int kPhaseStart = 0;
    static constexpr int kPhaseEnd = 2;
    static constexpr int kPhaseRunning = 5;
    static constexpr DWORD kStopPoll = 20;

    // One evaluation: the item's stock, or its name (names run).
    struct RunRecord {
        StockCode code;
        CString name;
    };
    // The lParam of the progress messages (wParam 2).
    struct ProgressRecord {
        int phase = 0;
        int total = -1;
        int index = 0;
        CString text;
        int two = 2;
    };

    CGridIndicatorHelper();
    ~CGridIndicatorHelper() override;

    // The formula of the kind (1, 2, 4 or 8) becomes the indicator and
    // its output lines the grid's columns; false for another kind, an
    // empty name, an unknown formula or one without output lines.
    bool SetFormula(const CString& name, int kind);
    // The grid's columns for the lines (a table operation).
    virtual void SetIndicatorColumns(const std::vector<std::unique_ptr<FormulaLineResult>>& lines) { (void)lines; }
    // A line's values as rows; without a line, the grid is hidden (first
    // item) or laid out and shown (last item).
    virtual void ShowResults(int row, const FormulaLineResult* line, int index, int counter, int flags) {
        (void)row, (void)line, (void)index, (void)counter, (void)flags;
    }
    virtual void ComputeItem(const RunRecord& record, int index, int flags);
    virtual void RunOverStocks(const std::vector<StockCode>& stocks, RunRecord record);
    virtual void RunOverNames(const std::vector<CString>& names, RunRecord record);

    void SetOwnerWindow(HWND owner) { m_owner = owner; }
    const IndicatorRef& Indicator() const { return m_indicator; }
    const std::vector<std::unique_ptr<FormulaLineResult>>& IndicatorLines() const { return m_lines; }
    CKxDataSource& DataSource() { return *m_source; }
    // The parameters as "(12,26,9)"; empty without any.
    static CString ParameterText(const CExpression& formula);
    // The progress message's id.
    static UINT ProgressMessage();

private:
    // (2, record) to the owner; its answer.
    LRESULT SendProgress(const ProgressRecord& record) const;
    // The stock's day bars into the data source.
    void LoadBars(const StockCode& code);
    template <class Item>
    void RunOver(const std::vector<Item>& items, RunRecord& record, int linesPerItem);
    static void Fill(RunRecord& record, const StockCode& code) { record.code = code; }
    static void Fill(RunRecord& record, const CString& name) { record.name = name.Left(32); }

    HWND m_owner{};
    std::unique_ptr<CKxDataSource> m_source;
    IndicatorRef m_indicator;
    std::vector<std::unique_ptr<FormulaLineResult>> m_lines;
    // The items computed, emptied at the start of every run.
};
