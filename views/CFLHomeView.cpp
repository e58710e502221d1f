/*
 * Builds a two by two splitter of page panes, fills it and steers the page's start through
 * m_nStartState. OnInitialUpdate makes the splitter, opens the tables and then the index charts,
 * and sets the load timer. That timer moves the state from built to loaded; a later answer in
 * OnCommData moves it to started and sets the link timer, whose tick links the upper table to its
 * target. A null m_pSplitter marks a view without panes, and both handlers test it before they
 * reach for one.
 */
#include "views/CFLHomeView.h"

#include <exception>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "foundation/CPublicData.h"
#include "foundation/PageWord.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CKxChildFrame.h"
#include "frame/SplitterPanesApi.h"
#include "platform/afx/CCreateContext.h"
#include "platform/base/CSize.h"
#include "platform/net/CommEvent.h"
#include "shell/PageKindApi.h"
#include "shell/PageTypeApi.h"
#include "shell/ST_SplitterWnd.h"
#include "views/CPageTableWnd.h"
#include "views/CViewBlockPage.h"

IMPLEMENT_DYNCREATE(CFLHomeView, CViewCutPage)
REGISTER_PAGE_KIND(CFLHomeView, .frameType = kPageTypeSplit, .menuBar = 26022, .popupMenu = 26013, .templates = {kPageTypeBlockHot});

BEGIN_MESSAGE_MAP(CFLHomeView, CViewCutPage)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// The home page's panes take the page mode of the history window.
constexpr int kHomePanePageMode = 2;
// The initial sizes of the panes, row by row.
constexpr SIZE kHomePaneSizes[2][2] = {{{300, 300}, {100, 300}}, {{300, 300}, {100, 300}}};

// The packet is tested too, so the panes are handed only answers that carry data.
bool IsCompleteDataAnswer(const CommEvent* answer) {
    return answer != nullptr && answer->eventCode == CommEvent::kAnswerData && answer->state == CommEvent::kComplete &&
           answer->packet != nullptr;
}

ViewParamBlock HomePaneBlock(std::uint32_t kind, std::uint32_t value) {
    ViewParamBlock block;
    block.pageWord = kind;
    block.secondWord = value;
    return block;
}

}  // namespace

CFLHomeView::CFLHomeView() = default;

CFLHomeView::~CFLHomeView() = default;

void CFLHomeView::OnInitialUpdate() {
    CViewCutPage::OnInitialUpdate();
    // Without panes no timer is set, so the state stays at built.
    if (!CreatePanes()) return;
    OpenTablePanes();
    OpenIndexPane(0, static_cast<int>(pageword::kShanghaiIndexTrend));
    OpenIndexPane(1, static_cast<int>(pageword::kShenzhenIndexTrend));
    SetTimer(LoadTimerId(), kTimerDelayMs, nullptr);
}

bool CFLHomeView::CreatePanes() {
    m_pSplitter = std::make_unique<ST_SplitterWnd>(0, 0);
    ColorItem* bar = GetPublicData()->GetColorItem(kBarColourItem);
    // A missing colour item passes null instead of the address of a member of nothing.
    m_pSplitter->SetSplitterStyle(kSplitterStyle, bar ? &bar->colour : nullptr);
    CRuntimeClass* pane = RUNTIME_CLASS(CViewBlockPage);
    CCreateContext context;
    if (!CreateSplitterPanes(*m_pSplitter, this, 2, 2, kSplitterId,
                             {{0, 0, pane, kHomePaneSizes[0][0]},
                              {1, 0, pane, kHomePaneSizes[1][0]},
                              {0, 1, pane, kHomePaneSizes[0][1]},
                              {1, 1, pane, kHomePaneSizes[1][1]}},
                             &context)) {
        // Dropping the half-built splitter leaves the pointer null, which OnCommData and OnTimer
        // read as having no panes.
        m_pSplitter.reset();
        return false;
    }
    m_pSplitter->SetActivePane(0, 0);
    return true;
}

// Needs an existing splitter, as it does not test for one; a pane of another class comes back as
// null.
CViewBlockPage* CFLHomeView::Pane(int row, int col) const {
    return dynamic_cast<CViewBlockPage*>(m_pSplitter->GetPane(row, col));
}

