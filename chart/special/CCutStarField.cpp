/*
 * Shows the stocks of a category as stars placed by two fields. SetUpRegion reads the fields from
 * the profile and creates the figure; OpenCategory then drops the old stars, loads the category's
 * stocks and hands the figure its fields and name. A menu command stores a new field and goes
 * through Reopen, which loads the category and asks for its data again. The selection is a flag on
 * the star records: MarkSelected keeps it on one star at most, and SelectStar also takes the view
 * and the right panel to that star's stock.
 */
#include "chart/special/CCutStarField.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "chart/core/CFigureGroup.h"
#include "chart/core/CKxView.h"
#include "chart/core/RegionKindApi.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/special/CDrawTStarField.h"
#include "chart/special/StarFieldRequest.h"
#include "comm/CStockInfo.h"
#include "comm/MarketCategoryNames.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "foundation/IniFile.h"
#include "frame/ChildFrameApi.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/ObjectIdTable.h"

IMPLEMENT_DYNCREATE(CCutStarField, CCutBase)
REGISTER_REGION_KIND(CCutStarField, RegionKind::kStarField);

namespace {

constexpr char kStarXSection[] = "星空图X";
constexpr char kStarYSection[] = "星空图Y";
constexpr char kStarCurrentKey[] = "Current";
constexpr char kStarRegionName[] = "[星空图]";
constexpr char kWholeClassPrefix[] = "所有";
// The fields a section offers when it holds one key or none.
constexpr int kDefaultXFields[] = {11151, 11172, 11174, 11173, 11181, 11182, 11182, 11190, 11192, 11199};
constexpr int kDefaultYFields[] = {10055, 10056, 10050, 10057, 10051, 10052, 10067, 10070, 10071, 10072};

// What differs between the axes, so that ReadAxis and AxisCommandField serve both. The defaults
// must point at ten values, since ReadAxis reads indexes 0 to 9 without knowing a length.
struct StarAxis {
    const char* section;
    UINT firstCommand;
    UINT lastCommand;
    int defaultField;
    const int* defaults;
};

constexpr StarAxis kXAxis{kStarXSection, CCutStarField::kFirstXCommand, CCutStarField::kLastXCommand,
                          CCutStarField::kCirculatingField, kDefaultXFields};
constexpr StarAxis kYAxis{kStarYSection, CCutStarField::kFirstYCommand, CCutStarField::kLastYCommand,
                          CCutStarField::kPriceField, kDefaultYFields};

CString CommandKey(UINT command) {
    CString key;
    key.Format("%u", command);
    return key;
}

// Writes the ten defaults to a section that holds one key or none; the
// field of its "Current" key.
int ReadAxis(CWinApp* app, const StarAxis& axis) {
    if (app == nullptr) return axis.defaultField;
    std::vector<CString> keys;
    IniReadSectionKeys(axis.section, keys, app->m_pszProfileName);
    // One key still counts as unfilled, because SetAxisField can have written "Current" alone. A
    // section with two or more keys is left as it is.
    if (keys.size() <= 1) {
        for (int i = 0; i < 10; ++i) {
            // The key is the command's own number in decimal: entry 3 is stored under the first
            // command plus 3, where AxisCommandField later looks it up.
            app->WriteProfileInt(axis.section, CommandKey(axis.firstCommand + static_cast<UINT>(i)), axis.defaults[i]);
        }
    }
    return static_cast<int>(app->GetProfileInt(axis.section, kStarCurrentKey, axis.defaultField));
}

// The point at the same place of the other area, in proportion.
CPoint StarPointInArea(CPoint point, const CRect& from, const CRect& to) {
    const auto along = [](int at, int fromStart, int fromSize, int toStart, int toSize) {
        // An old area without size has no proportion and would mean dividing by 0, so the point
        // goes to the new start. Otherwise 150 in an area from 100 and 200 wide lies a quarter
        // along, and becomes 100 in one from 0 and 400 wide.
        if (fromSize <= 0) return toStart;
        return toStart + static_cast<int>(std::lround(static_cast<double>(at - fromStart) * toSize / fromSize));
    };
    return CPoint(along(point.x, from.left, from.Width(), to.left, to.Width()),
                  along(point.y, from.top, from.Height(), to.top, to.Height()));
}

// The field a command of the axis names in the profile; 0 for none.
int AxisCommandField(const StarAxis& axis, UINT command) {
    CWinApp* app = AfxGetApp();
    if (app == nullptr || command < axis.firstCommand || command > axis.lastCommand) return 0;
    // A command in the range without a stored key also gives 0, so OnCommand treats it as not its
    // own.
    return static_cast<int>(app->GetProfileInt(axis.section, CommandKey(command), 0));
}

}  // namespace

CCutStarField::CCutStarField() : m_nRequestKey(plat::ObjectIdTable::Instance().Add(this)) {}

