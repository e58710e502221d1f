#pragma once
// The "请输入分析周期" dialog: the length of the K-line multi-period, a
// number of days or of minutes, kept in the application profile where
// the period name and the bar requests read it.

#include "widgets/CZelBaseDialog.h"

class CInputMultiPeriod : public CZelBaseDialog {
    DECLARE_DYNCREATE(CInputMultiPeriod)
public:
    static constexpr UINT IDD = 7109;
    static constexpr UINT kCountEdit = 10036;
    static constexpr UINT kUnitText = 10354;
    static constexpr UINT kMinutesBox = 10353;
    static constexpr char kSection[] = "多日线天数";
    static constexpr char kKindKey[] = "多周期类型";
    static constexpr char kDaysKey[] = "多日线天数";
    static constexpr char kMinutesKey[] = "多分钟";
    static constexpr int kDefaultDays = 10;
    static constexpr int kDefaultMinutes = 3;

    explicit CInputMultiPeriod(CWnd* parent = nullptr);

    // The stored count of the kind the box now shows replaces the typed one.
    void OnMinutesClicked();

    int GetCount() const { return m_nCount; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    DECLARE_MESSAGE_MAP()

private:
    void LoadCount();

    int m_nCount = 0;
    int m_nMinutes = 0;
};
