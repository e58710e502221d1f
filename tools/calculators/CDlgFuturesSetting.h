#pragma once
// "费率设置" (dialog 10188): the futures calculator's contract kinds, their
// margin, fee, T+0 fee and units per lot, and the minimum-profit and
// maximum-stop thresholds. "增加" and "删除" change the list at once; "确定"
// takes the edits into the current kind (one named by the combo's text is
// made when none is current) and closes; a text that is no positive number
// stops it with its message.

#include "platform/afx/CComboBox.h"
#include "widgets/CZelBaseDialog.h"

class FuturesSettings;

class CDlgFuturesSetting : public CZelBaseDialog {
public:
    static constexpr UINT IDD = 10188;

    CDlgFuturesSetting(CWnd* pParent, FuturesSettings& settings, int current);

    int CurrentIndex() const { return m_current; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    void OnKindChange();
    void OnAdd();
    void OnDelete();

    DECLARE_MESSAGE_MAP()

private:
    void FillKinds();
    void ShowCurrent();
    // The edits into the current kind; false at the first invalid text,
    // whose message was shown.
    bool Apply();

    FuturesSettings& m_settings;
    int m_current;
    CComboBox m_kinds;
};
