/*
 * Builds and keeps a K-line region: data blocks hold the bars of the main stock and its overlays,
 * figures draw formulas on a block, and groups gather the figures that share a pane. The set-up
 * paths add the main block first, then the figures, then lay out and switch the period, because
 * each step uses what the one before made. Serialize stores the figures by group and formula name
 * and rebuilds them from the public formulas. Received bars are written to the bar files when the
 * region goes away.
 */
#include "chart/kline/CCutTechAnalysis.h"

#include <algorithm>

#include "chart/core/CKxView.h"
#include "chart/core/ChartSetupRecord.h"
#include "chart/core/RegionKindApi.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/figure/CCutPageBox.h"
#include "comm/CStockInfo.h"
#include "comm/MarketType.h"
#include "comm/StockLookup.h"
#include "disk/files/BarFiles.h"
#include "disk/offline/SharedDataTables.h"
#include "formula/CExpression.h"
#include "formula/CZelMainLink.h"
#include "formula/PublicFormulaObjects.h"
#include "messages/RegisteredMessages.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/core/CArchive.h"

IMPLEMENT_DYNCREATE(CCutTechAnalysis, CCutBase)
REGISTER_REGION_KIND(CCutTechAnalysis, RegionKind::kTechAnalysis);

namespace {

constexpr char kTechDisplayName[] = "[技术分析]";
constexpr char kTechDayCaption[] = "日线";
// The net-value figure every K-line page holds, shown for funds only.
constexpr char kTechNetValueName[] = "净值";
// Markets from this class up show KDJ in place of VOL.
constexpr WORD kTechNoVolumeClass = 0x9000;

// Set-up code falls back to the day period when this answers false, so 0 or a code above
// kPeriodMulti becomes kPeriodDay.
bool IsValidPeriod(int period) { return period >= 1 && period <= CCutTechAnalysis::kPeriodMulti; }

}  // namespace

// Leaves the region without blocks or figures; LoadFigures adds a main block itself when it finds
// none.
CCutTechAnalysis::CCutTechAnalysis()
    : m_nRequestKey(plat::ObjectIdTable::Instance().Add(this)), m_pIndicatorSave(std::make_unique<AllindicatorSave>()) {
    Reset();
}

CCutTechAnalysis::CCutTechAnalysis(const RECT& rect, CKxView* view, CStockInfo* stock, int figureCount, int period,
                                   BYTE pageByte, BYTE mode, const std::vector<IndicatorGroupEntry>* indicators)
    : CCutBase(rect, view), m_nRequestKey(plat::ObjectIdTable::Instance().Add(this)) {
    // Reset comes before SetUpRegion, which overwrites some of the defaults, such as the mode.
    Reset();
    PageRegionArgs args;
    args.rect = rect;
    args.view = view;
    args.stock = stock;
    args.parameter = pageByte;
    args.period = period;
    args.pageKind = figureCount;
    args.value = mode;
    args.indicators = indicators;
    SetUpRegion(args);
}

CCutTechAnalysis::CCutTechAnalysis(const RECT& rect, CKxView* view, CStockInfo* stock, int period, CStockInfo* index)
    : CCutBase(rect, view), m_nRequestKey(plat::ObjectIdTable::Instance().Add(this)) {
    Reset();
    // These settings must follow Reset, which assigns the whole style word and clears
    // m_bIndexFollows.
    m_dwStyle |= 1;
    m_bIndexFollows = 1;
    m_strPeriodCaption = kTechDayCaption;
    m_nPeriodSubKind = 0;
    m_pIndicatorSave = std::make_unique<AllindicatorSave>();
    m_nPeriod = IsValidPeriod(period) ? period : kPeriodDay;
    AddBlock(stock != nullptr ? stock->code : StockCode(), 0);
    m_pMainFigure = CreateFigure("KLINE", m_pMainBlock, kMainFigureId, TRUE, TRUE, FALSE, nullptr);
    if (m_pMainFigure != nullptr) m_pMainFigure->AddStyle(kStyleSelected);
    SetFigureOfBlock(*m_pMainBlock, m_pMainFigure);
    m_pBottomFigure = m_pMainFigure;
    // A given index wins; otherwise the stock's market index is used. Without either, the region
    // shows the main figure alone.
    if (index == nullptr && stock != nullptr) index = MarketIndexOf(*stock);
    CDrawTechKLine* indexFigure = nullptr;
    // An answer of 0 counts as success, and only then does the index figure take over as the
    // bottom one.
    if (index != nullptr && AddOverlayStock(index, kIndexFigureId, "KLINE", TRUE, &indexFigure) == 0) {
        m_pBottomFigure = indexFigure;
    }
    Layout(m_rect, m_pView, FALSE);
    SetPeriod(m_nPeriod, stock, view, FALSE);
}

