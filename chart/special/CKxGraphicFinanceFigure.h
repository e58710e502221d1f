#pragma once
// One small 3-D bar chart of the finance graphics page ("[财务图示]"): a
// title bar naming a finance item and its unit, then one slot per report
// with the item's value as a bar, the value above it and the report date
// below. Values are shown divided to a unit that suits their size.

#include <memory>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/special/FinanceItemApi.h"
#include "platform/gdi/CFont.h"

struct FinanceBar {
    double value = 0.0;
    std::int32_t date = 0;
    // 0: the defaults of the slot.
    std::int16_t width = 0;
    std::int16_t depth = 0;
    // Front top, front bottom and side.
    COLORREF faces[3] = {RGB(0, 192, 0), RGB(0, 255, 0), RGB(0, 255, 0)};
    COLORREF label = RGB(0, 212, 0);
};

class CKxGraphicFinanceFigure : public CKxDrawObj {
    DECLARE_DYNCREATE(CKxGraphicFinanceFigure)
public:
    static constexpr COLORREF kBackground = RGB(12, 12, 12);
    static constexpr COLORREF kTitleText = RGB(129, 192, 0);
    static constexpr COLORREF kTitleBackground = RGB(128, 0, 0);

    CKxGraphicFinanceFigure();
    ~CKxGraphicFinanceFigure() override;

    void SetItemDescriptor(const FinanceItemDescriptor& descriptor);
    // The item (index of its value in a report, -1 for none) and its name;
    // the title follows the bars.
    void SetItem(int itemIndex, const CString& name);
    // One bar per report with the item's value; repaints.
    void LoadBars(const std::vector<FinanceReportRecord>& records);
    // The face colours of a bar (-1 for every bar); -1 for b or c means a.
    void SetBarColors(int index, COLORREF a, COLORREF b, COLORREF c);
    // -2 outside the figure, -1 outside every bar's slot, else the slot.
    int HitTestBar(CPoint point) const;
    // Outside: empty, 0. Outside every slot: the title. On a bar: the
    // title before its "(", the date and the value with its unit.
    int GetTipText(ChartTip* tip, int value, CPoint point) override;
    void Draw(CDC* dc, const RECT& clip) override;

    // The divisor of values whose smallest non-zero size is smallest, and
    // the unit they are then shown in.
    static int GetValueDivisor(int scale, const CString& unit, double smallest, CString* shownUnit);
    // "__" for 0, else the size divided, with "-" in front of a negative.
    static CString ValueText(double value, int divisor);
    // The date; an annual label shows only the year of a date after June.
    static CString DateText(std::int32_t date, bool annual);

    const CString& GetCaption() const { return m_strCaption; }
    const std::vector<FinanceBar>& GetBars() const { return m_bars; }
    int GetItemIndex() const { return m_nItem; }
    int GetDivisor() const { return m_nDivisor; }

private:
    // The divisor and title for the bars now held.
    void UpdateUnit();
    CRect SlotRect(int index) const;
    int TitleHeight(CDC* dc) const;
    void DrawTitle(CDC* dc, int height);
    void DrawBar(CDC* dc, int index, int labelHeight);
    // The value's text centred in the rectangle, white for a negative one.
    void DrawValueLabel(CDC* dc, const FinanceBar& bar, CRect rect);

    int m_nScale = 10000;
    int m_nItem = -1;
    CString m_strName;
    CString m_strUnit;
    CString m_strCaption;
    int m_nDivisor = 1;
    int m_nTitleHeight = 0;
    std::vector<FinanceBar> m_bars;
    COLORREF m_crFrame = RGB(128, 128, 128);
    std::unique_ptr<CFont> m_pFont;
};
