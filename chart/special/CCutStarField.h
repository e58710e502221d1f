#pragma once
// The region of the star-field page (type 114): every stock of a category
// (a market, a block or a list of codes) is a star placed by two chosen
// fields, by default the circulating A shares and the last price. The
// region keeps the axis choice in the profile sections "星空图X" and
// "星空图Y", asks for the category's quotes with one request (0x0202),
// turns the answer into star records, moves them with the pushes, and
// handles the cursor cross, keys, selection, tips and the text export. A
// chosen star's stock becomes the page's stock, which the right-hand
// panel follows.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/CCutBase.h"
#include "chart/core/CPageRegion.h"
#include "chart/core/ChartTip.h"
#include "chart/special/StarCodeIndex.h"
#include "chart/special/StarRecord.h"
#include "comm/QuoteFields.h"

class CDrawTStarField;
class CFigureGroup;
class CStockInfo;

class CCutStarField : public CCutBase, public CPageRegion {
    DECLARE_DYNCREATE(CCutStarField)
public:
    // Axis commands: a field of the profile list, and the two pairs.
    static constexpr UINT kFirstXCommand = 29190;
    static constexpr UINT kLastXCommand = 29209;
    static constexpr UINT kFirstYCommand = 29211;
    static constexpr UINT kLastYCommand = 29230;
    static constexpr UINT kPricePairCommand = 29179;
    static constexpr UINT kChangePairCommand = 29180;
    static constexpr int kContextMenu = 26039;
    // Fields: 流通A股, 现价, 涨幅%.
    static constexpr int kCirculatingField = 11157;
    static constexpr int kPriceField = 10049;
    static constexpr int kChangePercentField = 10057;
    // The view's tip request.
    static constexpr int kTipRequest = 30010;
    // A view notice of this kind selects its stock's star.
    static constexpr int kSelectStockNotice = 13;
    // The cursor keys move the cross this far, with Shift held further.
    static constexpr int kCursorStep = 1;
    static constexpr int kShiftCursorStep = 80;

    CCutStarField();
    ~CCutStarField() override;
    CCutStarField(const CCutStarField&) = delete;
    CCutStarField& operator=(const CCutStarField&) = delete;

    void SetUpRegion(const PageRegionArgs& args) override;
    // Takes the page record and opens its category.
    void SetPageInfo(const PageInfo& page) override;
    BOOL IsKindOfClass() const override;
    // Both rectangles; the figure takes the whole one.
    int SetRect(const RECT& rect, CKxView* view) override;
    int Layout(const RECT& rect, CKxView* view, int flag) override;

    // Frees the stars and lists the category's stocks again: the record's
    // (null: the view's page record). Selects the page's stock when it is
    // among them and names the figure after the category.
    void OpenCategory(const PageInfo* page);
    // A new request index, the request and the pushes of the region's
    // stock, sent through the dispatcher.
    void RequestData();
    // The 0x0202 request of the category with the masks of the two fields;
    // empty (and the stars cleared) when neither field asks for quotes.
    // The region's stock is appended to stocks for its pushes.
    std::string BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) override;
    // Complete answers: 0x0202 rebuilds the stars, a push moves them.
    void OnAnswer(const PacketReader& answer, CKxView* view) override;
    // It matches the quotes' answer to the request index it sent with.
    bool TakesEveryRequestIndex() const override { return true; }

    // Rebuilds the stars from the masked quote records (none: every stock
    // of the category without a quote); the records of other markets are
    // skipped, a record cut short ends the walk. Sorted by x.
    void LoadAnswer(const BYTE* records, std::size_t length, DWORD quoteMask, DWORD tradeMask);
    // Keeps the quotes of the pushed records (0x0A01) for their stars,
    // which take them when they are next read; 1 when one is a star's.
    // Large-order pushes hold trades, no quotes.
    int ApplyPush(const PacketReader& push);
    // Marks the star chosen, makes its stock the region's and the page's
    // and has the right-hand panel ask for it.
    void SelectStar(int index);

    // 29190-29209, 29211-29230, 29179 and 29180 change the axes, re-open
    // the category and ask for data; 1 when taken.
    int OnCommand(UINT id) override;
    // Whether the command's item is checked: the axis commands of the
    // fields shown and the pair shown. -1 for other commands.
    int GetCommandCheck(UINT id) const;
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override;
    int GetContextMenuId(int x, int y) override;
    // A notice of kind 13 selects its stock's star.
    int OnViewNotification(WPARAM code, LPARAM data) override;

    // Mouse and keys.
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // The page's keys; Esc stays the page's.
    int OnCursorKey(UINT key, int repeat, int flags, CKxView* view) override;
    // The stars near the point in the view's floating tip.
    int LoadInfoMines(CPoint point) override;
    // The cursor cross.
    void Draw(CDC* dc, const RECT& clip) override;

    // Kind 2 is the picture; any other writes the stars as text. 1, or -1
    // without stars (with a message) or when the file cannot be written.
    int ExportData(LPCTSTR path, int kind, CKxView* view) override;

    int GetXField() const { return m_nXField; }
    int GetYField() const { return m_nYField; }
    // The stars, with the quotes pushed since they were last read.
    const std::vector<StarRecord>& GetStars();
    const std::vector<CStockInfo*>& GetCategoryStocks() const { return m_stocks; }
    const PageInfo& GetPageRecord() const { return m_page; }
    CDrawTStarField* GetFigure() const { return m_pFigure; }
    CPoint GetCursor() const { return m_cursor; }
    // The selected star, -1 for none.
    int FindSelected() const;
    // The star of the code, -1 for none.
    int FindStar(const StockCode& code) const;
    // The category's caption: the block's name, else the market's.
    CString GetCategoryName() const;

