#pragma once
// "指数条设置" (dialog 10166): which instruments each of the status bar's
// four ticker rows cycles through (up to six, ordered by dragging),
// whether each row shows, and the rotation interval in seconds. The
// instrument added goes to the list that last had the focus: dropped on
// the dialog ("Compile Drag Data"), typed into the keyboard spirit or
// picked with "添加". OK writes the rows and flags into the tickers; the
// opener reads the interval back.

#include <array>

#include "platform/afx/CDragListBox.h"
#include "shell/IndexBarSettingsApi.h"
#include "widgets/CZelBaseDialog.h"

class CStockInfo;
class StatusIndexData;
struct DragDataRecord;
struct StockCode;

class CDlgIndexUserDef : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10166;
    static constexpr int kRowCount = 4;
    static constexpr int kRowEntries = 6;

    CDlgIndexUserDef(CWnd* pParent, StatusIndexData* pData);

    // The runner the program installs for the status bar and the page frames.
    static INT_PTR RunSettings(CWnd* pParent, IndexBarSettingsRequest& request);

    // Adds the instrument of the code to the current list: refused with a
    // message for block and former-name codes, only selected when the
    // list holds it, replacing the selected (else the last) entry of a
    // full list.
    void AddInstrument(const StockCode& code);

    // The interval in seconds; null leaves edit 10036 alone.
    int* m_pSeconds = nullptr;
    // What the "显示" boxes of rows 1 to 4 start with.
    std::array<BOOL, kRowCount> m_bShow{};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // A letter or digit typed in the current list opens the keyboard spirit.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    LRESULT OnCompileDragData(WPARAM wParam, LPARAM lParam);
    void OnAdd();
    void OnDelete();
    void OnListFocus(UINT nID);
    void OnIntervalFocus();
    void OnSetFocus(CWnd* pOldWnd);

    DECLARE_MESSAGE_MAP()

private:
    CDragListBox& List(int row) { return m_lists[static_cast<std::size_t>(row)]; }
    void FillRow(int row);
    void WriteRow(int row);
    // The entry of the current list holding the record, or -1.
    int FindEntry(const CStockInfo* record) const;

    StatusIndexData* m_pData;
    std::array<CDragListBox, kRowCount> m_lists;
    // The list that last got the focus; null after the interval edit or
    // the dialog itself got it.
    CDragListBox* m_pCurrent = nullptr;
};
