#pragma once
// "数据路径" (template 10207): the today and after-hours data folders of
// the download dialogs, each with a folder picker, the storage options of
// one download dialog and the switch that relays its answers to further
// servers. The caller presets the members and reads them after OK.

#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"

class CDataDownPath : public CZelBaseDialog {
    DECLARE_DYNAMIC(CDataDownPath)
public:
    static constexpr UINT IDD = 10207;
    static constexpr UINT kTodayEdit = 10036;
    static constexpr UINT kAfterHoursEdit = 10037;
    static constexpr UINT kChooseTodayButton = 10070;
    static constexpr UINT kChooseAfterHoursButton = 10071;
    static constexpr UINT kRelayCheck = 10177;
    static constexpr UINT kNoTodayCheck = 10178;
    static constexpr UINT kSwapBytesCheck = 10179;
    static constexpr UINT kBigTrendCheck = 10180;

    explicit CDataDownPath(CWnd* parent);

    CString m_strToday;
    CString m_strAfterHours;
    int m_nRelay = 0;
    int m_nNoToday = 0;
    int m_nSwapBytes = 0;
    int m_nBigTrend = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChooseToday();
    void OnChooseAfterHours();
    DECLARE_MESSAGE_MAP()

private:
    // The folder picker; a chosen folder replaces the edit's text.
    void ChooseFolder(UINT edit);
};
