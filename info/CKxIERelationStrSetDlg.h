#pragma once
// "设置": the association strings of the HTML manager view, named URL
// templates in which "%s" stands for the current stock code, kept in the
// application profile's section "浏览器关联打开" (key name, value template).
// "加" stores the pair in the fields (listed from the next opening on),
// "删" removes the chosen one; the caller's pair, when given, fills the
// fields on opening (and is stored then when both are set) and takes back
// what the fields hold on OK.

#include "platform/afx/CComboBox.h"
#include "platform/base/CString.h"
#include "widgets/CZelBaseDialog.h"
#include "widgets/CZelEdit.h"

// An association: its name and its URL template.
struct RelationPair {
    CString strName;
    CString strUrl;
};

class CKxIERelationStrSetDlg : public CZelBaseDialog {
    DECLARE_DYNAMIC(CKxIERelationStrSetDlg)
public:
    static constexpr UINT IDD = 10117;
    static constexpr int IDC_RELATION_NAME = 10278;
    static constexpr int IDC_ADD = 10279;
    static constexpr int IDC_RELATION_URL = 10280;
    static constexpr int IDC_REMOVE = 10145;
    static constexpr char kRelationSection[] = "浏览器关联打开";

    explicit CKxIERelationStrSetDlg(CWnd* pParent);
    ~CKxIERelationStrSetDlg() override;

    // The caller's pair, or null.
    RelationPair* m_pRelation = nullptr;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnAdd();
    void OnRemove();
    void OnNameChosen();

    DECLARE_MESSAGE_MAP()

    CComboBox m_cbRelationName;
    CZelEdit m_edRelationUrl;

private:
    // The caller's pair into the profile when both its texts are set.
    void StoreCallersPair() const;
};
