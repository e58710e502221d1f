#pragma once
// The receiver of the chart hot keys, base of the chart view object: a key
// bound in the key table (HotKeyTables) runs one of sixteen actions, which
// the page views implement; here each does nothing and answers 0.

#include "platform/base/WinTypes.h"

class CView;
struct ViewParamBlock;

class CHotKeyTarget {
public:
    // The answer of OnHotKey for a key without an action.
    static constexpr int kNoHotKeyAction = 0x7FFFFFFF;

    virtual ~CHotKeyTarget() = default;

    // Runs the action bound to the key with the Ctrl, Shift and Alt keys
    // held now; its answer, or kNoHotKeyAction.
    virtual int OnHotKey(UINT keyCode, UINT repeatCount, UINT flags, CView* view);

    // Actions 0-15 by id. A page record comes only from callers other than
    // the keys, which pass none.
    virtual int ShowTradeDetails(CView* view, ViewParamBlock* page);
    virtual int ShowPriceVolumeTable(CView* view, ViewParamBlock* page);
    virtual int ShowShanghaiLead(CView* view);
    virtual int ShowShenzhenLead(CView* view);
    virtual int ToggleDailyIntraday(CView* view);
    virtual int ShowMyBlock(CView* view);
    virtual int PreviousDailyPeriod(CView* view, UINT repeatCount, UINT flags);
    virtual int NextDailyPeriod(CView* view, UINT repeatCount, UINT flags);
    virtual int ShowStockInfo(CView* view);
    virtual int ChooseSpiritEntry(CView* view);
    virtual int TableEndKey(CView* view);
    virtual int TableHomeKey(CView* view);
    virtual int NextIndexPage(CView* view);
    virtual int PreviousIndexPage(CView* view);
    virtual int NextIndicatorPage(CView* view);
    virtual int PreviousIndicatorPage(CView* view);

private:
    int RunHotKeyAction(int actionId, UINT repeatCount, UINT flags, CView* view);
};
