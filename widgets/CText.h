#pragma once
// The coloured text field of the information and service dialogs: an edit
// with its own text and background colours and, when given one, a filter
// that refuses typed characters (with a beep).

#include <memory>

#include "platform/gdi/CBrush.h"
#include "widgets/CZelEdit.h"

class CText : public CZelEdit {
    DECLARE_DYNCREATE(CText)
public:
    // Decides on each typed character: the code to accept, or 0.
    class CharFilter {
    public:
        virtual ~CharFilter() = default;
        virtual UINT Filter(UINT nChar) = 0;
    };

    CText();
    ~CText() override;

    // Each redraws the field at once; the previous colour.
    COLORREF SetBkColor(COLORREF crBackground);
    COLORREF SetTextColor(COLORREF crText);
    // Owns the filter; none lets every character in.
    void SetFilter(std::unique_ptr<CharFilter> pFilter) { m_pFilter = std::move(pFilter); }

protected:
    // Makes the background brush of the background colour.
    virtual void CreateBrush();
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

    CBrush m_brush;
    COLORREF m_crBackground;
    COLORREF m_crText;
    std::unique_ptr<CharFilter> m_pFilter;
};
