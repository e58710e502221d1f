#pragma once
// The alarm system window: the program hands it every hit of the
// condition monitor ("Compile Data" code 0 with a MonitorHitRecord); it
// lists the hit (time, code, name, condition, at most kMaxHits, the oldest
// dropped first) and answers with what the user chose here: 2 play the
// alarm sound, 4 show the alarm text, 8 keep watching the item. Code 5
// brings it up. Closing only hides it, so the program may keep its handle.
// Modeless; the library owns the object.

#include "outside/compman/detail/CCompManDialog.h"
#include "platform/afx/CListCtrl.h"

struct MonitorHitRecord;

class CAlarmSystemWnd : public CCompManDialog {
public:
    static constexpr UINT kTemplate = 5207;
    static constexpr int kHitsId = 1001;
    static constexpr int kSoundId = 1002;
    static constexpr int kTextId = 1003;
    static constexpr int kKeepId = 1004;
    static constexpr int kCountId = 1005;
    static constexpr int kClearId = 1006;
    static constexpr LRESULT kSound = 2;
    static constexpr LRESULT kText = 4;
    static constexpr LRESULT kKeepWatching = 8;
    static constexpr int kMaxHits = 500;

    CAlarmSystemWnd() : CCompManDialog(kTemplate) {}

    // Lists the hit; the flags the user chose.
    LRESULT OnHit(const MonitorHitRecord& hit);
    void Bring();

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override { ShowWindow(SW_HIDE); }
    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    void OnClear();

    DECLARE_MESSAGE_MAP()

private:
    void ShowCount();

    CListCtrl hits_;
};
