#pragma once
// The alarm system window. The user sets up a condition (a formula's
// line against values, on day bars) and the stocks to watch (the
// program's range picker), and "开始监控" hands the program's condition
// monitor one monitoring item ("Compile Data" 25 to the owner, which
// makes this window the alarm engine with code 28 first); "停止监控"
// stops it (26). The program hands the window every hit of the monitor
// ("Compile Data" code 0 with a MonitorHitRecord); it lists the hit
// (time, code, name, condition, at most kMaxHits, the oldest dropped
// first) and answers with what the user chose here: 2 play the alarm
// sound, 4 show the alarm text, 8 keep watching the item. Code 5 brings
// it up. Closing only hides it, so the program may keep its handle and
// the monitor its item; destroying it ends the monitor first. Modeless; the library owns the object.

#include "formula/AnalysisParams.h"
#include "formula/CSelectCondition.h"
#include "formula/MonitorItem.h"
#include "outside/compman/detail/CCompManDialog.h"
#include "outside/compman/detail/ConditionFields.h"
#include "outside/compman/detail/StockRangeChoice.h"
#include "platform/afx/CListCtrl.h"

struct MonitorHitRecord;

class CAlarmSystemWnd : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5207;
    static constexpr int kFormulaId = compman::ConditionFields::kFormulaId;
    static constexpr int kRangeTextId = 1006;
    static constexpr int kRangeId = 1007;
    static constexpr int kIntervalId = 1008;
    static constexpr int kStartId = 1009;
    static constexpr int kStopId = 1010;
    // Not the condition fields' period id: a control of that id would be
    // taken for the period choice.
    static constexpr int kStateId = 1012;
    static constexpr int kHitsId = 1020;
    static constexpr int kSoundId = 1021;
    static constexpr int kTextId = 1022;
    static constexpr int kKeepId = 1023;
    static constexpr int kCountId = 1024;
    static constexpr int kClearId = 1025;
    static constexpr LRESULT kSound = 2;
    static constexpr LRESULT kText = 4;
    static constexpr LRESULT kKeepWatching = 8;
    static constexpr int kMaxHits = 500;

    explicit CAlarmSystemWnd(compman::FormulaStore& store) : CCompManDialog(kTemplate), store_(store) {}
    ~CAlarmSystemWnd() override;

    // Lists the hit; the flags the user chose.
    LRESULT OnHit(const MonitorHitRecord& hit);
    // Shown for the owner, to which it sends its requests.
    void Bring(HWND owner);
    bool Watching() const { return watching_; }
    // Lists the store's formulas again after they changed.
    void ListFormulas() { fields_.ListFormulas(store_); }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void OnDestroy();
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    void OnClear();
    void OnRange();
    void OnStart();
    void OnStop();

    DECLARE_MESSAGE_MAP()

private:
    void ShowCount();
    void ShowRange();
    // The item of the fields and the range; false when it has no stocks.
    bool BuildItem();
    LRESULT SendOwner(WPARAM code, LPARAM lParam);
    // Before the item goes: a monitor still reading it (running or
    // stopping) is stopped and has ended on return.
    void ReleaseItem();

    compman::FormulaStore& store_;
    compman::ConditionFields fields_;
    compman::StockRangeChoice range_;
    CListCtrl hits_;
    HWND owner_{};
    // What the running monitor reads: changed only while it is idle.
    CSelectCondition condition_;
    AnalysisParams parameters_;
    MonitorItem item_;
    MonitorItemList items_{&item_};
    bool watching_ = false;
};
