#pragma once
// The report grid of the analysis reports, computed over a range of
// stocks by formulas instead of filled from quote answers. It keeps the
// range and the interval the title strip shows, the report columns bound
// to formulas, the job record it hands the page frame's calculation job,
// and the results the job sends back ("Compile Data" 4, 5 and 30, always
// on the main thread): per stock a cell per column, each a text with its
// unit and the value it stands for, so sorting never parses a text. Its
// rows are exactly the stocks the job reported.

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "formula/AnalysisParams.h"
#include "formula/NameValuePair.h"
#include "grid/CKxGridTable.h"
#include "platform/base/CString.h"

class CSelectCondition;
class CStockInfo;
class ReportColumn;
class ResultColumnSet;
struct CalcProgressRecord;

class CGridReportAnalysisBase : public CKxGridTable {
    DECLARE_DYNCREATE(CGridReportAnalysisBase)

public:
    // A cell's text: its number and its unit.
    struct CellText {
        CString number;
        CString unit;
    };
    // One cell of a result row: the value the job gave, shown by the
    // column's display kind, or a text (flag 1, standing for no value).
    // The text of a value is made only when the cell is shown.
    struct ValueCell {
        std::uint8_t flag = 0;
        std::uint8_t kind = 0;
        // The stock's reference price (thousandths) for a price.
        std::int32_t reference = 0;
        double given = 0.0;
        // The value the text stands for, which sorts compare.
        double value = 0.0;
        CString text;
    };
    // A row's cells by column field id, in the order they came.
    using ResultRow = std::vector<std::pair<int, ValueCell>>;
    // Display kinds of result columns.
    static constexpr int kKindNumber = 0;
    static constexpr int kKindPrice = 1;
    static constexpr int kKindSigned = 2;
    static constexpr int kKindInteger = 3;
    // A date yyyymmdd shown as one.
    static constexpr int kKindDate = 4;

    // Fixed fields and the title strip's controls.
    static constexpr WORD kSerialField = 10073;
    static constexpr WORD kMineField = 10075;
    static constexpr WORD kCodeField = 10058;
    static constexpr WORD kNameField = 10047;
    static constexpr WORD kTimeField = 11000;
    static constexpr int kMarketButton = 10220;
    static constexpr int kRangeLabel = 10221;
    static constexpr int kDateButton = 10222;
    static constexpr int kTimeLabel = 10223;
    static constexpr int kAddButton = 10224;
    static constexpr int kIndicatorLabel = 10225;
    static constexpr int kChangeButton = 10228;
    static constexpr int kBaseButton = 10229;
    static constexpr int kSelectButton = 10237;
    static constexpr int kCategoryButton = 10095;
    static constexpr int kGridLineOption = 26189;
    // The title strip's message, and the frame's request to stop a job.
    static constexpr UINT kBarCommand = 0x40A;
    static constexpr WPARAM kStopJobRequest = 72;
    // The lParam with which the analysis page asks a report to run again.
    static constexpr LPARAM kRerunRequest = -1;
    static constexpr char kRunningRefusal[] = "对不起，只有在停止当前运行的计算才可更改设置！";
    static constexpr char kRefusalCaption[] = "报表分析提示";

    CGridReportAnalysisBase();
    ~CGridReportAnalysisBase() override;

    // The command word of a page record: its third 32-bit word.
    static int CommandWordOf(const ViewParamBlock& params);
    static void SetCommandWord(ViewParamBlock& params, int command);
    // The value's cell by display kind (0x7FFFFFFF stands for no value
    // and gives nothing: false).
    static bool MakeValueCell(double value, int kind, int referencePrice, ValueCell& cell);
    // The text of a value cell.
    static CellText FormatCell(const ValueCell& cell);
    // A cell read back from its texts: shown as they were, standing for
    // the number they give (a text cell, flag 1, for none).
    static ValueCell SavedCell(std::uint8_t flag, const CString& number, const CString& unit);

