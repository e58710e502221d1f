/*
 * Runs passes over the monitoring items until told to stop, testing one stock at a time and
 * sending matches to a window. PrepareConditionMonitor has to fill the job context before
 * CalcThreadProc runs, and the item list has to outlive the run, because only its address is kept.
 * Run builds the condition groups in the engine; a pass then takes each enabled item's stocks
 * through TestState, CombineHits and ConditionGroupState::CountMatches to SendHit. An item's
 * enabled value is read again before each stock, so an item can end in the middle of a pass.
 */
#include "formula/ConditionMonitor.h"

#include <algorithm>
#include <exception>

#include "comm/CStockInfo.h"
#include "formula/AnalysisParams.h"
#include "formula/BarDateSearch.h"
#include "formula/CSelectCondition.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/CalcJobRecords.h"
#include "formula/ConditionGroupState.h"
#include "formula/MonitorHitRecord.h"
#include "formula/SelectionTester.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ThreadApi.h"

namespace {

constexpr DWORD kShortestPauseMs = 50;
constexpr DWORD kLongestPauseMs = 500;

// Local time as MMDDhhmm.
std::int32_t HitTime() {
    // March 5, 14:07 gives 3051407: the month has no leading zero, and the largest value,
    // 12312359, fits in 32 bits.
    const std::tm now = plat::Clock::LocalTime();
    return (now.tm_mon + 1) * 1000000 + now.tm_mday * 10000 + now.tm_hour * 100 + now.tm_min;
}

}  // namespace

ConditionMonitor::ConditionMonitor(CalcEngine& engine, const MonitorItemList& items)
    : engine_(engine), items_(items), tester_(std::make_unique<SelectionTester>(engine)) {}

ConditionMonitor::~ConditionMonitor() = default;

DWORD ConditionMonitor::StockPause(std::size_t stockCount) {
    // 10 stocks give 50 ms, 200 give 200 ms and 3000 give 500 ms.
    return static_cast<DWORD>(std::clamp<std::size_t>(stockCount, kShortestPauseMs, kLongestPauseMs));
}

bool ConditionMonitor::BuildMonitorGroups() {
    FreeMonitorGroups();
    for (MonitorItem* item : items_) {
        if (item == nullptr || item->parameters == nullptr) return false;
        const AnalysisParams& parameters = *item->parameters;
        // AppendGroups adds to the engine's one list, so its size before and after bounds this
        // item's share as [firstGroup, endGroup).
        item->firstGroup = static_cast<std::int32_t>(engine_.Groups().size());
        // The day window comes from the low half of the second integer.
        const auto windowA = static_cast<std::int16_t>(parameters.second & 0xFFFF);
        // The 16-bit cast keeps the sign: a low half of 0xFFFF gives -1, not 65535.
        if (!engine_.AppendGroups(parameters, parameters.condition != nullptr, true, windowA)) return false;
        item->endGroup = static_cast<std::int32_t>(engine_.Groups().size());
    }
    return true;
}

void ConditionMonitor::FreeMonitorGroups() { engine_.ResetGroups(); }

void ConditionMonitor::Run() {
    // Its testers look at the last bar, whatever a job's mode.
    engine_.SetHistoryMode(false);
    try {
        if (BuildMonitorGroups()) {
            while (Pass()) {
            }
        }
    } catch (const std::exception&) {
        // The monitor ends as if stopped.
    }
    // A null record marks the end. It goes out after a stop, a failed build or a caught exception
    // alike, so the window is told in each of these cases.
    if (engine_.Target() != HWND()) engine_.Send(kCalcMonitorHit, nullptr);
    FreeMonitorGroups();
}

