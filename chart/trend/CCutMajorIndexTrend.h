#pragma once
// The region of an index's intraday page: the index line on top and the
// minute volume below, with a splitter bar between them. It asks the
// servers for the index's minutes of the day, takes the pushed records of
// the index, and hands every change to both figures. On the two lead pages
// (the Shanghai page kind 18 and the Shenzhen page kind 27) it also keeps
// an average line and the lead bars (rises minus falls), which the index
// figure draws. The view object makes one when the first index intraday
// page opens and gives it the stock of every later one.

#include <memory>
#include <string>
#include <vector>

#include "comm/MainIndexCodeApi.h"
#include "chart/trend/CCutIndexBase.h"
#include "chart/trend/CCutMajorIndexTrendSeries.h"
#include "disk/info/InfoDateGroup.h"

class CChartPainter;
class CDrawTechKLine;
class CDrawTMajorIndexTrend;
class CDrawTVolume;
struct RequestList;
struct TrendUpdate;

class CCutMajorIndexTrend : public CCutIndexBase {
    DECLARE_DYNCREATE(CCutMajorIndexTrend)
public:
    // Minutes of the index's day.
    static constexpr int kDayPoints = 241;
    static constexpr DWORD kSplitterId = 0x10000;
    // The data box's row set of an index.
    static constexpr int kIndexDataBox = 1;

    // No figures: set up by SetUpRegion.
    CCutMajorIndexTrend();
    CCutMajorIndexTrend(const RECT& rect, CKxView* view, CStockInfo* stock);
    ~CCutMajorIndexTrend() override;

    // The full construction for the view object's arguments.
    void SetUpRegion(const PageRegionArgs& args) override;

    BOOL IsKindOfClass() const override;
    void RemoveAll() override;
    // The base's, then the highlight of the index figure's title while the
    // view has the focus and is active.
    void OnCompileUpdate(CKxView* view, WPARAM wParam, LPARAM lParam) override;
    // Switches to the stock (null drops it): the figures are cleared and
    // the information marks forgotten. The region's stock.
    CStockInfo* SetStock(CStockInfo* stock) override;

    // The region's request packet: the information index of the stock
    // first while it has not arrived (in requests when given), then the
    // intraday request. The stock is appended to stocks for its pushes.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    virtual std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks,
                                      std::vector<std::string>* requests);
    // Builds the requests with a new request index and sends them. 0
    // without a view or a stock.
    int RequestData();
    // The region's requests, then those of the page's right-hand panel.
    void CollectRequests(RequestList* list);
    // Answers and pushes; information answers of the plug-in.
    void OnAnswer(const PacketReader& answer, CKxView* view) override;
    void OnInfoAnswer(const PacketReader& answer, CKxView* view) override;

    // The figures and the splitter bar in the rectangle: the index figure
    // takes two thirds of the height with flag 0, else keeps its share.
    int Layout(const RECT& rect, CKxView* view, int flag) override;
    // The title items over the index figure; 0 without a stock.
    int DrawTitleItems(CChartPainter* painter, int flag);
    // TrendRegionHost: the title items; the index's units.
    int DrawTrendTitle(CChartPainter* painter) override { return DrawTitleItems(painter, 0); }
    void GetBarUnits(int* divisor, int* decimals) const override;
    // The cursor line while the cursor shows.
    void Draw(CDC* dc, const RECT& clip) override;
    // Moves the cursor to the minute (-1 hides it) and fills the data box.
    void MoveCrossCursor(int minute, int unused, CKxView* view);
    void SetCrossState(int state);
    // Fixed at 1 on a lead page.
    int GetTitleMode() const;
    void SetTitleMode(int mode);
    const InfoDateGroupList* GetMarkList() const { return m_pInfoGroups.get(); }

    // Page Up and Page Down page through the stock list (not on the lead
    // pages); Up and Down zoom. 1 when a stock was taken.
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // 0 not handled, 1 handled, 2 handed to the information browser.
    int OnCursorKey(UINT key, int a, int b, CKxView* view) override;
    // The figure under the point becomes the current child, whose hit
    // test (a 1-based minute) moves the cursor when pressed is set.
    int HitTestHandle(int x, int y, CKxView* view, int pressed = 0, UINT flags = 0) override;
    void MoveHandle(int handle, int x, int y, CKxView* view, UINT flags = 0) override;
    HCURSOR GetHandleCursor(int handle) const override;
    // A negative asker hands it to the figure under the mouse.
    void ToggleCrossCursor(int asker, CKxView* view) override;
    // The information browser on the marked minute at or near the cursor;
    // 1 when it opened.
    int OnLButtonDblClk(UINT flags, int x, int y) override;
    // The information items of the marked minute near the point, titled
    // "大盘信息地雷"; 1 when there are any.
    int GetTipText(ChartTip* tip, int value, CPoint point) override;
    // Sets the mark of every minute that has information items of the
    // current groups.
    void MarkPoints();
    // The data box's texts of the minute: time, value, change, volume.
    std::vector<CString> CursorTexts(int minute);
    // The lines of the information items of the marked minute near the
    // point.
    CString InfoTipText(CPoint point);

    CDrawTMajorIndexTrend* GetIndexFigure() const { return m_pIndexFigure; }
    CDrawTVolume* GetVolumeFigure() const { return m_pVolumeFigure; }
    CCutMajorIndexTrendSeries& GetSeries() { return m_series; }
    const CStockInfo& GetRequestStock() const { return m_requestStock; }
    int GetCursorPoint() const { return m_nCursorPoint; }
    BOOL IsInfoLoaded() const { return m_bInfoLoaded; }
    BOOL IsCrossShown() const { return m_bCrossShown; }
    // Whether the view's page is a lead page.
    bool IsLeadPage() const;
    DWORD GetRequestKey() const { return m_requestKey; }

