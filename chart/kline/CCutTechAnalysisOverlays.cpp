// Stocks overlaid on a technical-analysis region: adding and refusing
// them, the index that follows the main stock on the comparison page, an
// overlaid stock chosen as the main stock; and what the blocks do when
// formulas are recompiled, the percent axis range, the after-hours marks
// and the bars built from a formula line.

#include <algorithm>
#include <cmath>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "comm/CStockInfo.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockLookup.h"
#include "formula/FormulaMarkers.h"
#include "foundation/CPublicData.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MessageBoxApi.h"

namespace {

constexpr char kOverlayLimitText[] = "超出最大叠加支数，不能再叠加！";
constexpr char kOverlayLimitCaption[] = "叠加提示";
constexpr char kOverlayPercentQuestion[] = "是否切换到百分比坐标?";
// Too few bars are not worth a request: so many are asked instead.
constexpr int kOverlayFewestAsked = 30;
constexpr int kOverlayAskedForFew = 80;
constexpr UINT kOverlaySendPlain = 1;
// The special indexes of the Shanghai markets and of the others.
constexpr int kOverlayShanghaiIndex = 17;
constexpr int kOverlayOtherIndex = 26;
constexpr WORD kOverlayShanghaiFirst = 0x1100;
constexpr WORD kOverlayShanghaiLast = 0x110F;
// The zoom level of bars built from a formula line.
constexpr int kLineBarsZoomLevel = 2;
// The after-hours information marks asked of the view.
constexpr int kOverlayInfoMineRequest = 30010;
constexpr char kOverlayInfoMineTitle[] = "盘后信息地雷";

// Null when the application has no main window yet; a message box given a null owner simply opens
// without one.
HWND MainWindowHandle() {
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : HWND();
}

}  // namespace

// Both ends of the range count as Shanghai: market 0x110F looks up index 17, while 0x1110 already
// falls to 26. The lookup's result is passed on as it is, so OnStockChosen tests it for null
// before using it.
CStockInfo* CCutTechAnalysis::MarketIndexOf(const CStockInfo& stock) {
    const WORD market = stock.code.marketType;
    const bool shanghai = market >= kOverlayShanghaiFirst && market <= kOverlayShanghaiLast;
    return FindIndexStock(shanghai ? kOverlayShanghaiIndex : kOverlayOtherIndex);
}

// Gives the lowest free number from 1 up, so a gap is filled first: with 1 and 3 in use the answer
// is 2. The number decides the overlay's line colour in AddOverlayStock and becomes the figure's
// data kind in CreateFigure.
WORD CCutTechAnalysis::NextOverlayKind() const {
    WORD kind = 1;
    while (IsOverlayKindUsed(kind)) ++kind;
    return kind;
}

// Acts only on a region that the view already lists, so calling it can't put an unattached region
// on the view. Removal comes first, then the region is attached again.
void CCutTechAnalysis::ReattachToView() {
    if (m_pView == nullptr || std::ranges::count(*m_pView->GetObjectList(), this) == 0) return;
    m_pView->RemoveObject(this);
    AttachToView(m_pView, TRUE);
}

