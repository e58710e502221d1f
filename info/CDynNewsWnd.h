#pragma once
// The scrolling news ticker: a strip of items (quotes of a block, custom
// lines of "dynnews.ini", real-time announcements) drawn once into a
// bitmap and moved through the window on a timer. It pauses when an item
// reaches the edge, stops while the mouse rests on an item, can be dragged
// and opens an item on a click. Docked in the status window or floating
// as a topmost tool window; all tickers share DynNewsSettings, the font,
// the item images and the scroll switches (DynNewsApi.h). Main thread
// only.

#include <memory>
#include <vector>

#include "comm/PacketReader.h"
#include "disk/info/InfoFavRecord.h"
#include "info/DynNewsItem.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CImageList.h"
#include "shell/NewsTickerApi.h"
#include "widgets/CZelButton.h"

class CDC;

class CDynNewsWnd : public CWnd {
public:
    static constexpr UINT kMenuButtonId = 4097;
    static constexpr int kButtonWidth = 17;
    static constexpr int kCaptionHeight = 20;
    static constexpr int kMeasureExtent = 5000;
    static constexpr int kStripEndGap = 20;
    static constexpr int kMinFloatingWidth = 300;

    CDynNewsWnd();
    ~CDynNewsWnd() override;

    // Creates the window: a visible child of the owner, or with floating a
    // topmost popup with a sizing border under the hidden parent.
    BOOL CreateTicker(CWnd* owner, CWnd* hiddenParent, const CRect& rect, BOOL floating);

    // Lays the strip out again, the kept item (if any) at the scroll
    // position's end; the timer is stopped meanwhile.
    void Relayout(const DynNewsItem* keep = nullptr);
    // The item under the client point, or -1.
    int HitTest(int x, int y) const;
    void ShowMenu();
    // Replaces the items from the sources the settings switch on.
    void RebuildItems();
    // Starts (interval from the settings; 0: none) or stops the scroll timer;
    // an empty strip keeps its timer off until it has items.
    void StartScrollTimer();
    void StopScrollTimer();

    // The quote record (code, then the values) to the last item of its
    // stock; redraws that item in the strip.
    void UpdateQuote(const PacketReader& record);

    const std::vector<std::unique_ptr<DynNewsItem>>& Items() const { return m_items; }
    const std::vector<InfoFavRecord>& PendingAnnouncements() const { return m_pending; }
    const NewsTickerBlockQuery& BlockQuery() const { return m_blockQuery; }
    const CRect& ViewRect() const { return m_rcView; }
    int ScrollPosition() const { return m_nPos; }
    void SetScrollPosition(int position) { m_nPos = position; }
    int StripLength() const { return m_nLength; }
    // Whether the strip scrolls; its timer runs only while it has items.
    bool IsScrolling() const { return m_bScrolling; }

protected:
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnTimer(UINT_PTR nIDEvent);
    void OnSize(UINT nType, int cx, int cy);
    void OnSizing(UINT nSide, LPRECT lpRect);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMenuButton();
    void OnMenuCommand(UINT nID);
    // Quotes and pushed tickers, the custom file and the announcements.
    int OnAnswer(const PacketReader& answer);
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    UINT_PTR ScrollTimerId() const { return static_cast<UINT_PTR>(m_hWnd.value); }
    UINT_PTR PauseTimerId() const { return reinterpret_cast<UINT_PTR>(this) + 100; }
    bool IsFloating() const;
    bool InCaptionArea(CPoint point) const;
    void DrawStrip();
    void DrawItemInStrip(const DynNewsItem& item);
    void PaintView(CDC* dc);
    void Scroll();
    void PauseAtEdge();
    void TrackHover(bool fromTimer);
    // The press's own loop: drag-to-scroll and the click that opens.
    void TrackPress(CPoint point);
    void FinishPress(CPoint point, DWORD pressTime, DWORD releaseTime, bool dragged);
    const DynNewsItem* CentreItem() const;
    // A floating ticker this tall and at least kMinFloatingWidth wide.
    void FitFloatingHeight(int height);
    void FitToAppearance();
    void ToggleFloating();
    static void LayOutOwner(CWnd& owner);
    void ToggleSource(WORD source);
    void NotifySourcesChanged();

    // Content (CDynNewsWndContent.cpp).
    void LoadCustomItems();
    void LoadBlockItems();
    void OnQuoteAnswer(const PacketReader& answer);
    void OnCustomFileAnswer(const PacketReader& answer);
    void OnAnnouncementAnswer(const PacketReader& answer);
    LRESULT BuildPushRequest(LPARAM lParam) const;

    CRect m_rcView;
    CRect m_rcHover;
    CImageList m_icons;
    UINT_PTR m_nTimer = 0;
    bool m_bScrolling = false;
    std::vector<std::unique_ptr<DynNewsItem>> m_items;
    std::vector<InfoFavRecord> m_pending;
    // Whether the list was read from its file or taken from an answer:
    // only such a list is written back, so that a ticker that never read
    // it does not empty the file.
    bool m_pendingLoaded = false;
    int m_nPos = 0;
    int m_nLength = 1;
    short m_nTextOffset = 0;
    CBitmap m_bmpStrip;
    NewsTickerBlockQuery m_blockQuery;
    CZelButton m_btnMenu;
};
