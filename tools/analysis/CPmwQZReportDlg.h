#pragma once
// "港股期权": the option board of Hong Kong index and stock options. The
// user picks an underlying (the index market's instruments, or up to
// twenty stocks of the second Hong Kong market, more picked with
// "<<选择", dropped from a page or typed through the keyboard spirit), a
// contract month and one of six column views; each strike is one row,
// the call's figures on the left, the strike in the middle, the put's on
// the right. Nothing in the program receives option records, so in use
// the board shows its headers and underlyings; SetOptionStore fills it.
// One for the program.

#include <vector>

#include "platform/afx/CComboBox.h"
#include "platform/gdi/CImageList.h"
#include "tools/analysis/OptionBoardRecords.h"
#include "widgets/CPmwReportList.h"
#include "widgets/CZelBaseDialog.h"

class CStockInfo;

class CPmwQZReportDlg : public CZelBaseDialog {
    DECLARE_DYNCREATE(CPmwQZReportDlg)
public:
    static constexpr UINT IDD = 30859;
    static constexpr UINT kReport = 1001;
    static constexpr UINT kSellCaption = 1002;
    static constexpr UINT kBuyCaption = 1003;
    static constexpr UINT kSeparator = 1004;
    static constexpr UINT kUnderlying = 1006;
    static constexpr UINT kView = 1007;
    static constexpr UINT kMonth = 1008;
    static constexpr UINT kQuoteButton = 1009;
    static constexpr UINT kSelectButton = 10003;
    static constexpr UINT kModeButton = 10351;
    static constexpr WORD kIndexOptionMarket = 0x2300;
    static constexpr WORD kStockOptionMarket = 0x2200;
    static constexpr std::size_t kStockOptionLimit = 20;
    static constexpr int kColumnCount = 15;
    static constexpr int kViewCount = 6;
    static constexpr char kIndexMode[] = "指数期权";
    static constexpr char kStockMode[] = "股票期权";
    static constexpr char kNotHongKong[] = "请选择港股市场";

    CPmwQZReportDlg();

    // The option records and contract months the board shows (the months
    // offered by their tags, the first chosen).
    void SetOptionStore(std::vector<OptionRecord> records, std::vector<OptionMonth> months);
    // The columns of the view (0-5) and the rows of the chosen month.
    void BuildBoard(int view);
    // The underlying into its list (the index options' when its market is
    // the index market) and chosen in the underlying box.
    void AddUnderlying(CStockInfo* stock);

    int Mode() const { return m_mode; }
    const std::vector<CStockInfo*>& IndexOptions() const { return m_indexOptions; }
    const std::vector<CStockInfo*>& StockOptions() const { return m_stockOptions; }
    CPmwReportList& Report() { return m_report; }
    CComboBox& UnderlyingBox() { return m_underlying; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSize(UINT nType, int cx, int cy);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    void OnModeButton();
    void OnSelectButton();
    void OnReportScrolled(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void FillUnderlyings();
    void FillUnderlyingBox();
    void SetMode(int mode);
    void AddRecordCells(int row, const OptionRecord& record, int view);
    void Layout();

    CPmwReportList m_report;
    CComboBox m_underlying;
    CComboBox m_view;
    CComboBox m_month;
    CImageList m_images;
    std::vector<CStockInfo*> m_indexOptions;
    std::vector<CStockInfo*> m_stockOptions;
    std::vector<OptionRecord> m_records;
    std::vector<OptionMonth> m_months;
    // 0 index options, 1 stock options.
    int m_mode = 0;
};