void CFLHomeView::OpenTablePanes() {
    ViewParamBlock upper = HomePaneBlock(pageword::kRankingTable, kUpperTableValue);
    upper.stockCode.marketType = kUpperTableMarket;
    CPageTableWnd* table = OpenTablePane(Pane(0, 0), upper);
    // The lower table takes its stock from the upper grid, so without that grid it is not opened
    // at all.
    if (table == nullptr || table->GetActiveGrid() == nullptr) return;
    // The lower table starts on the upper table's current stock, which
    // the upper table then keeps handing on to it.
    ViewParamBlock lower = HomePaneBlock(pageword::kRankingTable, kLowerTableValue);
    if (const PageInfo* current = table->GetActiveGridStock()) lower.SetText(current->stockCode.GetCode());
    // The link is set only once the lower pane has a table to receive the stock.
    if (OpenTablePane(Pane(1, 0), lower) != nullptr) table->SetLinkedWindow(Pane(1, 0));
}

CPageTableWnd* CFLHomeView::OpenTablePane(CViewBlockPage* pane, const ViewParamBlock& block) {
    // In this view mode the pane hosts its table itself.
    pane->SetPageMode(kHomePanePageMode);
    // Page mode and flags are set before OpenPage, so that they already apply while the page
    // opens.
    pane->SetViewFlags(viewflag::kNested, TRUE);
    pane->OpenPage(block, TRUE, TRUE, 0, 0, FALSE);
    CPageTableWnd* table = pane->GetHostedTable();
    if (table == nullptr) return nullptr;
    table->ShowTabs(FALSE);
    table->SwitchToTab(&block, 0, TRUE);
    return table;
}

// The index number serves twice: as the page word of the chart and as the key that finds the index
// stock.
void CFLHomeView::OpenIndexPane(int row, int index) {
    // Each index pane gets a block of its own: a missing index stock
    // leaves its code empty instead of showing the pane before's stock.
    ViewParamBlock block = HomePaneBlock(static_cast<std::uint32_t>(index), 0);
    if (const CStockInfo* stock = FindIndexStock(index)) block.stockCode = stock->code;
    Pane(row, 1)->OpenPage(block, TRUE, TRUE, 0, 0, FALSE);
}

LRESULT CFLHomeView::OnCommData(WPARAM wParam, LPARAM lParam) {
    const auto* answer = reinterpret_cast<const CommEvent*>(lParam);
    if (!IsCompleteDataAnswer(answer) || !m_pSplitter || !GetParentFrame()) return 0;
    // The panes get the answer whatever the start state is; only the timer below depends on it.
    HandAnswerToPanes(wParam, lParam);
    // The first answer of the loaded page that the frame does not take
    // finishes the start.
    CKxChildFrame* frame = GetParentChildFrame();
    if (m_nStartState == kStateLoaded && frame && !frame->MainLink().IsOfflineAnswer(answer)) {
        // Leaving the loaded state here makes the link timer start once, however many answers
        // follow.
        m_nStartState = kStateStarted;
        SetTimer(LinkTimerId(), kTimerDelayMs, nullptr);
    }
    return -2;
}

void CFLHomeView::HandAnswerToPanes(WPARAM wParam, LPARAM lParam) {
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            auto* pane = dynamic_cast<CViewCutPage*>(m_pSplitter->GetPane(row, col));
            if (pane == nullptr) continue;
            try {
                pane->DeliverAnswer(wParam, reinterpret_cast<const CommEvent*>(lParam));
            } catch (const std::exception&) {
                // A throwing pane ends the round at once: if (0, 1) fails, (1, 0) and (1, 1) do
                // not see this answer. The exception stops here and does not leave the message
                // handler.
                return;
            }
        }
    }
}

void CFLHomeView::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == LoadTimerId()) {
        // Windows timers repeat until killed, so each of the two is killed on its first tick.
        KillTimer(nIDEvent);
        if (CKxChildFrame* frame = GetParentChildFrame()) {
            frame->MainLink().OnAfterLoad();
            // The state changes only after the frame has been told of the load, so answers that
            // arrive earlier cannot start the link timer.
            m_nStartState = kStateLoaded;
        }
    } else if (nIDEvent == LinkTimerId()) {
        KillTimer(nIDEvent);
        if (CPageTableWnd* table = m_pSplitter ? Pane(0, 0)->GetHostedTable() : nullptr) table->LinkToTarget(FALSE);
    } else {
        CViewCutPage::OnTimer(nIDEvent);
    }
}