// Returns 0 when the overlay was added and -1 when it was refused. With ownPane the target is the
// fixed id of a figure that keeps its own pane, and out receives that figure; without it the
// target names the pane the figure is finally moved to, and out is left untouched.
int CCutTechAnalysis::AddOverlayStock(const CStockInfo* stock, DWORD target, LPCTSTR name, BOOL ownPane,
                                      CDrawTechKLine** out) {
    if (name == nullptr || stock == nullptr || m_arrBlocks.empty() || m_pMainBlock == nullptr) return -1;
    // True when the stock is the one OnStockChosen set aside before deleting its figure. Such a
    // stock is exempt from the block limit and from the percent question.
    const bool promoted = m_pPendingOverlay != nullptr && m_pPendingOverlay->code == stock->code;
    if (!ownPane) {
        // An overlay sharing a pane needs main bars to be aligned with, and a stock that already
        // has a block is refused without any message. Neither check applies to a stock in its own
        // pane.
        if (m_pMainBlock->working.empty() || HasBlock(stock->code)) return -1;
        // While a stock is set aside, one place is kept for it: if kMostBlocks were 6, another
        // stock would already be refused at 5 blocks. The main block counts towards the limit.
        const std::size_t limit = m_pPendingOverlay != nullptr ? kMostBlocks - 1 : kMostBlocks;
        if (!promoted && m_arrBlocks.size() >= limit) {
            ::MessageBox(MainWindowHandle(), kOverlayLimitText, kOverlayLimitCaption, MB_OK | MB_ICONWARNING);
            return -1;
        }
    }
    // Has to be read before AddBlock, while a count of 1 still means that the main block stands
    // alone.
    const bool firstOverlay = m_arrBlocks.size() == 1;
    KLineDataBlock* block = AddBlock(stock->code, NextOverlayKind());
    // Locally held bars come first so that the figure has something to draw at once; AlignToMain
    // then works on those bars. The request for more goes out at the very end.
    LoadOverlayFromLocal(*block, m_periodRequest);
    AlignToMain(*block);
    if (firstOverlay) OnCommand(CTechAnalysisKLine::kKLineChart);
    // The figure gets a new pane even when it is going to share one; MoveFigureToGroup takes it to
    // the target further down. Only a lasting pane gets a splitter.
    CDrawTechKLine* figure = CreateFigure(name, block, ownPane ? target : 0, ownPane, TRUE, TRUE, nullptr);
    if (figure == nullptr) return -1;
    if (ownPane && out != nullptr) *out = figure;
    figure->AddStyle(CKxBase::kStyleOverlay);
    if (CTechAnalysisObj* series = figure->GetSeries()) {
        if (const ColorItem* colour = GetPublicData()->GetIndicatorLineColor(block->kind)) {
            series->m_ref.style = *colour;
        }
    }
    SetFigureOfBlock(*block, figure);
    // Titled by the overlaid stock, not "KLINE".
    figure->SetFormulaName("");
    ReattachToView();
    NotifyFigures(*block, 0, m_pView, FALSE);
    // A visible cross cursor keeps its bar. Otherwise the cursor goes to the last main bar, for
    // example index 199 of 200.
    if (!IsCrossCursorShown()) {
        m_nCursorBar = m_pMainBlock->GetBarCount() - 1;
        figure->SetCursorBar(m_nCursorBar, m_pView, nullptr);
    }
    if (!ownPane) {
        const std::vector<CDrawTechKLine*> mainPane = MainPaneFigures();
        // The new figure is not yet in the main pane, so this looks only at the figures that were
        // there before. That is also why its own painter flag is removed separately after a yes.
        // Answering no still adds the overlay.
        const bool ownScale = std::ranges::any_of(
            mainPane, [](CDrawTechKLine* each) { return each->GetChartPainter()->HasFlags(CChartPainter::kValueLabels); });
        if (ownScale && !promoted &&
            ::MessageBox(MainWindowHandle(), kOverlayPercentQuestion, kOverlayLimitCaption, MB_YESNO) == IDYES) {
            if (CFigureGroup* pane = FindGroupOf(nullptr)) pane->ChangeMemberPainterFlags(-1, CChartPainter::kValueLabels);
            figure->GetChartPainter()->RemoveFlags(CChartPainter::kValueLabels);
        }
        MoveFigureToGroup(figure->GetId(), target, FALSE);
    }
    RepaintRegion(m_pView);
    SendOverlayRequest(*block, *stock);
    return 0;
}

// BuildBarRequest takes no bar count, so the count is put into m_periodRequest for the length of
// the call and the old contents are restored straight after, before the test for an empty packet
// can return.
void CCutTechAnalysis::SendOverlayRequest(KLineDataBlock& block, const CStockInfo& stock) {
    RequestList list;
    list.requestIndex = NextRequestIndex(1);
    const PeriodRequestBlock kept = m_periodRequest;
    // Asks for the bars already held as well as the usual number: 100 asked and 250 held make 350.
    // A negative held counts as 0, the sum is formed in long long so it can't overflow, and the
    // cap of 32000 keeps it within a WORD. A sum of 15 is raised to 80 by the next step.
    m_periodRequest.asked = static_cast<WORD>(
        std::min<long long>(static_cast<long long>(m_periodRequest.asked) + std::max(m_periodRequest.held, 0), 32000));
    if (m_periodRequest.asked < kOverlayFewestAsked) m_periodRequest.asked = kOverlayAskedForFew;
    m_periodRequest.held = 0;
    std::string packet = BuildBarRequest(stock.code, static_cast<BYTE>(list.requestIndex), FALSE);
    m_periodRequest = kept;
    if (packet.empty()) return;
    block.requestExtended = 1;
    list.packets.push_back(std::move(packet));
    // The list takes the address of the caller's stock, which must therefore stay alive until
    // SendRequestPackets returns.
    list.codes.push_back(&stock);
    list.flags = kOverlaySendPlain;
    SendRequestPackets(list);
}

// With m_bIndexFollows set, only the code of the second block is switched to the index matching
// the new stock, and nothing else happens. Otherwise the choice matters only if the stock is
// already overlaid and has a figure: that figure is deleted so the stock can take the main place.
void CCutTechAnalysis::OnStockChosen(const CStockInfo* stock) {
    if (stock == nullptr) return;
    if (m_bIndexFollows) {
        if (m_arrBlocks.size() < 2) return;
        if (const CStockInfo* index = MarketIndexOf(*stock)) m_arrBlocks[1]->stock = index->code;
        return;
    }
    for (std::size_t i = 1; i < m_arrBlocks.size(); ++i) {
        const KLineDataBlock& overlay = *m_arrBlocks[i];
        const CDrawTechKLine* figure = overlay.stock == stock->code ? FigureOfBlock(overlay) : nullptr;
        if (figure == nullptr) continue;
        // Copied before the deletion, so that the stock is already on record while DeleteFigure
        // runs and doesn't depend on the caller's object.
        m_pPendingOverlay = std::make_unique<CStockInfo>();
        m_pPendingOverlay->Copy(stock);
        DeleteFigure(figure->GetId(), kDeleteMainFigure);
        // Leaving at once keeps the loop from going on over m_arrBlocks after a deletion.
        return;
    }
}