// The table was given this object's pointer in the constructor; the entry must go with the object,
// or the key would lead to a dead region.
CCutStarField::~CCutStarField() { plat::ObjectIdTable::Instance().Remove(m_nRequestKey); }

BOOL CCutStarField::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutStarField)); }

void CCutStarField::SetUpRegion(const PageRegionArgs& args) {
    m_rect = args.rect;
    m_rcUpdate = m_rect;
    m_pView = args.view;
    SetStockInfo(args.stock);
    SetTitle(kStarRegionName);
    SetHasHintBoxes(TRUE);
    // The fields must be read before the figure is created, as CreateFigures hands them on.
    ReadAxes();
    CreateFigures();
}

void CCutStarField::ReadAxes() {
    m_nXField = ReadAxis(AfxGetApp(), kXAxis);
    m_nYField = ReadAxis(AfxGetApp(), kYAxis);
}

// The unique pointers in m_arrFigures and m_arrGroups own the figure and its group; m_pFigure and
// m_arrChildren only borrow them, so an object taken out of the owning lists must leave the others
// too.
void CCutStarField::CreateFigures() {
    auto figure = std::make_unique<CDrawTStarField>();
    m_pFigure = figure.get();
    m_pFigure->GetPainter()->SetFigureLists(&m_arrFigures, &m_arrGroups);
    m_pFigure->SetView(m_pView);
    m_pFigure->SetParent(this);
    m_pFigure->SetFields(m_nXField, m_nYField);
    m_arrChildren.push_back(m_pFigure);
    m_arrFigures.push_back(std::move(figure));
    // The figure's group, as every region's painter finds its figures.
    auto group = std::make_unique<CFigureGroup>(m_pFigure->GetRect(), m_pView, this);
    group->AddMember(m_pFigure->GetId(), FALSE);
    m_arrChildren.push_back(group.get());
    m_arrGroups.push_back(std::move(group));
}

void CCutStarField::SetPageInfo(const PageInfo& page) { OpenCategory(&page); }

int CCutStarField::SetRect(const RECT& rect, CKxView* view) {
    m_rect = rect;
    m_rcUpdate = rect;
    if (m_pFigure == nullptr) return 1;
    // The old area and whether the cursor lay in the plot are read before the figure moves;
    // afterwards the cursor could no longer be placed in proportion.
    const CRect before = m_pFigure->GetStarArea();
    const bool crossShown = m_pFigure->GetPlotArea().PtInRect(m_cursor);
    m_pFigure->SetRect(rect, view != nullptr ? view : m_pView);
    // The cross stays on the values it pointed at, its tags beside it.
    if (crossShown) FollowCursor(StarPointInArea(m_cursor, before, m_pFigure->GetStarArea()));
    return 1;
}

int CCutStarField::Layout(const RECT& rect, CKxView* view, int flag) {
    (void)flag;
    // An empty rectangle does not resize the region; it only has the axis scale worked out again
    // in the present place.
    if (!CRect(rect).IsRectEmpty()) return SetRect(rect, view);
    if (m_pFigure != nullptr) m_pFigure->RecalAxisScalePos();
    return 1;
}

CString CCutStarField::GetCategoryName() const {
    const std::uint32_t category = StarFieldRequest::CategoryOf(m_page);
    // These two categories take their name from the record's text; the others are looked up from
    // the record.
    if (category == StarFieldRequest::kCodeListCategory || category == StarFieldRequest::kBlockCategory) {
        return m_page.GetText();
    }
    const CString name = ::GetCategoryName(&m_page);
    const bool wholeClass = (m_page.stockCode.marketType & StarFieldRequest::kWholeClassBit) != 0;
    // Find gives 0 only when the name begins with the prefix, so the prefix is never doubled; one
    // that stands later in the name does not count.
    return wholeClass && name.Find(kWholeClassPrefix) != 0 ? CString(kWholeClassPrefix) + name : name;
}

void CCutStarField::OpenCategory(const PageInfo* page) {
    // A null page means the view's record; if there is none either, the region reloads the record
    // it has.
    if (page == nullptr && m_pView != nullptr) page = m_pView->GetPageInfo();
    if (page != nullptr) m_page = *page;
    // Stars, index and pushed quotes belong to the old stock list, so they are emptied together
    // before the new list comes in.
    m_stars.clear();
    m_starIndex.Reset(0);
    DropPushedQuotes();
    m_stocks.clear();
    if (CZelMainBase* main = GetZelMain(m_pView != nullptr ? m_pView->GetMainData() : nullptr)) {
        int count = 0;
        main->GetStocks(&m_page, count, &m_stocks, nullptr);
    }
    std::erase(m_stocks, nullptr);
    // The page opens without a stock of its own: the record's is the
    // region's, looked up in any market for a whole market class.
    const CStockInfo* stock = FindStockByCode(&m_page.stockCode, FALSE);
    if (stock == nullptr) stock = FindStock(m_page.CodeText(), 0, kFindByCode, FALSE);
    SetStockInfo(stock);
    // The record, stocks and region stock are set even before a figure exists; only the drawing
    // part is left out.
    if (m_pFigure == nullptr) return;
    m_pFigure->SetFields(m_nXField, m_nYField);
    m_pFigure->SetName(GetCategoryName());
    m_pFigure->RecalAxisScalePos();
    Invalidate();
}

