#pragma once
// "指定品种" (page 10073 of "预警设置"): the watched stocks with their break
// prices, edited on a working copy that reaches the alarm data only on OK
// (ApplyData), and the switch that brings the alarm list up on new
// messages. Stocks come from the keyboard spirit: keys typed on the page,
// and "增加", open it through the active page frame; the pick returns as
// "Compile Drag Data".

#include <cstdint>
#include <vector>

#include "platform/afx/CListCtrl.h"
#include "platform/gdi/CImageList.h"
#include "tools/alarms/AlarmRecords.h"
#include "widgets/CZelPropertyPage.h"

class CHqAlarmData;
class CStockInfo;
struct NMHDR;

class CHQAlarmSetPageStock : public CZelPropertyPage {
public:
    static constexpr UINT IDD = 10073;

    CHQAlarmSetPageStock();

    // Copies the data's stocks and the pop-up switch.
    void SetData(CHqAlarmData* data);
    // The copies back into the data, and the switch.
    void ApplyData();
    // A new item at +-5 % of the stock's previous close: 1, or -1 after a
    // message for a stock listed already or an item that cannot be made.
    int AddStock(const CStockInfo* stock);

    const std::vector<AlarmStockItem>& Items() const { return m_items; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnApply() override;

    void OnAdd();
    void OnDelete();
    void OnEdit();
    void OnClear();
    void OnPopUp();
    void OnRowDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    int AppendStock(const CStockInfo& stock);
    // Tells why the stock is not added (a format of its name and code): -1.
    int RefuseStock(const CStockInfo& stock, const char* format);
    // The rows, the pop-up box and the buttons from the working items.
    void Refill();
    void FillRows();
    void UpdateButtons();
    // The buttons and the box moved down to the page's foot, the list
    // grown by as much.
    void Layout();
    int SelectedRow() const;
    // Asks the active page frame for the keyboard spirit with the key.
    bool ForwardKey(const MSG* message);

    CHqAlarmData* m_data = nullptr;
    std::vector<AlarmStockItem> m_items;
    std::int32_t m_popUp = 0;
    CListCtrl m_list;
    CImageList m_images;
};