CCutTechAnalysis::~CCutTechAnalysis() {
    // The key goes first, so it no longer leads to a region that is being torn down.
    plat::ObjectIdTable::Instance().Remove(m_nRequestKey);
    // Must run before FreeBars, since it reads the received bars of the blocks.
    SaveReceivedBars();
    // The data-edit window lets go of the region it edits.
    if (::IsWindow(DataEditWindow())) ::SendMessage(DataEditWindow(), g_msgCompileData, 0, 0);
    ReleaseCostFigures();
    for (const auto& block : m_arrBlocks) FreeBars(*block);
    m_arrBlocks.clear();
    m_arrGroups.clear();
    // The main block was owned by m_arrBlocks, so the pointer is stale once the list is cleared.
    m_pMainBlock = nullptr;
}

// Sets the view state back to its defaults and leaves blocks, figures and the period alone. A -1
// stands for no value, as in the zoom level, which LoadFigures applies only from 0 up.
void CCutTechAnalysis::Reset() {
    m_dMaxPercent = 50.0;
    m_dMinPercent = -50.0;
    m_bHistoryPending = 0;
    m_ptMouse = CPoint(-1, -1);
    m_dwStyle = kResetStyle;
    m_nDragMode = kResetDragMode;
    m_nZoomLevel = -1;
    m_nCursorBar = -1;
    m_pSelectedFigure = m_pCurrentFigure = m_pSeriesTarget = nullptr;
    m_nPriceDecimals = CDrawTechKLine::kDefaultDecimals;
    m_nPriceUnit = kDefaultPriceUnit;
    m_nVolumeUnit = 1;
    m_bRequestsSent = 0;
    m_rcTip.SetRectEmpty();
    m_periodRequest = PeriodRequestBlock();
    SetTitle(kTechDisplayName);
    m_nMode = kModeNormal;
    m_bReverseRate = m_bIndexFollows = 0;
    m_bMainOnly = 0;
    m_nCursorTimeKey = -1;
    m_bForceReload = m_bWholeRecalc = 0;
    m_nBarMergeMode = kMergePlain;
    m_nCrossY = -1;
    SetDataBoxKind(CCutPageBox::kBarKind);
    SetHasHintBoxes(TRUE);
}

BOOL CCutTechAnalysis::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CCutTechAnalysis)); }

// Takes one of two ways: a non-empty indicator list goes through SetupFromPage and ends there,
// anything else builds the default panes. Without a stock in the arguments the region's present
// one is used.
void CCutTechAnalysis::SetUpRegion(const PageRegionArgs& args) {
    m_rect = args.rect;
    if (args.view != nullptr) m_pView = args.view;
    m_strPeriodCaption = kTechDayCaption;
    m_pIndicatorSave = std::make_unique<AllindicatorSave>();
    // The period switch takes the stock in and switches to it.
    CStockInfo stock;
    const CStockInfo* given = args.stock != nullptr ? args.stock : GetStockInfo();
    // The copy is made before m_pStockInfo is released, so shown stays valid even if given pointed
    // at that record.
    if (given != nullptr) stock.Copy(given);
    m_pStockInfo.reset();
    CStockInfo* shown = given != nullptr ? &stock : nullptr;
    if (args.indicators != nullptr && !args.indicators->empty()) {
        ChartSetupRecord setup;
        setup.period.flag = args.parameter;
        setup.period.period = args.period;
        setup.period.SetCaption(kTechDayCaption);
        SetupFromPage(m_pView, shown, setup.period, args.indicators);
        m_indicatorPanes.ApplyMainChartType(CString());
        return;
    }
    m_nMode = static_cast<BYTE>(args.value);
    m_bReverseRate = 0;
    m_nPageByte = args.parameter;
    m_nPeriod = IsValidPeriod(args.period) ? args.period : kPeriodDay;
    // A count outside 1 to kDefaultFigureCount means the default count, not the nearest limit.
    const int figureCount =
        args.pageKind >= 1 && args.pageKind <= kDefaultFigureCount ? args.pageKind : kDefaultFigureCount;
    // BuildDefaultFigures reads the market from m_pMainBlock, which this call sets when the block
    // is the first one. Without a stock the code is an empty one.
    AddBlock(stock.code, 0);
    BuildDefaultFigures(figureCount);
    Layout(m_rect, m_pView, FALSE);
    // Comes last, with shown pointing at the local copy or null when no stock is known.
    SetPeriod(m_nPeriod, shown, m_pView, FALSE);
}

