/*
 * Turns a key press into an action: the held modifiers and the key code form a record, its table
 * key is looked up in the shared hot-key tables, and the action id found there selects a virtual
 * method. A page view takes part by overriding the action methods; those left alone answer 0,
 * which differs from the answer for an unbound key.
 */
#include "chart/core/CHotKeyTarget.h"

#include "chart/core/HotKeyRecord.h"
#include "chart/core/HotKeyTables.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"

namespace {

// GetKeyState answers a signed value whose high bit means "down", hence the test for a negative
// number; the low bit, the toggle state, is ignored. VK_MENU is the Alt key.
WORD HeldHotKeyModifiers() {
    WORD bits = 0;
    if (GetKeyState(VK_SHIFT) < 0) bits |= HotKeyRecord::kShift;
    if (GetKeyState(VK_MENU) < 0) bits |= HotKeyRecord::kAlt;
    if (GetKeyState(VK_CONTROL) < 0) bits |= HotKeyRecord::kCtrl;
    return bits;
}

}  // namespace

int CHotKeyTarget::OnHotKey(UINT keyCode, UINT repeatCount, UINT flags, CView* view) {
    const HotKeyRecord key{HeldHotKeyModifiers(), static_cast<WORD>(keyCode)};
    int actionId = 0;
    if (!GetHotKeyTables().keys.Lookup(key.TableKey(), actionId)) return kNoHotKeyAction;
    return RunHotKeyAction(actionId, repeatCount, flags, view);
}

// The repeat count and key flags go on to the two daily period actions alone. Trade details and
// the price-volume table get a null page, which marks a call from the keys.
int CHotKeyTarget::RunHotKeyAction(int actionId, UINT repeatCount, UINT flags, CView* view) {
    switch (actionId) {
    case 0: return ShowTradeDetails(view, nullptr);
    case 1: return ShowPriceVolumeTable(view, nullptr);
    case 2: return ShowShanghaiLead(view);
    case 3: return ShowShenzhenLead(view);
    case 4: return ToggleDailyIntraday(view);
    case 5: return ShowMyBlock(view);
    case 6: return PreviousDailyPeriod(view, repeatCount, flags);
    case 7: return NextDailyPeriod(view, repeatCount, flags);
    case 8: return ShowStockInfo(view);
    case 9: return ChooseSpiritEntry(view);
    case 10: return TableEndKey(view);
    case 11: return TableHomeKey(view);
    case 12: return NextIndexPage(view);
    case 13: return PreviousIndexPage(view);
    case 14: return NextIndicatorPage(view);
    case 15: return PreviousIndicatorPage(view);
    // An id in the table outside 0-15 answers like a key that is not bound.
    default: return kNoHotKeyAction;
    }
}

int CHotKeyTarget::ShowTradeDetails(CView*, ViewParamBlock*) { return 0; }
int CHotKeyTarget::ShowPriceVolumeTable(CView*, ViewParamBlock*) { return 0; }
int CHotKeyTarget::ShowShanghaiLead(CView*) { return 0; }
int CHotKeyTarget::ShowShenzhenLead(CView*) { return 0; }
int CHotKeyTarget::ToggleDailyIntraday(CView*) { return 0; }
int CHotKeyTarget::ShowMyBlock(CView*) { return 0; }
int CHotKeyTarget::PreviousDailyPeriod(CView*, UINT, UINT) { return 0; }
int CHotKeyTarget::NextDailyPeriod(CView*, UINT, UINT) { return 0; }
int CHotKeyTarget::ShowStockInfo(CView*) { return 0; }
int CHotKeyTarget::ChooseSpiritEntry(CView*) { return 0; }
int CHotKeyTarget::TableEndKey(CView*) { return 0; }
int CHotKeyTarget::TableHomeKey(CView*) { return 0; }
int CHotKeyTarget::NextIndexPage(CView*) { return 0; }
int CHotKeyTarget::PreviousIndexPage(CView*) { return 0; }
int CHotKeyTarget::NextIndicatorPage(CView*) { return 0; }
int CHotKeyTarget::PreviousIndicatorPage(CView*) { return 0; }
