#pragma once
// The address bar of the HTML manager view: "地址：", the button "转到"
// and a drop-down combo box of addresses. The button, or Enter in the
// combo box, hands a non-empty address to the manager.

#include "platform/afx/CComboBoxEx.h"
#include "widgets/CDialogBarBase.h"

class CCmdUI;
class CKxHtmlManView;

class CHtmlAddressBar : public CDialogBarBase {
    DECLARE_DYNAMIC(CHtmlAddressBar)
public:
    static constexpr UINT IDD = 30878;
    static constexpr int IDC_GO = 10070;
    static constexpr int IDC_ADDRESS = 1001;

    CHtmlAddressBar() = default;

    // The bar along the manager's top.
    BOOL Create(CKxHtmlManView* manager);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CComboBoxEx m_wndAddress;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnGo();
    void OnUpdateGo(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // Hands the combo box's text to the manager; FALSE when it is empty.
    BOOL NavigateToAddress();

    CKxHtmlManView* m_pManager = nullptr;
};
