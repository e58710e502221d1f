/*
 * Shows each value option in the control whose id is the option's key, and writes the control's
 * text back on OK. The key alone picks the control kind, so ShowValue and SaveValue branch on the
 * same function and must stay inverse to each other. Saving corrects the checked numbers, writes
 * option by option, then broadcasts once. The page runs inside a property sheet or, through
 * EditOption, as a modal dialog, which it then has to end itself.
 */
#include "tools/settings/CBasicParamPage.h"

#include <cstdlib>
#include <utility>

#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "foundation/OptionItem.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogResources.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/HotKeyConstants.h"
#include "platform/sys/AppProfile.h"
#include "platform/win/WinStyles.h"
#include "shell/CMainFrame.h"
#include "tools/settings/SchemeTemplApi.h"
#include "widgets/PropertyListHost.h"
#include "widgets/WidgetServices.h"

IMPLEMENT_DYNAMIC(CBasicParamPage, CKxPropertyPageBase)

BEGIN_MESSAGE_MAP(CBasicParamPage, CKxPropertyPageBase)
    ON_COMMAND(CBasicParamPage::kReloadCommand, &CBasicParamPage::OnReload)
END_MESSAGE_MAP()

namespace {

// The control kinds by the option's key.
constexpr int kFirstEditKey = 26165;
constexpr int kFirstComboKey = 26186;
constexpr int kFirstCheckKey = 26207;
constexpr int kFirstHotKeyKey = 26228;
constexpr int kLastHotKeyKey = 26238;

enum class ParamControl { kEdit, kCombo, kCheck, kHotKey };

// Tests the lower bounds from the highest down, so the order of the lines matters: 26207 fails the
// hot-key test and passes the check-box test. Keys outside 26165 to 26238 would be given a kind
// too; OptionControl filters them out beforehand.
ParamControl ParamControlOf(int key) {
    if (key >= kFirstHotKeyKey) return ParamControl::kHotKey;
    if (key >= kFirstCheckKey) return ParamControl::kCheck;
    if (key >= kFirstComboKey) return ParamControl::kCombo;
    return ParamControl::kEdit;
}

// The edits whose numbers are checked before saving, in this order.
struct CheckedNumber {
    int key;
    int least;
    const char* fallback;
};
constexpr int kMostNumber = 65535;
constexpr CheckedNumber kCheckedNumbers[] = {
    {26175, 1, "10"},
    {26176, 100, "800"},
    {26165, 1, "1"},
    {26170, 1, "10"},
};

// Edits whose values go further than the option.
constexpr int kMultiDayKey = 26170;
constexpr int kMultiMinuteKey = 26172;
constexpr int kFastestSiteKey = 26178;
constexpr int kMinuteStep = 5;
constexpr int kOptionItemType = 8;
constexpr LPARAM kHotKeyModifierShift = 65536;

int TextNumber(const CString& text) { return std::atoi(text.GetString()); }

CString NumberText(int number) {
    CString text;
    text.Format("%d", number);
    return text;
}

void BroadcastParamChange() {
    if (PropertyListHost* host = GetWidgetServices().propertyListHost) host->BroadcastSettingsChanged();
}

// The edit's value passes on to the profiles that keep it as well.
CString SaveEditValue(int key, const CString& text) {
    const int number = TextNumber(text);
    if (key == kMultiMinuteKey) return NumberText(number % kMinuteStep == 0 ? number : number / kMinuteStep);
    if (key == kMultiDayKey) {
        if (const plat::AppProfile* profile = GetApplicationProfile()) {
            profile->WriteProfileInt("多日线天数", "多日线天数", number);
        }
    } else if (key == kFastestSiteKey) {
        IniWriteInt("通讯测试时间", "自动连接测试最长等待时间", number, GetApplicationIniName());
    }
    return text;
}

// The page's template as a dialog of its own, OK and Cancel below its
// controls.
plat::DialogTemplate StandAloneTemplate(const plat::DialogTemplate& page) {
    constexpr short kButtonWidth = 50;
    constexpr short kButtonHeight = 14;
    constexpr short kMargin = 7;
    plat::DialogTemplate alone = page;
    // WS_CHILD and WS_POPUP exclude each other, and DS_CONTROL is for a dialog placed inside
    // another, so both go before the popup frame is added.
    alone.style = (alone.style & ~(WS_CHILD | DS_CONTROL)) | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const short top = static_cast<short>(page.cy + kMargin);
    alone.cy = static_cast<short>(top + kButtonHeight + kMargin);
    // Right-aligns the pair with a margin after each button: a page 250 units wide gives x = 250 -
    // 2 * (50 + 7) = 136 for OK and 193 for Cancel, which ends at 243, 7 short of the edge.
    short x = static_cast<short>(page.cx - 2 * (kButtonWidth + kMargin));
    for (const auto& [id, text] : {std::pair{IDOK, "确定"}, std::pair{IDCANCEL, "取消"}}) {
        plat::DialogItemTemplate button;
        button.className = "Button";
        button.id = id;
        button.text = text;
        button.style = WS_VISIBLE | WS_TABSTOP | (id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        button.x = x;
        button.y = top;
        button.cx = kButtonWidth;
        button.cy = kButtonHeight;
        alone.items.push_back(button);
        x = static_cast<short>(x + kButtonWidth + kMargin);
    }
    return alone;
}

}  // namespace

// Returns -1, as DoModal does for a dialog that cannot be created, when the template is missing.
// The changed template is a local declared before the dialog, so it is still there while DoModal
// runs.
INT_PTR CBasicParamPage::EditOption(OptionItem& option, CWnd* pParent) {
    const plat::DialogTemplate* page = plat::DialogResources::Find(kBasicPage);
    if (!page) return -1;
    const plat::DialogTemplate alone = StandAloneTemplate(*page);
    CBasicParamPage dialog(pParent);
    dialog.m_pFocusOption = &option;
    dialog.InitModalIndirect(&alone, pParent);
    return dialog.DoModal();
}

CBasicParamPage::CBasicParamPage(CWnd* pOwner) : CBasicParamPage(kBasicPage, pOwner) {}

CBasicParamPage::CBasicParamPage(UINT nIDTemplate, CWnd* pOwner) : CKxPropertyPageBase(nIDTemplate, pOwner) {}

BOOL CBasicParamPage::OnInitDialog() {
    CKxPropertyPageBase::OnInitDialog();
    LoadOptionControls();
    return TRUE;
}

void CBasicParamPage::OnReload() { LoadOptionControls(); }

// Loading and saving both go through this test, so an option skipped on load is not written on
// save. A key whose control is not on this template gives null, which lets one option list serve
// both pages.
CWnd* CBasicParamPage::OptionControl(const OptionItem& option) const {
    if (option.kind != OptionItem::kDialogValue || option.key < kFirstEditKey || option.key > kLastHotKeyKey) {
        return nullptr;
    }
    CWnd* control = GetDlgItem(option.key);
    return control && control->GetSafeHwnd() ? control : nullptr;
}

// Walks from the last option down to index 1: with 3 options it visits 2 and 1, with one or none
// the body does not run. If two options share a key, the lower index is shown last and stays
// visible.
void CBasicParamPage::LoadOptionControls() {
    const auto& options = GetPublicData()->GetOptionList();
    CWnd* focus = nullptr;
    // The first option is a flag, never a control.
    for (std::size_t index = options.size(); index-- > 1;) {
        OptionItem* option = options[index].get();
        CWnd* control = option ? OptionControl(*option) : nullptr;
        if (!control) continue;
        ShowValue(option->key, *control, option->value);
        if (option == m_pFocusOption) focus = control;
    }
    if (focus) GotoDlgCtrl(focus);
}

void CBasicParamPage::ShowValue(int key, CWnd& control, const CString& value) {
    switch (ParamControlOf(key)) {
    case ParamControl::kEdit:
        control.SetWindowText(value);
        break;
    case ParamControl::kCombo: {
        control.SetWindowText(value);
        CString shown;
        control.GetWindowText(shown);
        // A drop-down list takes no text, and shows the entry chosen before:
        // the entry beginning with the value is chosen instead.
        if (shown != value) {
            const LRESULT entry = control.SendMessage(CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                      reinterpret_cast<LPARAM>(value.GetString()));
            // No match yields CB_ERR, which is -1, and CB_SETCURSEL with -1 clears the selection
            // instead of leaving the previous entry showing.
            control.SendMessage(CB_SETCURSEL, static_cast<WPARAM>(entry));
        }
        break;
    }
    case ParamControl::kCheck:
        CheckDlgButton(key, static_cast<UINT>(TextNumber(value)));
        break;
    case ParamControl::kHotKey: {
        const int number = TextNumber(value);
        // The control wants the key in the low byte and the modifiers in the high byte: 131137
        // gives 131137 % 256 = 65 and 131137 / 65536 = 2.
        control.SendMessage(HKM_SETHOTKEY, MAKEWORD(number % 256, number / kHotKeyModifierShift));
        break;
    }
    }
}

// Const covers the page only: an edit's number may go on to the profile or the INI file here, so a
// call made just to read a control would already store it.
CString CBasicParamPage::SaveValue(int key, CWnd& control) const {
    CString value;
    switch (ParamControlOf(key)) {
    case ParamControl::kEdit:
        control.GetWindowText(value);
        return SaveEditValue(key, value);
    case ParamControl::kCombo:
        control.GetWindowText(value);
        return value;
    case ParamControl::kCheck:
        value.Format("%i", static_cast<int>(IsDlgButtonChecked(key)));
        return value;
    case ParamControl::kHotKey: {
        const auto hotKey = static_cast<WORD>(control.SendMessage(HKM_GETHOTKEY));
        // The inverse of ShowValue: high byte 2 and low byte 65 give 2 * 65536 + 65 = 131137; no
        // hot key gives 0.
        return NumberText(static_cast<int>(HIBYTE(hotKey) * kHotKeyModifierShift + LOBYTE(hotKey)));
    }
    }
    return value;
}

// Corrects the edit's text, not the option. Key 26176 accepts 100 to 65535, so "99" and "70000"
// both become "800". Text that does not start with a number counts as 0, which is below each
// minimum, so an empty edit gets its fallback too.
void CBasicParamPage::ValidateNumbers() {
    for (const CheckedNumber& checked : kCheckedNumbers) {
        CWnd* edit = GetDlgItem(checked.key);
        if (!edit || !edit->GetSafeHwnd()) continue;
        CString text;
        edit->GetWindowText(text);
        const int number = TextNumber(text);
        if (number < checked.least || number > kMostNumber) edit->SetWindowText(checked.fallback);
    }
}

void CBasicParamPage::SaveOptionControls() {
    // Has to run before the loop, which reads the edits: a number corrected later would be saved
    // uncorrected.
    ValidateNumbers();
    const auto& options = GetPublicData()->GetOptionList();
    for (std::size_t index = options.size(); index-- > 1;) {
        OptionItem* option = options[index].get();
        CWnd* control = option ? OptionControl(*option) : nullptr;
        if (!control) continue;
        WriteOptionToScheme(*option, kOptionItemType, SaveValue(option->key, *control));
    }
    // Sent after the loop, so that listeners find the page's options already written.
    BroadcastParamChange();
    if (auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) main->RegisterBossKey();
}

void CBasicParamPage::OnOK() {
    SaveOptionControls();
    CKxPropertyPageBase::OnOK();
    // Run alone, the page is the dialog.
    if (!GetSheet()) EndDialog(IDOK);
}

void CBasicParamPage::OnCancel() {
    BroadcastParamChange();
    CKxPropertyPageBase::OnCancel();
    if (!GetSheet()) EndDialog(IDCANCEL);
}
