#pragma once
// "预警列表" (dialog 10064): the program's one alarm list. It owns the
// alarm data (loaded from and saved to the alarm file), runs the alarm
// tests over every quote answer the page frames hand it while alarms run,
// lists the messages and sounds "AlarmSound.wav". The page frames talk to
// it with "Compile Data" (3 start, 4 stop, 5 the state, 6 set the state, 7
// the codes to push). "关闭" only hides it; it lives until the program
// ends (owned by the main window), and its data is also saved when the
// process is ended.

#include <vector>

#include "platform/afx/CListCtrl.h"
#include "platform/gdi/CImageList.h"
#include "tools/alarms/CHqAlarmData.h"
#include "widgets/CZelBaseDialog.h"

class PacketReader;
struct NMHDR;

class CDlgHQAlarmList : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10064;

    ~CDlgHQAlarmList() override;

    // The program's list, made modeless when there is none (owned by the
    // main window, else by the owner given); its window.
    static HWND Make(CWnd* owner);
    // The list's window; none while there is none.
    static HWND Window();
    // The list of the window, or null.
    static CDlgHQAlarmList* Instance();
    // "预警设置" over the list's alarm data, modal over the parent.
    static void RunSettings(HWND list, CWnd* parent);

    CHqAlarmData& Data() { return m_data; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // "关闭": hidden, not destroyed.
    void OnCancel() override;

    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam);
    int OnAnswer(const PacketReader& answer);
    void OnClearHits();
    void OnSettings();
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnSize(UINT nType, int cx, int cy);
    void OnRowDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    CDlgHQAlarmList();

    // Lists the messages; with isNew the rows not listed before come
    // selected, the first of them scrolled into view, and the sound plays.
    void Refresh(bool isNew);
    void AddRow(int row, const AlarmHit& hit, bool selected);
    // The reason column as wide as its widest reason, at least its own
    // width: reasons show whole, so that two hits of a minute differ.
    void FitReasonColumn();
    void Layout();
    LRESULT SwitchAlarms(std::int32_t state);

    CHqAlarmData m_data;
    CListCtrl m_list;
    CImageList m_images;
    int m_flushHook = 0;
};
