#pragma once
// "批量操作" (dialog 10081): the stocks of the rows the active report page
// shows, each with a tick box; the ticked ones are added to a block chosen
// through the block manager.

#include <vector>

#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelListCtrlBase.h"

class CStockInfo;

class CBlockBatch : public CZelBaseDialog {
    DECLARE_DYNCREATE(CBlockBatch)

public:
    static constexpr UINT IDD = 10081;

    explicit CBlockBatch(CWnd* owner = nullptr);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnTickAll();
    void OnTickNone();
    void OnAddToBlock();
    LRESULT OnTickToggled(WPARAM wParam, LPARAM lParam);
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // The records of the ticked rows, in list order.
    std::vector<CStockInfo*> TickedStocks() const;
    // The add button is enabled while a row is ticked.
    void UpdateAddButton();

    CZelListCtrlBase m_list;
};
