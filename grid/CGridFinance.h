#pragma once
// The two-column grid (字段, 数据) of the finance panel ("财": the stock's
// finance figures, written by the panel) and of the value panel ("值":
// price limits and the day's figures, from 0x0207 and 0x0606 answers and
// the stock's pushes). Only under a value panel does it ask or listen.

#include <memory>
#include <string>

#include "comm/PacketLayouts.h"
#include "grid/CGridRightBase.h"
#include "grid/StockValueAnswer.h"

class CGridFinance : public CGridRightBase {
    DECLARE_DYNCREATE(CGridFinance)
public:
    static constexpr WORD kTitleField = 11080;
    static constexpr WORD kValueField = 11081;
    static constexpr int kFirstValueRow = 2;

    CGridFinance();
    ~CGridFinance() override;

    void OnColumnsChanged(const CString& scheme) override;
    CString GetTitle() const override;
    // The day's figures (returned) and the price limits (into the list,
    // dropped without one) of the grid's own current stock.
    std::string BuildPanelRequests(PanelRequestArgs& args) override;
    void OnQuoteData(const PacketReader& answer, std::size_t recordsAt, int count) override;
    // The value panel stock's push adds a trade and takes its volume,
    // amount and last price, unless its volume fell.
    void OnPushData(const PacketReader& answer, std::size_t recordsAt, int count) override;

    // The title and value of a row, appended when missing; the row.
    int WriteRow(int row, const CString& title, const CString& value) {
        return WriteFieldRow(row, kTitleField, title, kValueField, value);
    }
    // Rows 2 to 17 from the figures held.
    void WriteValueRows();
    // Rows 0 and 1 from the record.
    void WriteLimitRows(const PriceLimitRecord& record);
    const StockValueAnswer* GetValues() const { return m_values.get(); }

protected:
    // The table's own keys: plus and minus are not handed to the panel.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { CKxGridTable::OnKeyDown(nChar, nRepCnt, nFlags); }

private:
    bool UnderValuePanel() const;
    // The panel's stock, else the page's.
    CStockInfo* PanelStock() const;
    StockValueAnswer& Values();
    CString PriceLine(std::int32_t price) const;

    std::unique_ptr<StockValueAnswer> m_values;
};