// The type of the main block's stock decides, so this has to run after that stock has changed.
// Does nothing while the figure or the block is missing.
void CCutTechAnalysis::ShowNetValueFigure() {
    CDrawTechKLine* netValue = GetFigure(kNetValueFigureId);
    if (netValue != nullptr && m_pMainBlock != nullptr) {
        netValue->Show(IsFundMarketType(m_pMainBlock->stock.marketType) ? TRUE : FALSE, nullptr);
    }
}

// Makes one pane per entry of the list, then lays MA and the net value into the main pane. A count
// of 3 gives KLINE, VOL and MACD for a market class below 0x9000 that is not futures. The main
// block must exist.
void CCutTechAnalysis::BuildDefaultFigures(int figureCount) {
    KLineDataBlock* main = m_pMainBlock;
    // A formula line region has a single pane and returns below before the extra figures are made.
    if (m_nMode == kModeFormulaLine) figureCount = 1;
    const WORD marketClass = MarketClassOf(main->stock.marketType);
    std::vector<FigureSpec> panes{{"KLINE", kMainFigureId}};
    if (figureCount > 1) {
        panes.push_back(marketClass < kTechNoVolumeClass ? FigureSpec{"VOL", kVolumeFigureId} : FigureSpec{"KDJ", 0});
    }
    if (figureCount > 2) {
        panes.push_back(marketClass == kMarketClassFutures ? FigureSpec{"OPI", 0} : FigureSpec{"MACD", kMacdFigureId});
    }
    CDrawTechKLine* last = nullptr;
    for (std::size_t i = 0; i < panes.size(); ++i) {
        // Each pane but the last gets a splitter, so a single pane has none.
        const BOOL splitter = i + 1 < panes.size() ? TRUE : FALSE;
        last = CreateFigure(panes[i].name, main, panes[i].id, splitter, TRUE, FALSE, nullptr);
        if (i == 0) m_pMainFigure = last;
    }
    if (FigureOfBlock(*main) == nullptr) SetFigureOfBlock(*main, m_pMainFigure);
    if (panes.size() > 2 && last != nullptr) last->AddStyle(kStyleSelected);
    if (m_nMode == kModeFormulaLine) return;
    CFigureGroup* mainGroup = FindGroupOf(nullptr);
    // MA and the net value are created without a pane of their own, hence the join to the main
    // group.
    JoinGroup(CreateFigure("MA", main, 0, FALSE, FALSE, FALSE, nullptr), mainGroup);
    CDrawTechKLine* netValue = CreateFigure(kTechNetValueName, main, kNetValueFigureId, FALSE, FALSE, FALSE, nullptr);
    // Hidden at first, whatever the stock; ShowNetValueFigure decides later.
    if (netValue != nullptr) netValue->Show(FALSE, nullptr);
    JoinGroup(netValue, mainGroup);
    m_pBottomFigure = last;
}

// The first block added becomes the main one. Blocks are allocated singly, so pointers to them
// stay good when the list grows. Duplicates are not checked; FindBlock answers the first match.
KLineDataBlock* CCutTechAnalysis::AddBlock(const StockCode& stock, WORD kind) {
    auto block = std::make_unique<KLineDataBlock>();
    block->stock = stock;
    block->kind = kind;
    block->dataSource = &m_dataSource;
    KLineDataBlock* added = block.get();
    m_arrBlocks.push_back(std::move(block));
    if (m_arrBlocks.size() == 1) m_pMainBlock = added;
    return added;
}

KLineDataBlock* CCutTechAnalysis::FindBlock(const StockCode& stock) const {
    const auto found =
        std::ranges::find_if(m_arrBlocks, [&](const auto& block) { return block && block->stock == stock; });
    return found != m_arrBlocks.end() ? found->get() : nullptr;
}

BOOL CCutTechAnalysis::IsOverlayKindUsed(WORD kind) const {
    // Starts at 1 because slot 0 holds the main block, which is no overlay.
    for (std::size_t i = 1; i < m_arrBlocks.size(); ++i) {
        if (m_arrBlocks[i] && m_arrBlocks[i]->kind == kind) return TRUE;
    }
    return FALSE;
}

