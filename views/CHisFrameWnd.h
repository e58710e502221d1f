#pragma once
// The page frame inside the history window: one row of two panes, the
// intraday trend of the day (a CViewQuote) and its right-hand pane (a
// CViewRight), made on the first day asked for and reused. It is not an
// MDI child: it fills its top-level window, and answers reach it from the
// fan-out of the page frames, only while it shows.

#include <cstdint>
#include <memory>

#include "chart/core/ChartModeParams.h"
#include "frame/CKxChildFrame.h"
#include "platform/base/CString.h"

class CKxSplitterWnd;
class CViewCutPage;

class CHisFrameWnd : public CKxChildFrame {
    DECLARE_DYNCREATE(CHisFrameWnd)
public:
    static constexpr int kPanelWidth = 200;
    // The request of a history day.
    static constexpr int kHistoryRequest = 40003;

    CHisFrameWnd();
    ~CHisFrameWnd() override;

    // A plain child of the history window, made without an MDI client.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) override;
    BOOL DestroyWindow() override;
    // The splitter fills the client area, the right-hand pane 200 pixels.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    // The window's caption is the day's, set when the day is shown.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // Shows the record's day of its stock: the trend of the day and its
    // right-hand pane, the window shown (kept maximised) with the day's
    // caption "%04d/%02d/%02d %s", and the day's requests sent. 0.
    int ShowHistoryDay(int request, const ChartModeParams& record);

    CViewCutPage* GetChartView() const { return m_pChartView; }
    CViewCutPage* GetPanelView() const { return m_pPanelView; }
    // The current request; none before the first day.
    ChartModeParams* GetRecord() const { return m_pRecord.get(); }
    std::int32_t GetBarOffset() const { return m_nBarOffset; }
    const CString& GetDayTitle() const { return m_strTitle; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // "ZEL Comm Data" from the fan-out: to the trend view (which hands
    // its linked pane its share) while the window shows. 0.
    LRESULT OnHistoryAnswer(WPARAM wParam, LPARAM lParam);
    BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // The splitter with its two views; false (and none) when a step fails.
    bool CreatePanes();
    void ShowDayCaption(std::int32_t date);

    std::unique_ptr<CKxSplitterWnd> m_splitter;
    CViewCutPage* m_pChartView = nullptr;
    CViewCutPage* m_pPanelView = nullptr;
    std::int32_t m_nBarOffset = 0;
    std::unique_ptr<ChartModeParams> m_pRecord;
    CString m_strTitle;
};
