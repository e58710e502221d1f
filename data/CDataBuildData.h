#pragma once
// "生成数据" (template 107): the categories of every market table and the
// stocks the user adds, checked or not; day or 5-minute bars; a day range
// or the last N days; the file to build. "执行生成" hands a
// BuildDataRecord to the active page frame and closes the sheet.

#include <vector>

#include "formula/NameValuePair.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/base/CString.h"
#include "widgets/CZelListCtrlBase.h"
#include "widgets/CZelPropertyPage.h"

struct BuildDataRecord;

class CDataBuildData : public CZelPropertyPage {
    DECLARE_DYNAMIC(CDataBuildData)
public:
    static constexpr UINT IDD = 107;
    static constexpr int kRangeList = 1002;
    static constexpr int kAddStockButton = 10101;
    static constexpr int kDayBars = 1319;
    static constexpr int kFiveMinuteBars = 1320;
    static constexpr int kRangeMode = 1021;
    static constexpr int kCountMode = 1022;
    static constexpr int kStartPicker = 10108;
    static constexpr int kEndPicker = 10109;
    static constexpr int kDayCountEdit = 1019;
    static constexpr int kDayCountHint = 1218;
    static constexpr int kFileEdit = 1006;
    static constexpr int kBrowseButton = 1010;
    static constexpr int kBuildButton = 1007;
    static constexpr int kResetButton = 10301;

    CDataBuildData();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void OnBrowse();
    void OnBuild();
    void OnReset();
    void OnAddStock();
    void OnRangeMode();
    void OnCountMode();
    // "Compile Drag Data": the stock the keyboard spirit picked is listed,
    // checked, under its name.
    LRESULT OnStockHandOver(WPARAM wParam, LPARAM lParam);

    CZelListCtrlBase& List() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void AddRow(const CString& text, int data);
    void ShowRangeControls(bool range);
    // The checked rows as range entries: a handed-over stock by its code.
    std::vector<NameValuePair> CheckedEntries() const;
    // The days of the order from the controls; false after its message.
    bool SetOrderDays(BuildDataRecord& record);
    bool IsOwnKeyTarget(HWND focus) const;

    CZelListCtrlBase m_list;
    CDateTimeCtrl m_start;
    CDateTimeCtrl m_end;
    CString m_path;
    int m_period = 0;
    int m_mode = 0;
    // The codes of the handed-over stocks, which follow the categories.
    std::vector<CString> m_stockCodes;
    int m_categoryRows = 0;
};
