#pragma once
// "资讯配置": which information providers (the sections of "infopath.ini")
// are read, each ticked or not in the application profile's section
// "资讯商配置" (missing: ticked), and which one is current. Both lists
// sort themselves; OK stores the ticks and, when one is chosen, the
// current provider. Without "infopath.ini" both lists stay empty and OK
// stores nothing.

#include "info/CCheckListBox.h"
#include "platform/afx/CComboBox.h"
#include "widgets/CZelBaseDialog.h"

class CKxDlgZiXunSetting : public CZelBaseDialog {
    DECLARE_DYNAMIC(CKxDlgZiXunSetting)
public:
    static constexpr UINT IDD = 10118;
    static constexpr int IDC_PROVIDERS = 10281;
    static constexpr int IDC_CURRENT_PROVIDER = 10282;
    // The profile section of the ticks (and of each quote server's current
    // provider).
    static constexpr char kProviderSection[] = "资讯商配置";

    explicit CKxDlgZiXunSetting(CWnd* pParent);
    ~CKxDlgZiXunSetting() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CCheckListBox m_lstProviders;
    CComboBox m_cbProvider;
};

// Runs the dialog modally; TRUE when it ended with OK.
BOOL ShowInfoProviderSettings(CWnd* pParent);
