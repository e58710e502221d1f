#pragma once
// The device context every chart object paints through. On screen it is a
// plain device context. On a printer the screen's scheme (light lines and
// text on black) is turned for white paper: white pens and white text
// become black, black brushes and black fills become white. Chart code
// selects pens and brushes and fills only through the members below, so
// the rule holds everywhere, also where it paints through a CDC*.

#include "platform/gdi/CDC.h"

class CChartDC : public CDC {
public:
    static constexpr COLORREF kPaperColor = 0xFFFFFF;
    static constexpr COLORREF kInkColor = 0;

    // Empty and owning: the context attached to it is deleted with it.
    CChartDC() = default;
    // Borrows the context's handles and printing flag; the context stays
    // usable after this one is gone.
    explicit CChartDC(CDC* dc);
    ~CChartDC() override;

    // Makes the program-wide print pen and background brush, once; 1.
    static BOOL CreatePrintObjects();

    // The previously selected pen or brush.
    CPen* SelectPen(CPen* pen);
    CBrush* SelectBrush(CBrush* brush);
    // Chart code painting through a CDC* reaches the same rules.
    using CDC::SelectObject;
    CPen* SelectObject(CPen* pen) override { return SelectPen(pen); }
    CBrush* SelectObject(CBrush* brush) override { return SelectBrush(brush); }
    // A null brush fills nothing.
    void FillRect(LPCRECT rect, CBrush* brush) override;
    using CDC::FillSolidRect;
    void FillSolidRect(LPCRECT rect, COLORREF color) override;
    COLORREF SetTextColor(COLORREF color) override;

    BOOL OwnsContext() const { return m_bOwns; }

private:
    CBrush* PrintBrushFor(CBrush* brush) const;

    BOOL m_bOwns = TRUE;
};
