#pragma once
// The program's about box, in one of two forms chosen by its template:
// the about dialog 26106 "关于..." (the product's texts, the support and
// web addresses drawn as links, the program's modules with their
// versions), or the splash form 7108, which shows "Splash.bmp" of the
// settings folder at its own size and closes on any click. Without the
// picture the splash form keeps its template's size.

#include "platform/afx/CListCtrl.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CFont.h"
#include "widgets/CZelBaseDialog.h"

class CVerInfoDlg : public CZelBaseDialog {
    DECLARE_DYNAMIC(CVerInfoDlg)
public:
    static constexpr UINT kAboutTemplate = 26106;
    static constexpr UINT kSplashTemplate = 7108;

    CVerInfoDlg(UINT nIDTemplate, CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()

private:
    bool IsSplash() const { return m_nIDHelp == kSplashTemplate; }
    BOOL StartSplash();
    void StartAbout();
    void ListModules();

    CBitmap m_picture;
    CListCtrl m_modules;
    CFont m_linkFont;
};
