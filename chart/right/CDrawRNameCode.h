#pragma once
// The one-line header of the right-hand panel: the stock's code and name
// and, for Shanghai and Shenzhen securities, a box with the stock's four
// status characters, which a click explains from "sjsxxn.ini". In the
// panel's cost-distribution mode four areas at the line's right end switch
// the cost display or open its settings.

#include "chart/right/CDrawRTable.h"

class CDrawRNameCode : public CDrawRTable {
    DECLARE_DYNCREATE(CDrawRNameCode)
public:
    // The panel's cost-distribution mode, and what the areas send.
    static constexpr UINT kCostMode = 40008;
    static constexpr UINT kCostCommand = 0x74A2;
    static constexpr int kCostAreaWidth = 16;
    static constexpr COLORREF kStatusColour = 0xFF0000;

    CDrawRNameCode();
    explicit CDrawRNameCode(const RECT& rect);

    BOOL IsKindOfClass() const override;
    virtual int BuildRows(CKxView* view);
    // The code becomes the row label and the name the cell.
    void SetStocks(const CStockInfo* records, int count, CKxView* view) override;
    void Draw(CDC* dc, const RECT& clip) override;
    // flags: the hosting panel's mode. The status explanation, else a
    // cost-mode area: 1; else 0.
    int OnLButtonDown(UINT flags, int x, int y) override;
    // The data object's status word; the line is drawn again.
    void StatusChanged(CKxView* view) override;

    std::uint32_t GetStatusCode() const { return m_statusCode; }
    void SetStatusCode(std::uint32_t code) { m_statusCode = code; }
    const CRect& GetStatusBox() const { return m_statusBox; }
    // "[c] explanation\r\n" for each position whose character is not '.'.
    CString ExplainStatus() const;

private:
    // The four characters with '.' as blanks; empty when all are blank.
    CString StatusText() const;

    std::uint32_t m_statusCode = 0;
    CRect m_statusBox;
};
