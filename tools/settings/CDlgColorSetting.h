#pragma once
// The scheme pages of the system settings: "色彩设置" (template 130) lists
// the colours and flag options, "字体设置" (template 30853) the fonts, in a
// property list under a drop-down of the saved schemes. Edits in the list
// are live; choosing a scheme first saves the list under the scheme shown
// before, then applies the chosen one. OK saves the list under the scheme
// shown, Cancel applies that scheme again, undoing what was not saved.
// Either way the scheme becomes the page style's colour or font template.

#include "platform/afx/CComboBox.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "widgets/CKxPropertyPageBase.h"
#include "widgets/CPropertyListBox.h"

class CDlgColorSetting : public CKxPropertyPageBase {
    DECLARE_DYNAMIC(CDlgColorSetting)
public:
    static constexpr UINT kColourPage = 130;
    static constexpr UINT kFontPage = 30853;
    // The controls.
    static constexpr int kSchemeList = 1219;
    static constexpr int kPropertyList = 1005;
    static constexpr int kSaveButton = 1294;
    static constexpr int kDeleteButton = 1218;
    static constexpr int kSaveAsButton = 10071;
    static constexpr int kRestoreButton = 1221;
    // The colour the property list's palette picked (wParam).
    static constexpr UINT kMsgColourPicked = 2028;
    static constexpr UINT kMsgColourPicked2 = 2029;

    CDlgColorSetting(UINT nIDTemplate, CWnd* pOwner);

    BOOL OnInitDialog() override;

    // 9 (colours and flag options) on the colour page, 2 (fonts) on the
    // font page.
    int GetPageKind() const { return m_nPageKind; }
    const CString& GetSchemeName() const { return m_strScheme; }
    CPropertyListBox& GetPropertyList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    void OnSchemeChange();
    void OnSaveScheme();
    void OnSaveSchemeAs();
    void OnDeleteScheme();
    void OnRestoreDefaults();
    LRESULT OnColourPicked(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Applies a named scheme first (telling every window when asked), then
    // lists the current settings of the page's kind.
    void FillList(const CString& scheme, BOOL bBroadcast);
    void BuildRows();
    void AddColourRows();
    void AddFontRows();
    void AddOptionRows();
    // The scheme becomes the page style's colour or font template.
    void RecordTemplate(const CString& scheme);
    // Stores the list under the scheme; tells the user when it could not.
    void SaveScheme(const CString& scheme);
    int FindScheme(const CString& scheme) const;
    static void Broadcast();

    int m_nPageKind;
    CComboBox m_schemes;
    CPropertyListBox m_list;
    CString m_strScheme;
};
