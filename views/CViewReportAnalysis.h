#pragma once
// The analysis report page ("报表分析"): a page view filled by its
// analysis table window below a title strip (market, date, add and
// "更改指标") whose commands the table window answers.

#include <memory>

#include "views/CViewCutPage.h"

class CSuperTitle;

class CViewReportAnalysis : public CViewCutPage {
    DECLARE_DYNCREATE(CViewReportAnalysis)
public:
    static constexpr UINT kTitleTemplate = 30846;

    CViewReportAnalysis();
    ~CViewReportAnalysis() override;

    // The base initial update, then a scroll area of 100 by 100 pixels.
    void OnInitialUpdate() override;
    // The table window covers the view.
    void OnDraw(CDC* pDC) override;
    // The strip of the template, made on first request.
    CWnd* GetTitleBar() override;
    CWnd* GetPaneTitleBar() override;
    CWnd* GetViewBar() override { return GetTitleBar(); }
    int GetTitleBarId() override { return kTitleTemplate; }
    // The analysis reports and their settings (the strip's and the
    // report menu's commands) are offered here as on chart pages.
    BOOL UpdateSystemCommand(CCmdUI* pCmdUI) override;

protected:
    // A command of the title strip (0x40A), answered by the table window
    // the view hosts; else 0.
    LRESULT OnTitleCommand(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CSuperTitle> m_pTitle;
};