    // --- The operations of every analysis report.
    virtual LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    virtual void ClearRunning() { m_running = 0; }
    virtual void BuildColumns();
    virtual void AddResultRow(const CalcProgressRecord& result);
    // Null: the report's own columns.
    virtual void ApplyColumnFormats(const std::vector<std::pair<int, CString>>* columns);
    virtual CString GetRangeText() const;
    virtual void Restart();
    // Rows, results and columns back to an empty report.
    void ClearReport();
    virtual void OnMarketButton();
    virtual void OnDateButton();
    virtual void OnIndicatorButton(int command) { ChooseIndicator(command); }
    virtual void OnBaseButton() {}
    virtual void OnSelectButton() { ChooseIndicator(kScreeningCommand); }
    virtual void OnCategoryButton() {}
    virtual LRESULT OnBarCommand(WPARAM id, LPARAM arg);
    virtual void SetBarText(int id, const CString& text);
    virtual void SetRange(const std::vector<NameValuePair>& list, bool store);
    virtual void ShowTimeRange();
    virtual void ClearIndicatorText() { SetBarText(kIndicatorLabel, CString()); }
    virtual void ClearResults(bool clearRows, int mode);
    virtual void FillResultCells(const CStockInfo* stock, int row);
    virtual void SortByField(int field);
    virtual double GetResultValue(const CStockInfo* stock, int field) const;
    virtual CString GetResultText(const CStockInfo* stock, int field) const;
    // Whether the column's cells are texts rather than values (its first
    // cell tells).
    bool HoldsTexts(int field) const;
    virtual void SortByLastColumn();
    // -1 refused while a job runs (told in a warning box); else 1.
    virtual int OnSettingsCommand(UINT id);
    virtual int FieldIdByTitle(const CString& title) const;
    virtual int GetColumnKind(int field) const;
    virtual void BuildKindCache();
    // The header style of a column of the title: a quote field's that the
    // title borrows ("开盘价" 开盘 ... "成交额" 金额), marked to sort by
    // absolute values, else the default.
    virtual int GetColumnFlagsByTitle(const CString& title) const;
    // The title format of the borrowed field's definition, else -1.
    virtual int GetColumnDecimalsByTitle(const CString& title) const;
    // The formula manager's chooser for the command (0x0721/0x0731 for an
    // indicator, 0x0900-0x0930 for a screening window).
    void ChooseIndicator(int command);

    // --- Overrides of the table.
    BOOL DestroyWindow() override;
    void RedrawPage(const PageEntry* page) override;
    void ResizeRows(int count, BOOL keep) override;
    void OnHeaderClick(GridCellId cell, int order) override;
    // Every result column sorts locally, whatever the server could sort.
    BOOL CanSortColumn(int row, int column) override { return CKxGridCtrl::CanSortColumn(row, column); }
    // The rows are always in the order of the last local sort.
    BOOL IsSortStale() const override { return FALSE; }
    void SendRequests(int first, int last, int flag, int extra) override;
    void OnColumnsChanged(const CString& scheme) override;
    void SetStockRecord(const PageInfo& record) override;
    BOOL GetSortRequestScope(PageInfo& record, WORD fieldId, int& count, WORD& scope) override;
    int GetStyleOptionId() const override { return kGridLineOption; }
    CString GetDefaultTabHeader() override { return CString(); }
    int UsesSchemeTabs() override { return 0; }

    // Whether the grid may go: a job still reporting here is stopped
    // through the frame and waited for; false when it goes on.
    bool MayClose();
    // The grid's job, when one still reports here, is told to stop and
    // waited for however long it takes: the grid may go afterwards.
    void StopJobAndWait();
    // The grid laid out again over its columns and rows.
    void RelayoutGrid();