// Reacts to the compile message and to the one numbered just below it. The base class is called
// for every message, even when there is no main block.
void CCutTechAnalysis::OnCompileUpdate(CKxView* view, WPARAM wParam, LPARAM lParam) {
    const UINT message = static_cast<UINT>(wParam);
    if (m_pMainBlock != nullptr && (message == g_msgCompileUpdateData || message == g_msgCompileUpdateData - 1)) {
        m_bBarNotesRead = false;
        // The main block must be fed before the overlays, because each of them is aligned to its
        // bars in the loop below.
        FeedMainBlock(*m_pMainBlock, TRUE);
        NotifyFigures(*m_pMainBlock, kPacketCodeList, view, FALSE);
        for (const auto& block : m_arrBlocks) {
            if (block.get() == m_pMainBlock) continue;
            PrepareOverlayBars(*block);
            AlignToMain(*block);
            NotifyFigures(*block, kPacketCodeList, view, FALSE);
        }
    }
    CCutBase::OnCompileUpdate(view, wParam, lParam);
}

int CCutTechAnalysis::LoadInfoMines(CPoint point) {
    (void)point;
    // A title set earlier is kept; the default only fills an empty one. Without a view the result
    // is 0.
    if (m_infoMessage.title.IsEmpty()) m_infoMessage.title = kOverlayInfoMineTitle;
    return m_pView != nullptr ? m_pView->OnObjectRequest(kOverlayInfoMineRequest, &m_infoMessage) : 0;
}

// A percent axis is in use when the main figure lacks kValueLabels; only then are the figures
// measured. Otherwise, or if no figure yields a range, the axis stays at -50 to 50. The result is
// 0 only for an empty main pane.
int CCutTechAnalysis::RecalcPercentRange() {
    m_dMaxPercent = 50.0;
    m_dMinPercent = -50.0;
    const std::vector<CDrawTechKLine*> mainPane = MainPaneFigures();
    CDrawTechKLine* main = GetFigure(kMainFigureId);
    if (main != nullptr && !main->GetChartPainter()->HasFlags(CChartPainter::kValueLabels)) {
        bool found = false;
        for (CDrawTechKLine* figure : mainPane) {
            double maximum = 0.0;
            double minimum = 0.0;
            if (figure->GetSeries() == nullptr || figure->GetPercentRange(&maximum, &minimum) == 0) continue;
            // The first measured figure replaces the default instead of widening it. Ranges of 12
            // to -3 and 5 to -8 give 12 to -8; if the default took part, the result could never be
            // narrower than 50 to -50.
            m_dMaxPercent = found ? std::max(m_dMaxPercent, maximum) : maximum;
            m_dMinPercent = found ? std::min(m_dMinPercent, minimum) : minimum;
            found = true;
        }
    }
    return mainPane.empty() ? 0 : 1;
}

// Replaces the main block's working bars with one bar per value of a formula's first line. If
// several figures qualify, each is calculated on the bars left by the one before, and the last
// one's bars remain.
void CCutTechAnalysis::BuildBarsFromLine() {
    if (m_pMainBlock == nullptr) return;
    m_nZoomLevel = kLineBarsZoomLevel;
    FeedDataSource(*m_pMainBlock);
    for (CDrawTechKLine* figure : KLineFigures(m_pMainBlock)) {
        CTechAnalysisObj* series = figure->GetSeries();
        if (series == nullptr || series->IsKLine()) continue;
        // The series is sized to the current bar count before Calculate runs over the same number
        // of bars.
        series->SetDataCount(m_pMainBlock->GetBarCount());
        series->Calculate(m_pMainBlock->working.data(), 0, m_pMainBlock->GetBarCount(), nullptr, figure);
        const FormulaLineResult* line = series->GetLine(0);
        if (line == nullptr || line->values.IsNull()) continue;
        KLineArray bars(static_cast<std::size_t>(line->values.Count()), KLineRecord{});
        for (int i = 0; i < line->values.Count(); ++i) {
            // The line's value goes into the time field, while close holds only the series marker.
            // The other fields keep their initial values.
            bars[static_cast<std::size_t>(i)].time = TruncateFormulaValue(line->values[i]);
            bars[static_cast<std::size_t>(i)].close = TruncateFormulaValue(kFormulaSeriesMarker);
        }
        m_pMainBlock->working = std::move(bars);
    }
    NotifyFigures(*m_pMainBlock, 0, m_pView, FALSE);
    if (m_pMainFigure != nullptr) m_pMainFigure->SetSharedArea(TRUE);
    RepaintRegion(m_pView);
    ApplyZoomLevel(0, m_pView, TRUE);
}