// Stores the field for now and for the next start but reloads nothing. The caller must call
// Reopen, which lets a pair command change both axes with one reload.
void CCutStarField::SetAxisField(bool xAxis, int field) {
    (xAxis ? m_nXField : m_nYField) = field;
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(xAxis ? kStarXSection : kStarYSection, kStarCurrentKey, field);
}

void CCutStarField::Reopen() {
    const PageInfo page = m_page;
    // The region's own record is passed, since null would switch to the view's record.
    // OpenCategory only empties the stars, so the data request has to follow.
    OpenCategory(&page);
    RequestData();
}

int CCutStarField::OnCommand(UINT id) {
    if (id == kPricePairCommand || id == kChangePairCommand) {
        SetAxisField(true, kCirculatingField);
        // Both pairs keep the same horizontal field and differ only in the vertical one.
        SetAxisField(false, id == kPricePairCommand ? kPriceField : kChangePercentField);
    } else if (const int x = AxisCommandField(kXAxis, id); x != 0) {
        SetAxisField(true, x);
    } else if (const int y = AxisCommandField(kYAxis, id); y != 0) {
        SetAxisField(false, y);
    } else {
        return 0;
    }
    Reopen();
    return 1;
}

// 1 is checked, 0 unchecked and -1 not a command of this region, which OnUpdateCommand passes on
// as FALSE. A pair item and the single items of its fields can be checked at the same time.
int CCutStarField::GetCommandCheck(UINT id) const {
    if (id == kPricePairCommand) return m_nXField == kCirculatingField && m_nYField == kPriceField ? 1 : 0;
    if (id == kChangePairCommand) return m_nXField == kCirculatingField && m_nYField == kChangePercentField ? 1 : 0;
    if (id >= kFirstXCommand && id <= kLastXCommand) return AxisCommandField(kXAxis, id) == m_nXField ? 1 : 0;
    if (id >= kFirstYCommand && id <= kLastYCommand) return AxisCommandField(kYAxis, id) == m_nYField ? 1 : 0;
    return -1;
}

BOOL CCutStarField::OnUpdateCommand(CCmdUI* pCmdUI) {
    const int check = GetCommandCheck(pCmdUI->m_nID);
    if (check < 0) return FALSE;
    pCmdUI->SetCheck(check);
    return TRUE;
}

int CCutStarField::GetContextMenuId(int x, int y) {
    if (m_pFigure == nullptr || !m_pFigure->GetPlotArea().PtInRect(CPoint(x, y))) return -1;
    return kContextMenu;
}

int CCutStarField::OnViewNotification(WPARAM code, LPARAM data) {
    const auto* notice = reinterpret_cast<const ViewNoticeRecord*>(data);
    // The null test stands before the tests that read the notice. Anything but a selection with a
    // stock goes to the base class.
    if (code == static_cast<WPARAM>(-1) || notice == nullptr || notice->kind != kSelectStockNotice ||
        notice->stock == nullptr) {
        return CCutBase::OnViewNotification(code, data);
    }
    const int index = FindStar(notice->stock->code);
    // A stock that has no star leaves the selection as it was.
    if (index < 0) return 0;
    SelectStar(index);
    return 1;
}

int CCutStarField::FindSelected() const {
    const auto found = std::ranges::find_if(m_stars, [](const StarRecord& star) { return star.IsSelected(); });
    return found != m_stars.end() ? static_cast<int>(found - m_stars.begin()) : -1;
}

void CCutStarField::MarkSelected(int index) {
    // The flags are cleared before the index is checked, so -1 takes the selection away. The
    // region's stock then stays the last one chosen.
    for (StarRecord& star : m_stars) star.flags &= static_cast<std::uint16_t>(~StarRecord::kSelected);
    if (index < 0 || index >= static_cast<int>(m_stars.size())) return;
    StarRecord& star = m_stars[static_cast<std::size_t>(index)];
    star.flags |= StarRecord::kSelected;
    SetStockInfo(star.stock);
    if (m_pFigure != nullptr && star.stock != nullptr) m_pFigure->SetValueDecimals(GetStockPriceDecimals(star.stock));
}

void CCutStarField::SelectStar(int index) {
    MarkSelected(index);
    // Read after MarkSelected, which has just made the star's stock the region's. With -1 the view
    // and the right panel are left alone and only the redraw follows.
    CStockInfo* stock = GetStockInfo();
    if (index >= 0 && m_pView != nullptr && stock != nullptr) {
        m_pView->SetStock(0, stock);
        m_pView->SyncRightPaneStock(stock);
        AskRightPanel();
    }
    Invalidate();
}
