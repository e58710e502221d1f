#pragma once
// The right-hand bar of the quote pages (bar 4096): it hosts the small
// chart view and keeps its width per market class (the high nibble of a
// market type) in section "右小图宽度" of the application's profile, each
// size as an 8-byte record in two characters per byte. A page of another
// market class gets that class's width; a class seen for the first time
// takes the current one.

#include <map>

#include "platform/base/CSize.h"
#include "shell/CDlgToolBarBase.h"

class RightBarView;

class CDlgToolBarRight : public CDlgToolBarBase {
    DECLARE_DYNAMIC(CDlgToolBarRight)
public:
    static constexpr UINT kStyle = 0x4108;
    static constexpr int kWidth = 226;
    static constexpr int kHeight = 200;

    // Reads the width table; the table is written back when the bar goes
    // and when the program ends.
    CDlgToolBarRight();
    ~CDlgToolBarRight() override;

    // Stores the size for the class of the market type (0: of the view's
    // current stock). 0 when it could not be stored.
    int SetWidthFor(int marketType, const SIZE* size);
    // The size stored for the class; a new class takes the current size.
    CSize GetWidthFor(int marketType);
    // An open bar grows by the pixels its view lacks for its content (the
    // tables in larger fonts), for the current market class.
    void Widen(int pixels);
    // The hosted view, or null.
    CWnd* GetView() const;
    // The hosted view and the page's view are linked both ways.
    void LinkView(CWnd* owner);

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    int ToggleBar(int mode) override;
    void ShowForPageKind(int mode, int kind, const StockCode* stock) override;
    void OnDestroyContent() override;
    HCURSOR GetEdgeRect(RECT* rect, int margin, int kind) override;
    void LayoutContent() override;
    SIZE* GetDefaultSize(SIZE* out) override;
    void OnMarketChanged(int marketType) override;

    // The profile the table lives in.
    static CString WidthTableFile();

protected:
    // The border the bar's style gives it shows the background colour, not
    // what lay there before (the bars paint no border of their own).
    void OnNcPaint();
    DECLARE_MESSAGE_MAP()

private:
    RightBarView* View() const;
    // The class of a market type, 0 for the view's current stock's type
    // when there is one; -1 when there is no class to use.
    int MarketClassOf(int marketType) const;
    void LoadWidths();
    void SaveWidths() const;

    WORD m_wMarketClass = 0;
    std::map<WORD, CSize> m_widths;
    HWND m_hView;
    int m_flushHook = 0;
};
