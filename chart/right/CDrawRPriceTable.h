#pragma once
// The price-level chart of the right-hand panel ("分价图"): the day's
// traded volume per price, prices up the axis centred on the reference
// price, buy volume as a bar left of the centre line and sell volume
// right of it. It draws the levels of the panel's data object; a keyboard
// or mouse cursor selects a level, whose price and volumes show in a
// header band.

#include <cstdint>
#include <string>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/right/RightPanelData.h"

class CDrawRPriceTable : public CKxDrawObj, public RightPanelData::Client {
    DECLARE_DYNCREATE(CDrawRPriceTable)
public:
    using Level = PriceLevels::Level;

    // Style bits: quotes from the book are read (cleared for Hong Kong),
    // the chart has no level.
    static constexpr DWORD kStyleBookQuotes = 0x400;
    static constexpr DWORD kStyleEmpty = 8;
    static constexpr int kRowStep = 18;
    static constexpr int kColumnStep = 36;
    // Hong Kong and share charts keep at least this much plot.
    static constexpr int kMinPlotHeight = 54;
    static constexpr int kMinPlotWidth = 72;
    // Grid lines and the header band reach this far beyond the plot.
    static constexpr int kGridOverhang = 9;

    CDrawRPriceTable();
    CDrawRPriceTable(const RECT& rect, const RECT& margins);
    ~CDrawRPriceTable() override;
    CDrawRPriceTable(const CDrawRPriceTable&) = delete;
    CDrawRPriceTable& operator=(const CDrawRPriceTable&) = delete;

    BOOL IsKindOfClass() const override;
    // Stores nothing.
    void Serialize(CArchive& ar) override { (void)ar; }

    // Copies the record and takes its price unit, decimals and lot.
    void SetPriceStock(const CStockInfo* stock, int count, CKxView* view);
    CStockInfo* GetStockInfo() const override { return m_pStockInfo.get(); }
    // The data object whose levels the chart draws (null: none); the
    // object builds them from then on.
    void SetPanelData(RightPanelData* data);
    void PanelDataGone() override { m_pData = nullptr; }
    // The axis follows the levels, centred on the stock's reference price.
    void PriceLevelsChanged(CKxView* view) override;
    const std::vector<Level>& GetLevels() const;

    int SetRect(const RECT& rect, CKxView* view) override;
    // A 13 x 13 square around the handle.
    virtual CRect GetPriceHandleRect(int handle, CKxView* view) const;
    // Each notch acts as the Up or Down key.
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    // 0x0604 of the shown day in the history window, else 0x0601.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    void Draw(CDC* dc, const RECT& clip) override;
    // A click selects the level nearest the price at the point.
    int HitTestHandle(int x, int y, CKxView* view, int pressed = 0, UINT flags = 0) override;
    int OnCursorKey(UINT key, int a, int b, CKxView* view) override;

    bool IsCursorOn() const { return m_bCursor; }
    int GetCursorIndex() const { return m_nCursor; }
    std::int32_t GetReference() const { return m_nReference; }
    std::int32_t GetMaxVolume() const { return m_nMaxVolume; }
    std::int32_t GetMinVolume() const { return m_nMinVolume; }
    std::int32_t GetMaxDeviation() const { return m_nMaxDeviation; }
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nColumns; }
    std::int32_t GetTopPrice() const { return m_nTopPrice; }
    std::int32_t GetBottomPrice() const { return m_nBottomPrice; }
    int GetBarThickness() const { return m_nBarThickness; }
    const CRect& GetPlotRect() const { return m_rcPlot; }
    const std::vector<int>& GetBarPositions() const { return m_barY; }
    // The price of a level with the stock's decimals ("10.005").
    CString PriceText(std::int32_t price) const;

private:
    void ApplyMargins();
    void RecalcGrid();
    // One price step of the stock in raw units.
    std::int32_t PriceStep() const;
    void UpdateRange();
    bool IsHongKong() const;
    bool IsShare() const;
    void Repaint(CKxView* view);
    // Paint steps (CDrawRPriceTablePaint.cpp).
    void GrowToMinimum();
    void PrepareScale();
    void DrawGrid(CDC* dc);
    void DrawPriceLabels(CDC* dc);
    void DrawVolumeLabels(CDC* dc);
    void DrawBars(CDC* dc);
    void DrawCursor(CDC* dc);
    void DrawHeader(CDC* dc);
    int BarY(std::int32_t price) const;

    std::int32_t m_nTopPrice = 0;
    std::int32_t m_nBottomPrice = 0;
    std::int32_t m_nMaxVolume = 0;
    std::int32_t m_nMinVolume = 0;
    std::int32_t m_nReference = 0;
    std::int32_t m_nMaxDeviation = static_cast<std::int32_t>(0x8FFFFFFF);
    int m_nRowStep = kRowStep;
    int m_nRows = 0;
    int m_nColumnStep = kColumnStep;
    int m_nColumns = 0;
    int m_nBarThickness = 1;
    bool m_bRowsFixed = false;
    bool m_bColumnsFixed = false;
    CRect m_rcPlot;
    CRect m_rcMargins;
    std::vector<int> m_rowY;
    std::vector<int> m_columnX;
    int m_nPenWidth = 1;
    int m_nPriceUnit = 1000;
    int m_nDecimals = 2;
    int m_nLot = 100;
    double m_dVolumeStep = 0;
    double m_dPriceStep = 0;
    RightPanelData* m_pData = nullptr;
    std::vector<int> m_barY;
    std::vector<std::int32_t> m_barPrices;
    std::vector<std::int32_t> m_labels;
    bool m_bCursor = false;
    int m_nCursor = 0;
    DWORD m_requestKey;
};
