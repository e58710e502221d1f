#pragma once
// The technical-analysis page ("技术分析"), also a pane of split pages: a
// page view of chart regions with a bottom tab strip per page type, made
// on the first page of the type and kept for the view's life. K-line
// strips list the bottom indicators, intraday strips the sub-figures, the
// star-field strip the markets and, like the Gann strip, the stock's other
// pages.

#include <map>
#include <memory>

#include "platform/base/CPoint.h"
#include "views/CViewCutPage.h"

class CoolTabViewStrip;

class CViewQuote : public CViewCutPage {
    DECLARE_DYNCREATE(CViewQuote)
public:
    // The style of the strips, and the market tabs of the star field.
    static constexpr DWORD kBottomStripStyle = 0x88000;
    static constexpr DWORD kStarFieldMarketTabs = 0x100061;

    CViewQuote();
    ~CViewQuote() override;

    // The strip of the page type shown, the others hidden; none when the
    // type has none yet.
    CZelCoolTab* GetBottomTabStrip();
    // Every strip but the one kept is hidden and disabled.
    void HideOtherTabStrips(CZelCoolTab* keep);
    // The strip of the page opened, made on its type's first page and
    // filled again unless it shows the same market as when it was filled
    // last; shown when it has tabs. 0 for a page without a strip.
    int SetUpBottomTabs();
    // To the view's own window; its answer.
    LRESULT SendToContent(UINT message, WPARAM wParam, LPARAM lParam);
    // A stock picked in the keyboard spirit: one of the view's market class
    // is opened by the spirit's Enter (its answer); another answers 0x1000,
    // left to the frame. Other kinds 0.
    int OnSpiritStock(int kind, const CStockInfo* stock) override;
    // The strip is set up after each page opened, and the information
    // split bar follows the page's stock.
    void AfterOpenPage(BOOL opened) override;
    // While the frame's information split bar shows, the page view it
    // hosts is given the view's stock and page record.
    void OnStockChanged();
    // The strip of the page type shown lies along the view's edge.
    ViewTabStrip* GetTabStrip() override;
    // A panned region stops panning (Escape); the F10 page ignores the
    // click and the star-field, intraday and Gann pages give it to their
    // region; the other chart pages hand the click to the base view; on a
    // split or multi-chart page the view's pane takes its unit or gives it
    // back; a chart reached from a multi-window or multi-chart page brings
    // that page back; on the technical-analysis page the main region takes
    // the click.
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;

protected:
    DECLARE_MESSAGE_MAP()

private:
    WORD CurrentPageType();
    // The unit three windows up hides the other pane, or shows it again.
    void ToggleUnitPane();
    // The page second newest in the page history, when it is a
    // multi-window or multi-chart page, comes forward again.
    void ReturnToMultiWindowPage();
    // The strip made for the page type; K-line strips get a second strip
    // linked below them.
    CZelCoolTab* MakeStrip(WORD pageType);
    // Removes its tabs and those of its linked strip.
    static void EmptyStrip(CZelCoolTab* strip);
    void FillStrip(CZelCoolTab* strip, WORD pageType);

    std::map<WORD, std::unique_ptr<CoolTabViewStrip>> m_strips;
    // The market the strips were last filled for, and the strip.
    DWORD m_dwStripMarket = 0;
    CZelCoolTab* m_pFilledStrip = nullptr;
};
