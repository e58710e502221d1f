#pragma once
// The frame's status bar: a control bar made of the status bar control,
// along the bottom of its frame. Its panes stand for indicators: each
// has an id, whose string is the pane's text (SetIndicators), a style
// (SBPS_) and a width; the text of the pane with id 0 (ID_SEPARATOR,
// usually the first, which stretches over the room left) is the bar's
// window text, where the frame shows its prompts. At idle time each pane
// with an id is updated through the frame's command routing: a disabled
// pane shows no text (so the key indicators show while their key is
// locked), a checked one pops out, and SetText changes its text. An
// owner-drawn pane (SBPS_OWNERDRAW) is drawn by DrawItem. A frame that
// can be sized gets a size grip in the bar's corner.

#include <vector>

#include "platform/afx/CControlBar.h"
#include "platform/afx/CommandIds.h"

struct DRAWITEMSTRUCT;
struct TEXTMETRIC;

// Pane styles: the SBT_ drawing flags, and two of the framework's own.
inline constexpr UINT SBPS_NORMAL = 0x0000;
inline constexpr UINT SBPS_NOBORDERS = 0x0100;
inline constexpr UINT SBPS_POPOUT = 0x0200;
inline constexpr UINT SBPS_OWNERDRAW = 0x1000;
inline constexpr UINT SBPS_DISABLED = 0x04000000;
inline constexpr UINT SBPS_STRETCH = 0x08000000;

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // dwCtrlStyle: SBARS_ styles of the control.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT nID = AFX_IDW_STATUS_BAR);

    // One pane per id, its text the string of the id; an ID_SEPARATOR
    // pane gets a quarter of the screen's width, the first one stretches
    // without borders. FALSE when an id has no string.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    CString GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    // cxWidth: the width of the pane's text.
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    int GetCount() const { return static_cast<int>(m_panes.size()); }

    // Draws an owner-drawn pane (itemID its index); nothing here.
    virtual void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    void OnSize(UINT nType, int cx, int cy);
    // The size grip stays the control's.
    LRESULT OnNcHitTest(CPoint point);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    struct Pane {
        UINT nID = 0;
        UINT nStyle = 0;
        int cxText = 0;
        CString strText;
    };

    bool Valid(int nIndex) const { return nIndex >= 0 && nIndex < GetCount(); }
    // Gives the control the panes' right edges and texts.
    void UpdateAllPanes(bool bUpdateRects, bool bUpdateText);
    void UpdatePaneText(int nIndex);
    // The width of a text in the bar's font, and the font's metrics.
    int Measure(const CString& text, TEXTMETRIC* metrics = nullptr) const;

    std::vector<Pane> m_panes;
};
