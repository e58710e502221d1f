#pragma once
// "区间统计": the figures of a marked stretch of a chart. The K-line form
// (dialog 10220) sums the bars between two dates: start and end price,
// high, low, volume, amount, weighted average, change, range, turnover
// and the bar count, with "阶段排名" for the same interval. The intraday
// form (dialog 21039) asks for the day's ticks and sums those in the
// interval: prices, average price and volume per trade, inner and outer
// volume, the trades, and the large trades split into active buys and
// sells, with a pie, its legend and a list of the large trades. The
// figures are computed once per data, interval or threshold change.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/TickRecord.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/CTabCtrl.h"
#include "views/IntervalStatisticsWindow.h"
#include "widgets/CZelBaseDialog.h"

class PacketReader;

class CAreaStatisticsDlg : public CZelBaseDialog, public IntervalStatisticsWindow {
    DECLARE_DYNCREATE(CAreaStatisticsDlg)
public:
    static constexpr UINT kKLineDialog = 10220;
    static constexpr UINT kTrendDialog = 21039;
    static constexpr UINT kStartPicker = 10355;
    static constexpr UINT kEndPicker = 10356;
    static constexpr UINT kStartText = 10357;
    static constexpr UINT kEndText = 10358;
    static constexpr UINT kBarCount = 10359;
    static constexpr UINT kFirstValue = 21040;
    static constexpr UINT kLegend = 21058;
    static constexpr UINT kPie = 21059;
    static constexpr UINT kTabs = 10421;
    static constexpr UINT kChangeButton = 10422;
    static constexpr UINT kThresholdEdit = 10423;
    static constexpr UINT kLargeList = 10424;
    static constexpr UINT kStageSortButton = 10070;
    static constexpr int kKLineValues = 10;
    static constexpr int kTrendValues = 18;
    static constexpr int kDefaultThreshold = 500;
    static constexpr int kThresholdOption = 26177;
    static constexpr int kSlices = 5;
    // Value indexes of the K-line form that an index leaves blank.
    static constexpr int kWeightedAverage = 6;
    static constexpr int kTurnoverRate = 9;

    struct LargeTrade {
        CString direction;  // "主买" or "主卖"
        std::int32_t price = 0;
        std::int32_t volume = 0;  // lots
        std::int32_t priceUnit = 1;
        CString date;  // "%02d/%02d"
        CString time;  // " %02d:%02d"
    };

    // The intraday form of the active page's stock, opened without an
    // interval.
    CAreaStatisticsDlg();
    CAreaStatisticsDlg(const CStockInfo* stock, const KLineRecord* bars, int count, BOOL dayBased, CWnd* parent);
    // With modeless the dialog makes and shows itself at once, and deletes
    // itself when its window goes.
    CAreaStatisticsDlg(const CStockInfo* stock, BOOL modeless, CWnd* parent);
    ~CAreaStatisticsDlg() override;

    void SetKLineForm(const CStockInfo* stock, const KLineRecord* bars, int count, BOOL dayBased) override;
    void SetTrendForm(const CStockInfo* stock) override;
    void SetInterval(std::int32_t startDate, std::int32_t endDate, std::int32_t startTime,
                     std::int32_t endTime) override;

    bool IsKLineForm() const { return m_nIDHelp == kKLineDialog; }
    // The intraday form's tick request (0x0601, the whole day).
    std::string BuildTickRequest(BYTE requestIndex) const;
    // The 0x0601 answer of this dialog's key (of any request index): its
    // ticks replace the held ones; 1 when taken.
    int OnAnswer(const PacketReader& answer);
    // The figures of the form from the held data.
    void Compute();
    // "修改": the threshold of the edit, the large trades again.
    void OnChangeThreshold();

    const std::vector<CString>& GetValueTexts() const { return m_texts; }
    const CString& GetBarCountText() const { return m_barCountText; }
    const std::array<int, kSlices>& GetPiePercents() const { return m_percents; }
    const std::vector<LargeTrade>& GetLargeTrades() const { return m_largeTrades; }
    int GetThreshold() const { return m_threshold; }
    std::int32_t GetStartDate() const { return m_startDate; }
    std::int32_t GetEndDate() const { return m_endDate; }
    std::int32_t GetStartTime() const { return m_startTime; }
    std::int32_t GetEndTime() const { return m_endTime; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter and Esc do not close it.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    void OnPaint();
    void OnStartDateChange(NMHDR* header, LRESULT* result);
    void OnEndDateChange(NMHDR* header, LRESULT* result);
    void OnTabChanging(NMHDR* header, LRESULT* result);
    // The large trades' list shown (the labels under it hidden) or hidden.
    void ShowTradeList(bool show);
    // "阶段排名": the stage ranking over the interval instead of this one.
    void OnStageSort();
    DECLARE_MESSAGE_MAP()

private:
    // A sum of 32-bit values that goes on in thousands once it would
    // overflow.
    struct ThousandsSum {
        double limit = 4294967295.0;
        double sum = 0;
        bool thousands = false;
        void Add(double value);
    };
    struct PriceFormat {
        int unit = 1;
        CString format;
        int lot = 100;
    };
    PriceFormat FormatOf() const;
    CString Price(const PriceFormat& format, double price) const;
    CString Change(const PriceFormat& format, double change, double base) const;
    void ComputeKLine();
    void ComputeTrend();
    CString TurnoverRate(const ThousandsSum& volume, int lot) const;
    int CountMinutes(int start, int end) const;
    CString DayText() const;
    void ReadPickers();
    void SetPicker(UINT id, std::int32_t date);
    void InitTrendControls();
    void FillLargeList();
    void DrawValues(CDC& dc, int count);
    void DrawPie(CDC& dc);
    void DrawLegend(CDC& dc);
    CRect ControlRect(UINT id) const;

    std::int32_t m_threshold = kDefaultThreshold;
    int m_firstTime = 0;
    int m_lastTime = 0;
    int m_lastMinute = 0;
    std::int32_t m_startTime = 0;
    std::int32_t m_endTime = 0;
    std::vector<TickRecord> m_ticks;
    const KLineRecord* m_bars = nullptr;
    int m_barCount = 0;
    BOOL m_dayBased = TRUE;
    std::int32_t m_startDate = 0;
    std::int32_t m_endDate = 0;
    bool m_pickersSet = false;
    bool m_modeless = false;
    bool m_haveStock = false;
    CStockInfo m_stock;
    CDateTimeCtrl m_startPicker;
    CDateTimeCtrl m_endPicker;
    CTabCtrl m_tabs;
    CListCtrl m_largeList;
    std::vector<LargeTrade> m_largeTrades;
    bool m_refillList = true;
    std::vector<CString> m_texts;
    CString m_barCountText;
    CString m_startText;
    CString m_endText;
    std::array<int, kSlices> m_percents{};
    DWORD m_key = 0;
};