CString CCutTechAnalysis::GetBlockStockName(const KLineDataBlock& block) {
    const CStockInfo* stock = FindStockByCode(&block.stock, FALSE);
    return stock != nullptr ? stock->GetName() : CString();
}

void CCutTechAnalysis::FreeBars(KLineDataBlock& block) {
    // Swapping with an empty array gives the memory back at once, where clear() could keep the
    // capacity.
    KLineArray().swap(block.working);
    KLineArray().swap(block.received);
}

// The id -1 asks for the main figure: the main block's own, else the first K-line child, else
// null. With another id, a child that is not a K-line figure also answers null.
CDrawTechKLine* CCutTechAnalysis::GetFigure(DWORD id) const {
    if (id != static_cast<DWORD>(-1)) return dynamic_cast<CDrawTechKLine*>(FindChild(id));
    if (m_pMainBlock != nullptr) {
        if (CDrawTechKLine* main = FigureOfBlock(*m_pMainBlock)) return main;
    }
    for (CKxBase* child : m_arrChildren) {
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(child)) return figure;
    }
    return nullptr;
}

void CCutTechAnalysis::SaveReceivedBars() {
    // Without a request there is no bar file to write to.
    if (m_periodRequest.kind == 0) return;
    // Both the formula main object and the local data reader must be there; otherwise the bars are
    // not saved.
    if (GetZelMain() == nullptr || GetLocalDataReader() == nullptr) return;
    for (const auto& block : m_arrBlocks) {
        if (block->received.empty()) continue;
        // The request is shared by all blocks; just the stock code changes, so overlays are saved
        // under their own stock with the same period data.
        BarRequestSpec spec = m_periodRequest.Spec();
        spec.code = block->stock;
        SaveAfterHoursData(&spec, block->received.data(), static_cast<int>(block->received.size()));
    }
}

// Loading must read the same fields in the same order and widths as storing writes them, base
// class first. The figures come last because their loading uses the zoom level read before.
void CCutTechAnalysis::Serialize(CArchive& ar) {
    CCutBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nPageByte << static_cast<LONG>(m_nPeriod) << m_strPeriodCaption << static_cast<LONG>(m_nZoomLevel);
        StoreFigures(ar);
        return;
    }
    LONG period = 0;
    LONG zoom = 0;
    ar >> m_nPageByte >> period >> m_strPeriodCaption >> zoom;
    m_nPeriod = period;
    m_nZoomLevel = zoom;
    LoadFigures(ar);
}

// Writes the group count, then per group its member count and, per member, a presence flag
// followed by name, kind and id. Groups KLINE,MA and VOL also give the text "KLINE,MA;VOL;" for
// the profile.
void CCutTechAnalysis::StoreFigures(CArchive& ar) {
    CString list;
    ar << static_cast<LONG>(m_arrGroups.size());
    for (const auto& group : m_arrGroups) {
        const std::vector<DWORD>& ids = group->GetMemberIds();
        ar << static_cast<LONG>(ids.size());
        for (std::size_t m = 0; m < ids.size(); ++m) {
            const auto* figure = dynamic_cast<const CDrawTechKLine*>(FindChild(ids[m]));
            const CTechAnalysisObj* series = figure != nullptr ? figure->GetSeries() : nullptr;
            ar << static_cast<LONG>(series != nullptr ? 1 : 0);
            // A member without a series leaves only its 0 flag, which keeps the member count true
            // for the reader.
            if (series == nullptr) continue;
            ar << series->m_ref.formulaName << static_cast<LONG>(series->GetKind()) << figure->GetId();
            list += series->m_ref.formulaName;
            list += m + 1 < ids.size() ? "," : ";";
        }
    }
    CKxView* view = m_pView;
    // In the view's test mode the archive is written but the user's saved indicator list stays as
    // it was.
    if (view != nullptr && view->TestModeFlags()) return;
    SaveIndicatorList(list);
}

void CCutTechAnalysis::SaveIndicatorList(const CString& list) {
    // An empty list would wipe the stored one, so it is not written.
    if (list.IsEmpty()) return;
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kInitialIndicatorsEntry, kInitialIndicatorsEntry, list);
}