    // --- State.
    bool IsRunning() const { return m_running != 0; }
    int GetCommand() const { return m_command; }
    AnalysisParams& Params() { return m_params; }
    std::vector<NameValuePair>& Range() { return m_range; }
    const std::vector<std::unique_ptr<ReportColumn>>& Columns() const { return m_columns; }
    std::vector<std::unique_ptr<CSelectCondition>>& SelectedFormulas() { return m_selected; }
    int ComputedCount() const { return static_cast<int>(m_results.size()); }
    const ResultRow* FindResultRow(const CStockInfo* stock) const;
    // The stock's result row; a new one also makes the stock a row.
    const ResultRow& ResultRowFor(CStockInfo* stock) { return m_results[static_cast<std::size_t>(SlotFor(stock))]; }
    // The stock's cell of the field, made or replaced.
    void SetResultCell(CStockInfo* stock, int field, ValueCell cell);
    // The data rows' stocks in row order.
    std::vector<CStockInfo*> RowOrder() const;
    // The grid's columns behind the fixed ones: field id and title.
    const std::vector<std::pair<int, CString>>& ShownColumns() const { return m_shownColumns; }

protected:
    static constexpr int kScreeningCommand = 29864;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnCompileDataMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnBarCommandMessage(WPARAM wParam, LPARAM lParam);
    // The analysis page's settings commands (29919-29921).
    void OnSettingsMenuCommand(UINT id) { OnSettingsCommand(id); }

    // The job record for a run: the range and the column set; the running
    // flag is set. The address is the answer to the frame.
    LRESULT HandOutParams(std::uint16_t flags);
    void AddColumn(const CString& title, const CString& formula, bool withArgument);
    void ReplaceShownColumns(std::vector<std::pair<int, CString>> columns);
    // A data row: its stock and its result slot (-1 for none).
    struct RowRef {
        CStockInfo* stock;
        int slot;
    };
    // The data rows in row order; the slots kept for the rows are checked
    // against the rows' stocks, and only a changed row is looked up.
    std::vector<RowRef> RowRefs();
    // Rows rebuilt in the order given.
    void SetRowOrder(const std::vector<RowRef>& rows);
    // The row's cell of the field, looked for first at the hint, which
    // becomes its place; null for none.
    const ValueCell* RowCell(const RowRef& row, int field, std::size_t& hint) const;
    // The stock's result slot; a new one also makes the stock a row.
    int SlotFor(CStockInfo* stock);
    // The cell's value kept in the value table as well.
    void PutCell(int slot, int field, ValueCell cell);
    // The value table's column of the field, made when new.
    std::size_t ValueColumn(int field);
    void SortByText(int field, bool byCell);
    // By the cells' values (their magnitudes when absolute).
    void SortByValue(int field, bool absolute);
    // The range becomes the one a range choice names; false for none.
    bool TakeRangeChoice(const ViewParamBlock& choice);
    void TakeProgress(const CalcProgressRecord& progress);
    // Code 5: rows laid out, progress window gone, default order.
    void EndRun();
    // Waits, serving the job's sends, until a job that reports here has
    // ended; false when it did not.
    bool WaitForJobEnd();

    std::vector<NameValuePair> m_range;
    AnalysisParams m_params;
    // The job record's column holder points here.
    ReportColumnList* m_columnHolder = &m_columnList;
    ReportColumnList m_columnList;
    std::vector<CSelectCondition*> m_conditionList;
    std::vector<std::unique_ptr<ReportColumn>> m_columns;
    // The computed stocks' cells in the order they came, each found by its
    // stock through the slot map; the sorts go by m_rowSlots, the result
    // slot of each data row in row order, and look nothing up. The slots'
    // stocks lie apart, where checking a row's slot reads little.
    std::vector<ResultRow> m_results;
    std::vector<const CStockInfo*> m_slotStocks;
    std::unordered_map<const CStockInfo*, int> m_resultSlots;
    std::vector<int> m_rowSlots;
    // The cells' values by slot, one row of m_valueFields.size() values
    // each (0 where a stock has no cell), which the value sorts read.
    std::vector<double> m_values;
    std::vector<int> m_valueFields;
    int m_command = -1;
    std::map<int, int> m_kindCache;
    // The "成交额" column's field, found when the columns are formatted.
    int m_amountField = -1;
    std::vector<std::unique_ptr<CSelectCondition>> m_selected;
    int m_running = 0;
    std::vector<std::pair<int, CString>> m_shownColumns;
    // The stocks of the run's range, as its progress counts them.
    int m_progressTotal = 0;
    // Set when the range chooser delivered a range.
    bool m_rangeChosen = false;

    DECLARE_MESSAGE_MAP()
};
