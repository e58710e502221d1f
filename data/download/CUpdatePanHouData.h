#pragma once
// "修改服务器数据" (template 30862): corrects one day bar of one stock on
// the server. The operator drops a stock on it, types the date and the
// values, and the owning download dialog sends the bar. Several may be
// open; each deletes itself with its window, which the download dialog
// owns.

#include <optional>

#include "comm/CStockInfo.h"
#include "disk/files/KLineRecord.h"
#include "widgets/CZelBaseDialog.h"

class CDataDownload;

class CUpdatePanHouData : public CZelBaseDialog {
    DECLARE_DYNAMIC(CUpdatePanHouData)
public:
    static constexpr UINT IDD = 30862;
    static constexpr UINT kStockEdit = 10036;
    static constexpr UINT kDateEdit = 10132;
    static constexpr UINT kOpenEdit = 1158;
    static constexpr UINT kHighEdit = 1159;
    static constexpr UINT kLowEdit = 1160;
    static constexpr UINT kCloseEdit = 1161;
    static constexpr UINT kVolumeEdit = 1162;
    static constexpr UINT kAmountEdit = 1163;
    static constexpr UINT kSendButton = 1017;
    static constexpr UINT kClearButton = 1016;

    // Makes and shows an editor for the operation (109 to 111) of the
    // download dialog; null when the window could not be made.
    static CUpdatePanHouData* Open(CDataDownload& owner, int operation);

    // The bar of the typed fields for a stock of the price unit; none when
    // a value is negative or does not fit its field, the date is 0 or the
    // open or close lies outside the low and the high.
    std::optional<KLineRecord> BuildBar(int priceUnit) const;

protected:
    CUpdatePanHouData(CDataDownload& owner, int operation);

    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    void OnSend();
    void OnClear();
    LRESULT OnStockHandOver(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CDataDownload& m_owner;
    int m_nOperation;
    CStockInfo m_stock;
    bool m_bHasStock = false;
};