// Replaces all figures by those in the archive, following the layout of StoreFigures. For each
// group the first figure that can be created opens the pane and the later ones join it.
void CCutTechAnalysis::LoadFigures(CArchive& ar) {
    DeleteAllFigures();
    // The figures need a block to draw on, so one is made from the region's stock, or with an
    // empty code.
    if (m_pMainBlock == nullptr) {
        const CStockInfo* stock = GetStockInfo();
        AddBlock(stock ? stock->code : StockCode(), 0);
    }
    const bool fund = IsFundMarketType(m_pMainBlock->stock.marketType);
    CDrawTechKLine* created = nullptr;
    LONG groupCount = 0;
    ar >> groupCount;
    for (LONG g = 0; g < groupCount; ++g) {
        const bool lastPane = g + 1 == groupCount;
        LONG memberCount = 0;
        ar >> memberCount;
        CFigureGroup* pane = nullptr;
        for (LONG m = 0; m < memberCount; ++m) {
            LONG present = 0;
            ar >> present;
            if (present == 0) continue;
            CString name;
            LONG kind = 0;
            DWORD id = 0;
            // All three values are read before anything can be skipped, so a figure that fails to
            // build does not shift the rest of the archive.
            ar >> name >> kind >> id;
            CExpression* formula = GetPublicFormulaObjects().FindFormula(name, kind);
            const BOOL opensPane = pane == nullptr ? TRUE : FALSE;
            CDrawTechKLine* figure =
                CreateFigure(name, m_pMainBlock, id, opensPane && !lastPane, opensPane, FALSE, formula);
            // The pane stays null when its first figure fails, so the next member opens it
            // instead.
            if (figure == nullptr) continue;
            created = figure;
            if (opensPane) {
                // The figure just created has opened a new group, which stands at the end of the
                // list.
                pane = m_arrGroups.back().get();
            } else {
                JoinGroup(figure, pane);
            }
            if (figure->GetId() == kMainFigureId) {
                m_pMainFigure = figure;
                SetFigureOfBlock(*m_pMainBlock, figure);
            }
            if (lastPane && opensPane) {
                m_pBottomFigure = figure;
                figure->AddStyle(kStyleSelected);
            }
            // Visibility is not in the archive; it is worked out again from the main block's
            // market.
            if (name == kTechNetValueName) figure->Show(fund ? TRUE : FALSE, nullptr);
        }
    }
    // When the pointers are still null after the loop, the last figure created stands in; with no
    // figure they remain null.
    if (m_pMainFigure == nullptr) m_pMainFigure = created;
    if (m_pBottomFigure == nullptr) m_pBottomFigure = created;
    TitleByStock();
    TakeLinkState();
    if (CKxView* view = m_pView) AttachToView(view, TRUE);
    Layout(m_rect, m_pView, FALSE);
    // Comes after the layout; a stored level of -1 means there is none to apply.
    if (m_nZoomLevel >= 0) ApplyZoomLevel(0, m_pView, TRUE);
}

// Offers the command to the children in order and stops at the first answer other than 0, so later
// figures do not see a command that was taken.
int CCutTechAnalysis::OnLineCommand(CKxView* view, int code, BOOL flag) {
    for (CKxBase* child : m_arrChildren) {
        auto* figure = dynamic_cast<CDrawTechKLine*>(child);
        const int answer = figure != nullptr ? figure->OnLineCommand(view, code, flag) : 0;
        if (answer != 0) return answer;
    }
    return 0;
}

void CCutTechAnalysis::TitleByStock() {
    for (CDrawTechKLine* figure : KLineFigures()) figure->SetFormulaName("");
}

void CCutTechAnalysis::ReloadUserLines() {
    CDrawTechKLine* figure = GetFigure(kMainFigureId);
    const CStockInfo* stock = GetStockInfo();
    // Checked before deleting, so the present lines survive when there is no stock to load from.
    if (figure == nullptr || stock == nullptr) return;
    figure->DeleteUserLines();
    figure->LoadUserLines(stock, FALSE);
}

// Shown means sharing the main pane: the figure's rectangle must overlap the main figure's. An
// indicator in a pane below does not count, nor does one with an empty rectangle. Names are
// compared without regard to case.
bool CCutTechAnalysis::IsIndicatorShown(const CString& formulaName) const {
    if (m_pMainFigure == nullptr) return false;
    CRect pane;
    const CRect main = m_pMainFigure->GetRect();
    for (CDrawTechKLine* figure : KLineFigures()) {
        const CTechAnalysisObj* series = figure->GetSeries();
        const CExpression* formula = series != nullptr ? series->GetExpression() : nullptr;
        if (formula == nullptr || formula->GetName().CompareNoCase(formulaName) != 0) continue;
        const CRect shown = figure->GetRect();
        if (pane.IntersectRect(&main, &shown)) return true;
    }
    return false;
}
