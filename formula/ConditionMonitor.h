#pragma once
// The condition monitor: on its own thread, over and over, tests the
// stocks of every monitoring item against the item's conditions and
// sends each stock that meets them to the monitor window as an alarm hit.
// It pauses after every stock (longer for longer lists, but never so long
// that a pass outlasts the first item's interval while its stocks can be
// tested within it) and stretches a pass to that interval, so it never
// competes with the user.
// It has an engine and condition groups of its own and runs its testers
// at the last bar.

#include <cstdint>
#include <memory>

#include "formula/MonitorItem.h"
#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

class CFormulaMap;
class CStockInfo;
class CalcEngine;
class ConditionCalcState;
class ConditionGroupState;
class SelectionTester;

class ConditionMonitor {
public:
    ConditionMonitor(CalcEngine& engine, const MonitorItemList& items);
    ~ConditionMonitor();
    ConditionMonitor(const ConditionMonitor&) = delete;
    ConditionMonitor& operator=(const ConditionMonitor&) = delete;

    // The pause after a stock of a list of stockCount stocks, in ms.
    static DWORD StockPause(std::size_t stockCount);

    // Builds the engine's groups from the items, each item's range noted
    // in the item; false at a null item or an item with neither a
    // condition nor a scheme.
    bool BuildMonitorGroups();
    void FreeMonitorGroups();
    // Passes until a stop request, an invalid group range or an empty
    // list; then the end message.
    void Run();

private:
    // False when the monitor is to end.
    bool Pass();
    // Notes the pass's start, its stocks and its interval.
    void PlanPass();
    // The pause after the stock just watched, of a list of listSize.
    DWORD PauseAfterStock(std::size_t listSize) const;
    // Sleeps ms unless a stop is requested meanwhile.
    void Pause(DWORD ms) const;
    bool WatchItem(MonitorItem& item, int index);
    int CountMatches(const MonitorItem& item, const CStockInfo& stock);
    static void CombineHits(ConditionGroupState& group);
    void TestState(ConditionCalcState& state, const MonitorItem& item, const CStockInfo& stock);
    void SendHit(MonitorItem& item, int index, const CStockInfo& stock);

    CalcEngine& engine_;
    const MonitorItemList& items_;
    std::unique_ptr<SelectionTester> tester_;
    // Stocks watched in the current pass.
    int watched_ = 0;
    // The current pass's plan: its start (ms), its stocks and the first
    // item's interval (ms, 0 for none).
    std::uint64_t passStart_ = 0;
    std::size_t passStocks_ = 0;
    std::uint64_t passMs_ = 0;
};

// Main thread: hands the items and the window to report to to the
// monitor's engine with compiled copies of the items' formulas.
void PrepareConditionMonitor(MonitorItemList* items, HWND window, const CFormulaMap* library);
// The monitor thread's routine; parameter is the monitor state.
DWORD CalcThreadProc(LPVOID parameter);