protected:
    // The type of the intraday request: the lead answer on a lead page,
    // else the minutes.
    virtual WORD RequestType() const;
    // The indicator figure of the indicator pages follows the cursor and
    // the updates too.
    virtual void MoveIndicatorCursor(int minute, CKxView* view, CDC* dc) { (void)minute, (void)view, (void)dc; }
    // The figure the cursor line reaches down to.
    virtual CDrawTechKLine* LowestFigure() const;
    // Every figure takes the series.
    virtual void UpdateFigures(int count, int firstChanged, std::int32_t base,
                               const CCutMajorIndexTrendSeries::PassedValues& values, bool lead, CKxView* view);
    virtual void SetPointCount(int n);
    // Up and Down zoom; whether the key was one of them.
    bool ZoomKey(UINT key);
    void TakeStock(const CStockInfo* stock);

    CDrawTMajorIndexTrend* m_pIndexFigure = nullptr;
    CDrawTVolume* m_pVolumeFigure = nullptr;
    CCutMajorIndexTrendSeries m_series;
    std::int32_t m_nPreviousClose = 0;

private:
    void CreateFigures(CKxView* view, CStockInfo* stock);
    void CreateSplitter(CKxView* view);
    // The painter flag of the lead pages, and the view told of the stock.
    void ApplyPageKind(CKxView* view);
    // The units of the stock's market; false without its market or its
    // trading date.
    bool ApplyMarketUnits();
    std::int32_t StockPreviousClose() const;
    void OnPush(const PacketReader& packet, CKxView* view);
    void OnOwnAnswer(const PacketReader& packet, CKxView* view);
    // Takes the groups of an information-index answer; false when it was
    // not one for this stock.
    bool TakeInfoIndexAnswer(const PacketReader& packet);
    void ReplaceInfoGroups(std::unique_ptr<InfoDateGroupList> groups);
    // Command 29875 to the frame of the view's window.
    void SendToPageFrame(CKxView* view);
    void DrawCursorLine(CDC* dc);
    void FillDataBox(int minute);
    // The minute of an information item's time; 0 outside the trading
    // periods.
    int InfoRecordMinute(const InfoIndexRecord& record) const;
    // Whether the minute's mark and group are there.
    const InfoDateGroup* MarkedGroupAt(int minute) const;
    // The first marked minute within three of p (1-based), else p.
    int NearMarkedMinute(int p) const;
    // Opens the browser on the first item of the minute's group; whether
    // there was one.
    bool OpenInfoAtMinute(int minute);
    // Ctrl+Enter: the browser on the cursor minute's mark; always 2.
    int OpenInfoAtCursor();

    int m_nCursorPoint = -1;
    BOOL m_bInfoLoaded = FALSE;
    std::unique_ptr<InfoDateGroupList> m_pInfoGroups;
    // Ids of the groups in the object-id table, which the points carry.
    std::vector<DWORD> m_groupIds;
    CStockInfo m_requestStock;
    BOOL m_bCrossShown = FALSE;
    int m_nMode = -1;
    DWORD m_requestKey;
};
