#pragma once
// "外观设置" (template 133): the news tickers' colours, font, speed and
// click mode. Every change goes straight into the tickers' shared
// settings and re-times all tickers; OK and Cancel add nothing, keeping
// the settings is the ticker's business.

#include "platform/afx/CSliderCtrl.h"
#include "platform/gdi/CBrush.h"
#include "widgets/CZelPropertyPage.h"

class CSetProperty : public CZelPropertyPage {
    DECLARE_DYNCREATE(CSetProperty)
public:
    static constexpr UINT IDD = 133;

    CSetProperty();

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnChooseFont();
    void OnSpeedReleased(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSingleClick();
    void OnDoubleClick();
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()

private:
    // The shared setting a swatch shows; null for another control.
    static COLORREF* SwatchColour(int id);
    void ShowFontName(const LOGFONT& look);

    CSliderCtrl m_speed;
    CBrush m_swatchBrush;
};