private:
    // A quote as the masked answers and the pushes carry it: the body's
    // values and the head's.
    struct StarQuote {
        std::int32_t body[kMaskedFieldCount] = {};
        std::int32_t head[kMaskedExtraCount] = {};
    };
    // The latest quote pushed for a star.
    struct PushedQuote {
        int star = -1;
        StarQuote quote;
    };
    struct StarMarketValue;
    // The values FillStar computes.
    static constexpr int kXAxisValue = 1;
    static constexpr int kYAxisValue = 2;

    void CreateFigures();
    void ReadAxes();
    // Sets the field of an axis and writes it as that axis's section's
    // "Current".
    void SetAxisField(bool xAxis, int field);
    void Reopen();
    // The trend and the axis values named by axes of the star, from the
    // quote (none: without one) in the stock's price unit.
    void FillStar(StarRecord& star, const StarQuote* quote, int unit, int axes) const;
    StarRecord NewStar(const CStockInfo* stock, const StarQuote* quote, StarMarketValue& units) const;
    // Keeps the record's quote as the star's latest.
    void KeepPushedQuote(int star, const BYTE* record, std::size_t body);
    // The stars take their pushed quotes.
    void ApplyPushedQuotes();
    void DropPushedQuotes();
    // The axes whose fields come from quotes.
    int QuotedAxes() const;
    // Sorts, indexes and hands the stars to the figure; selects the star
    // of the region's stock, else the first.
    void StarsChanged();
    void MarkSelected(int index);
    void MoveCursor(CPoint point);
    // The cursor moved with the plot: the cross and the shown value tags.
    void FollowCursor(CPoint point);
    // The click at the point: the figure's values there go to the tags.
    void ClickAt(CPoint point);
    void PlaceValueTags(CPoint point);
    // The next or previous stock of the category, selected; 0 at its end.
    int PageStock(bool next);
    // The right-hand panel asks for the chosen stock.
    void AskRightPanel();
    bool WriteExport(LPCTSTR path) const;

    std::vector<StarRecord> m_stars;
    // The stars by code, for the pushes.
    StarCodeIndex m_starIndex;
    // Pushes only keep their quotes: a push of many records costs little
    // more than finding their stars, and the values are computed once
    // before the stars are next drawn or read. Per star its entry in
    // m_pushed, -1 for none.
    std::vector<PushedQuote> m_pushed;
    std::vector<int> m_pushedEntry;
    int m_nXField = kCirculatingField;
    int m_nYField = kPriceField;
    PageInfo m_page{};
    std::vector<CStockInfo*> m_stocks;
    CPoint m_cursor{-1, -1};
    CDrawTStarField* m_pFigure = nullptr;
    std::vector<std::unique_ptr<CFigureGroup>> m_arrGroups;
    ChartTip m_tip;
    CString m_strXValue;
    CString m_strYValue;
    DWORD m_nRequestKey = 0;
    // The index of the region's latest request: its answers count even
    // after the right-hand panel's requests have moved the global index on
    // (the offline provider answers before the server does).
    BYTE m_requestIndex = 0;
};
