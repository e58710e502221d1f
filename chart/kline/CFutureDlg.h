#pragma once
// The "未来预测：" dialog: the user writes predicted bars after the last bar
// of one of the page's K-line stocks (prices or their percent changes
// against the bar before, volume, amount), steps to the next predicted bar
// and sees each applied bar drawn at once. Applied bars live in the
// region's working bars until it rebuilds them from the received ones.

#include <cstdint>

#include "disk/files/KLineRecord.h"
#include "platform/afx/CComboBox.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CDrawTechKLine;
class CKxView;
struct KLineDataBlock;

// The working bar whose key is nearest the key (the first of equals);
// -1 without bars.
int FindNearestBar(const KLineDataBlock* block, int period, std::uint32_t key);
// The key of the bar after the key in the period: a day (Sundays skipped),
// a week, a month, or the next session step of a minute period.
std::uint32_t NextBarKey(int period, std::uint32_t key);
// "year/month/day hour:minute" for minute periods, "%d年%d月%d日" for day
// periods, empty for others; numbers unpadded.
void FormatBarDateLabel(int period, std::uint32_t key, CString& text);

class CFutureDlg : public CZelBaseDialog {
    DECLARE_DYNCREATE(CFutureDlg)
public:
    static constexpr UINT IDD = 11425;
    static constexpr UINT kStockBox = 11448;
    static constexpr UINT kDateLabel = 11450;
    static constexpr UINT kOpen = 11430;
    static constexpr UINT kClose = 11431;
    static constexpr UINT kHigh = 11432;
    static constexpr UINT kLow = 11433;
    static constexpr UINT kVolume = 11434;
    static constexpr UINT kAmount = 11435;
    static constexpr UINT kOpenPercent = 11449;
    static constexpr UINT kClosePercent = 11436;
    static constexpr UINT kHighPercent = 11437;
    static constexpr UINT kLowPercent = 11438;
    static constexpr UINT kVolumePercent = 11439;
    static constexpr UINT kAmountPercent = 1003;
    static constexpr UINT kAmountUnit = 11447;
    static constexpr UINT kFirstSpin = 11441;
    static constexpr UINT kLastSpin = 11446;
    static constexpr UINT kPreviousDay = 11428;
    static constexpr UINT kNextDay = 11429;
    static constexpr UINT kApply = 11427;

    // Made by class name on the page view (its parent), whose K-line
    // figures it edits.
    CFutureDlg();
    CFutureDlg(CKxView* pageView, CWnd* parent);

    void OnPreviousDay();
    void OnNextDay();
    // Answers what applying answered, 0 when nothing was modified.
    int OnApply();
    void OnStockSelected();
    void OnValueChanged(UINT id);
    void OnSpin(UINT id, NMHDR* header, LRESULT* result);

    // 1 reads the edits into the edited bar, 0 writes the edited bar,
    // the base bar and the date into the controls.
    void ExchangeBar(KLineDataBlock* block, int direction);
    // The bar goes into the block's working bars (in place for its key)
    // and the region recalculates and repaints; 1 when it ran.
    int ApplyBar(KLineDataBlock* block, const KLineRecord& bar);

    const KLineRecord& GetEditedBar() const { return m_editedBar; }
    KLineDataBlock* GetDataBlock() const { return m_pDataBlock; }
    BOOL IsModified() const { return m_bModified; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    // The amount's divisor, decimals and label for its size.
    struct AmountScale {
        int divisor;
        short decimals;
        const char* label;
    };
    AmountScale ScaleOfAmount(std::int32_t amount) const;
    // The divisor the unit label stands for (1 for futures).
    double AmountMultiplier() const;
    BOOL IsUnscaledAmountMarket() const;
    int PriceUnit() const;
    short PriceDecimals() const;
    int Period() const;
    double ReadNumber(UINT id) const;
    // The partner's text for the control's number x.
    CString PartnerText(UINT id, double x) const;
    void WriteControls();
    void OnApplyClicked();

    BOOL m_bModified = FALSE;
    CKxView* m_pPageView = nullptr;
    std::int32_t m_nCurrentKey = -1;
    int m_nChainControl = -1;
    // While the dialog writes the bar itself, the fields do not echo.
    bool m_bWriting = false;
    KLineRecord m_editedBar{};
    KLineRecord m_baseBar{};
    KLineDataBlock* m_pDataBlock = nullptr;
    // The figure of the stock selected, whose region owns the block.
    CDrawTechKLine* m_pFigure = nullptr;
    CComboBox m_stockBox;
};
