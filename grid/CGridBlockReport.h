#pragma once
// "[热门板块分析报表]": one row per block of a block category with the
// block's change, weighted change, volume, amount, trading share,
// turnover, price-earnings ratio, leading riser and faller and number of
// stocks. A refresh reads the system blocks on a worker, asks the server
// for the now data of all their stocks (0x0202), and the block report job
// computes the columns over each block's members. The result is saved to
// "BlockReport.dat"; opened again within the hour, the report shows it
// without a new calculation.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/BlockReportState.h"
#include "grid/CGridReportAnalysisBase.h"

class PacketReader;
struct CommEvent;

class CGridBlockReport : public CGridReportAnalysisBase {
    DECLARE_DYNCREATE(CGridBlockReport)

public:
    static constexpr UINT kRefreshCommand = 29872;
    static constexpr UINT kShowCommand = 29896;
    static constexpr UINT kOpenLeadingRiser = 29935;
    static constexpr UINT kOpenLeadingFaller = 29936;
    static constexpr UINT kChooseCategory = 29921;
    static constexpr char kAllBlocks[] = "全部系统板块";
    static constexpr char kStateFile[] = "BlockReport.dat";
    static constexpr char kQuoteLogFile[] = "TextHq.dat";
    static constexpr UINT kAnswerWait = 30000;
    // Codes of "Compile Data" to the grid: the refresh stopped, and the
    // refresh worker's progress (per mille) and its missing block files.
    static constexpr WPARAM kRefreshStopped = 33;
    static constexpr WPARAM kRefreshProgress = 200;
    static constexpr WPARAM kRefreshDone = 12;
    static constexpr WPARAM kNoBlockFiles = 201;
    static constexpr int kFirstColumnField = 11364;
    static constexpr int kLeadingRiserField = 11371;
    static constexpr int kLeadingFallerField = 11372;

    // A category of blocks and the indexes (into the program's block
    // list) of its blocks, found on first use.
    struct BlockCategory {
        CString name;
        std::optional<std::vector<int>> blocks;
    };

    CGridBlockReport();
    ~CGridBlockReport() override;

    // Request 0x0202 of the stocks' now data, keyed by the grid.
    static std::string BuildNowDataRequest(const std::vector<CStockInfo*>& stocks, BYTE requestIndex, DWORD key);

    // --- The report's operations.
    // The distinct stocks of every block, in block order.
    std::vector<CStockInfo*> GetExclusiveStock();
    // The request for the stocks (all the blocks' stocks for none);
    // empty unless a request is being sent.
    std::string GetRequestData(const std::vector<CStockInfo*>* stocks, BYTE requestIndex);
    void SendQuoteRequest(const std::vector<CStockInfo*>& stocks);
    // The answer's records become the now data and "TextHq.dat"; -1 when
    // a record cannot be made.
    int CopyNowData(const PacketReader& answer);
    int ProcessNowData(const PacketReader& answer);
    // The default file is the settings folder's "BlockReport.dat".
    bool SaveAs(const CString* path = nullptr);
    bool OpenFrom(const CString* path = nullptr);
    void StartRefreshThread();
    // The rows: the current category's blocks that have a pseudo-stock.
    void FillRows();
    // The shown results, the saved ones or a new calculation, by command.
    void RunOrLoad();

    BlockReportState& State() { return m_state; }
    const CString& CurrentCategoryName() const { return m_category; }
    void SetCurrentCategoryName(const CString& name) { m_category = name; }
    const std::vector<std::unique_ptr<BlockCategory>>& Categories() const { return m_categories; }
    // The current category, its blocks found; null before the blocks
    // are read.
    BlockCategory* GetCurrentCategory();
    bool IsWaitingForAnswer() const { return m_waiting != 0; }

    // --- Overrides of the analysis report.
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam) override;
    void BuildColumns() override;
    CString GetRangeText() const override;
    void Restart() override;
    void OnCategoryButton() override;
    void ClearResults(bool clearRows, int mode) override;
    void SortByField(int field) override;
    int OnSettingsCommand(UINT id) override;
    void BuildKindCache() override;
    int GetColumnFlagsByTitle(const CString& title) const override;
    int GetColumnDecimalsByTitle(const CString& title) const override;

    // --- Overrides of the table.
    void OnColumnsChanged(const CString& scheme) override;
    void OnAnswer(const PacketReader& answer) override;
    void OnAnswerArriving(const PacketReader& part, LONG total) override;
    // Its quotes' answer is matched by the window's key, of any request index.
    bool TakesEveryRequestIndex() const override { return true; }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

private:
    struct RefreshResult;

    static DWORD UpdateThreadProc(LPVOID parameter);
    void ReadBlocks();
    LRESULT HandOutBlockParams();
    // The refresh worker's blocks and categories taken over; its thread joined.
    void TakeRefresh();
    void EndRefresh();
    void SetProgress(double position, const char* text = nullptr);
    void CloseProgress();
    // Whether the part (or whole) of an answer is the quotes' answer of
    // this window; if so the progress follows it and the wait ends.
    bool TakeQuotesPart(const PacketReader& part, LONG total);
    UINT_PTR TimerId() const { return reinterpret_cast<UINT_PTR>(this); }
    bool IsOnline() const;
    void OpenLeadingStock(int field);

    std::vector<std::unique_ptr<BlockCategory>> m_categories;
    CString m_category = kAllBlocks;
    int m_waiting = 0;
    int m_requestAllowed = 0;
    // The stocks of the last request, in its order, which its answer
    // lists again.
    std::vector<const CStockInfo*> m_requestedStocks;
    BlockReportState m_state;
    int m_stateLoaded = 0;
    // Written by the refresh worker only while it runs.
    std::unique_ptr<RefreshResult> m_refresh;
};