bool ConditionMonitor::Pass() {
    const std::uint64_t start = plat::Clock::Now() / 1000;
    PlanPass();
    watched_ = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!engine_.Running()) return false;
        MonitorItem* item = items_[i];
        if (item == nullptr || item->enabled.load() == 0) continue;
        if (!WatchItem(*item, static_cast<int>(i))) return false;
    }
    if (items_.empty() || !engine_.Running()) return false;
    MonitorItem* first = items_.front();
    if (first == nullptr) return true;
    first->passes.fetch_add(1);
    const std::uint64_t elapsed = plat::Clock::Now() / 1000 - start;
    // Both times are in whole seconds: with an interval of 60 and a pass of 42, the rest is
    // Pause(18000). Only the first item's interval sets the pace.
    if (first->interval > 0 && elapsed < static_cast<std::uint64_t>(first->interval)) {
        Pause(static_cast<DWORD>((static_cast<std::uint64_t>(first->interval) - elapsed) * 1000));
    } else if (watched_ == 0) {
        // A pass that watched nothing would turn into a busy loop.
        Pause(kShortestPauseMs);
    }
    return true;
}

void ConditionMonitor::PlanPass() {
    passStart_ = plat::Clock::Now();
    passStocks_ = 0;
    for (const MonitorItem* item : items_) {
        if (item != nullptr && item->enabled.load() != 0) passStocks_ += item->stocks.size();
    }
    const MonitorItem* first = items_.empty() ? nullptr : items_.front();
    passMs_ = first != nullptr && first->interval > 0 ? static_cast<std::uint64_t>(first->interval) * 1000 : 0;
}

// The throttle's pause, cut to the time left before the stock's share of
// the pass's interval is over: a long list is still watched once every
// interval, its stocks spread evenly over it, and a monitor behind its
// plan, or only a little ahead of it, does not pause.
DWORD ConditionMonitor::PauseAfterStock(std::size_t listSize) const {
    const DWORD throttle = StockPause(listSize);
    if (passMs_ == 0 || passStocks_ == 0) return throttle;
    // With 60000 ms and 300 stocks in one list, the 30th is due 6000 ms after the start: at 5800
    // ms the pause is 200 ms, at 5960 ms it is 0.
    const std::uint64_t due = passStart_ + passMs_ * static_cast<std::uint64_t>(watched_) / passStocks_;
    const std::uint64_t now = plat::Clock::Now();
    // Never a pause shorter than the throttle's shortest: a wake-up costs
    // more than the few stocks it would wait for.
    return now + kShortestPauseMs > due ? 0 : static_cast<DWORD>(std::min<std::uint64_t>(throttle, due - now));
}

void ConditionMonitor::Pause(DWORD ms) const {
    // In short steps: a stop request must not wait for a whole interval.
    for (DWORD left = ms; left > 0 && engine_.Running();) {
        const DWORD step = std::min(left, kShortestPauseMs);
        Sleep(step);
        // step never exceeds left, so the unsigned count ends exactly at 0: 120 ms is slept as 50,
        // 50 and 20.
        left -= step;
    }
}

bool ConditionMonitor::WatchItem(MonitorItem& item, int index) {
    for (std::size_t j = 0; j < item.stocks.size(); ++j) {
        // An item answered with 0 is not watched any further.
        if (!engine_.Running() || item.enabled.load() == 0) return engine_.Running();
        // A range that does not fit the engine's groups would index past them, so the whole
        // monitor ends, not just this item.
        if (item.endGroup < item.firstGroup || item.endGroup > static_cast<int>(engine_.Groups().size())) return false;
        const CStockInfo* stock = item.stocks[j];
        if (stock != nullptr && CountMatches(item, *stock) != 0) SendHit(item, index, *stock);
        // Null stocks count as well, since PlanPass counted whole lists; the count must also rise
        // before the pause, which derives the due time from it.
        ++watched_;
        Pause(PauseAfterStock(item.stocks.size()));
    }
    return true;
}

