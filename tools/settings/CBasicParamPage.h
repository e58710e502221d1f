#pragma once
// The parameter pages of the system settings, "基本参数设置" (template 294)
// and "高级参数设置" (template 10102): each value option of the display
// settings whose key is the id of a control on the page is edited there.
// The key's range says which control and how its text maps to the value:
// 26165-26185 an edit box (the text), 26186-26206 a drop-down (the
// selected entry's text), 26207-26227 a check box ("0" or "1"),
// 26228-26238 a hot-key control (modifier flags * 65536 + virtual key).
// OK saves the values into the options and the current colour scheme.
// Run alone as a modal dialog, the page puts the focus on one option.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "widgets/CKxPropertyPageBase.h"

class OptionItem;

class CBasicParamPage : public CKxPropertyPageBase {
    DECLARE_DYNAMIC(CBasicParamPage)
public:
    static constexpr UINT kBasicPage = 294;
    static constexpr UINT kAdvancedPage = 10102;
    // Posted by the colour page after it restored the defaults.
    static constexpr UINT kReloadCommand = 1221;

    explicit CBasicParamPage(CWnd* pOwner);
    CBasicParamPage(UINT nIDTemplate, CWnd* pOwner);

    // Runs the basic page alone as a modal dialog with OK and Cancel, the
    // focus on the option's control; IDOK when the values were saved.
    static INT_PTR EditOption(OptionItem& option, CWnd* pParent);

    BOOL OnInitDialog() override;

    // Every option with a control on the page shows its value.
    void LoadOptionControls();
    // The four number edits back to their defaults when out of range.
    void ValidateNumbers();
    // The controls' values into the options and the current colour scheme.
    void SaveOptionControls();

    // Its control takes the focus once the values are loaded.
    OptionItem* m_pFocusOption = nullptr;

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnReload();

    DECLARE_MESSAGE_MAP()

private:
    void ShowValue(int key, CWnd& control, const CString& value);
    // The control's value as the option stores it; the number of an edit
    // that other settings files keep as well is written there too.
    CString SaveValue(int key, CWnd& control) const;
    // The control of the option's key on the page; null for a flag option
    // or when the page has no such control.
    CWnd* OptionControl(const OptionItem& option) const;
};