int ConditionMonitor::CountMatches(const MonitorItem& item, const CStockInfo& stock) {
    auto& groups = engine_.Groups();
    const auto first = static_cast<std::size_t>(item.firstGroup);
    const auto end = static_cast<std::size_t>(item.endGroup);
    for (std::size_t g = first; g < end; ++g) {
        for (auto& state : groups[g]->states) {
            // Returning 0 keeps a half-tested stock from being reported.
            if (!engine_.Running()) return 0;
            TestState(*state, item, stock);
        }
        CombineHits(*groups[g]);
    }
    // Besides counting, this empties the groups' hits, so the next stock starts with none.
    return ConditionGroupState::CountMatches(groups, first, end, nullptr);
}

// Unlike CombineGroupHits, this asks for no shared date. With several states one hit stands for
// the group: the first one found when any condition may hold, the last state's first hit when all
// must. A single state hands over all its hits.
void ConditionMonitor::CombineHits(ConditionGroupState& group) {
    auto& states = group.states;
    if (states.size() == 1) {
        group.hits = states.front()->hits;
    } else if (group.mode == ConditionGroupState::kAnyCondition) {
        const auto hit = std::find_if(states.begin(), states.end(), [](const auto& s) { return !s->hits.empty(); });
        if (hit != states.end()) group.hits.push_back((*hit)->hits.front());
    } else if (!states.empty() &&
               std::all_of(states.begin(), states.end(), [](const auto& s) { return !s->hits.empty(); })) {
        group.hits.push_back(states.back()->hits.front());
    }
    for (auto& state : states) state->hits.clear();
}

void ConditionMonitor::TestState(ConditionCalcState& state, const MonitorItem& item, const CStockInfo& stock) {
    const CSelectCondition& condition = *state.condition;
    // Cleared first, so a stock without usable bars does not keep the previous stock's result.
    state.result = 0;
    if (condition.formulaKind == CSelectCondition::kLineCondition) {
        tester_->TestFinanceField(state, stock);
        return;
    }
    const KLineArray* bars = state.ReadHistory(stock.code, 0);
    int first = 0;
    int count = 0;
    if (bars == nullptr || !FindBarWindowBefore(item.parameters->first, item.parameters->second, bars->data(),
                                                static_cast<int>(bars->size()), first, count)) {
        return;
    }
    engine_.ShowBars(stock, bars->data() + first, count, state);
    // The range starts at 0 because ShowBars was already given the bars from first on.
    tester_->TestLines(state, 0, count);
}

void ConditionMonitor::SendHit(MonitorItem& item, int index, const CStockInfo& stock) {
    // A hit found as a stop is asked goes nowhere: its window may be closing.
    if (engine_.Target() == HWND() || !engine_.Running()) return;
    MonitorHitRecord hit;
    hit.time = HitTime();
    hit.stock = stock.code;
    if (item.parameters->condition != nullptr) item.parameters->condition->Describe(hit.conditionText, "");
    hit.itemIndex = index;
    hit.item = &item;
    // An answer of 0 switches the item off, which WatchItem notices before the next stock. The
    // record is a local, so the receiver must not keep its address.
    if (engine_.Send(kCalcMonitorHit, &hit) == 0) item.enabled.store(0);
}

void PrepareConditionMonitor(MonitorItemList* items, HWND window, const CFormulaMap* library) {
    CalcJobContext& context = GetCalcJobContext();
    context.monitorItems = items;
    context.monitorWindow = window;
    CalcEngine& engine = context.MonitorEngine();
    // The engine is prepared even for null items: CalcThreadProc then runs on an empty list, and
    // the first pass leads straight to the end message.
    engine.PrepareJob(window, library, AnalysisParams());
    if (items == nullptr) return;
    for (const MonitorItem* item : *items) {
        if (item != nullptr && item->parameters != nullptr) engine.AcquireFormulas(library, *item->parameters);
    }
}

DWORD CalcThreadProc(LPVOID parameter) {
    return RunCalcJob(parameter, [](CalcJobContext& context) {
        // Static, because the monitor holds its list by reference.
        static const MonitorItemList kNoItems;
        ConditionMonitor(context.MonitorEngine(), context.monitorItems != nullptr ? *context.monitorItems : kNoItems)
            .Run();
    });
}
