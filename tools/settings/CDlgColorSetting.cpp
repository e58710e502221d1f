/*
 * Lets the user choose, edit, save and delete colour or font schemes on a settings page; the
 * template id decides which kind. Choosing a scheme applies it to the shared public data, and
 * FillList rebuilds the rows from there. SaveScheme goes the other way and writes the list's rows
 * to a named scheme. m_strScheme names the scheme the rows belong to, so edits are saved under the
 * right name when the choice changes or the page closes. Broadcast follows a change of the public
 * data so that the rest of the program can take it up.
 */
#include "tools/settings/CDlgColorSetting.h"

#include <vector>

#include "foundation/CPublicData.h"
#include "platform/afx/CPropertySheet.h"
#include "platform/afx/CWaitCursor.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiStructs.h"
#include "platform/win/WinMessages.h"
#include "tools/settings/CWindowStyle.h"
#include "tools/settings/SchemeTemplApi.h"
#include "widgets/CDlgPublicInput.h"
#include "widgets/PropertyListHost.h"
#include "widgets/WidgetServices.h"
#include "widgets/PropertyListItem.h"

IMPLEMENT_DYNAMIC(CDlgColorSetting, CKxPropertyPageBase)

BEGIN_MESSAGE_MAP(CDlgColorSetting, CKxPropertyPageBase)
    ON_CONTROL(CBN_SELCHANGE, CDlgColorSetting::kSchemeList, &CDlgColorSetting::OnSchemeChange)
    ON_COMMAND(CDlgColorSetting::kSaveButton, &CDlgColorSetting::OnSaveScheme)
    ON_COMMAND(CDlgColorSetting::kSaveAsButton, &CDlgColorSetting::OnSaveSchemeAs)
    ON_COMMAND(CDlgColorSetting::kDeleteButton, &CDlgColorSetting::OnDeleteScheme)
    ON_COMMAND(CDlgColorSetting::kRestoreButton, &CDlgColorSetting::OnRestoreDefaults)
    ON_MESSAGE(CDlgColorSetting::kMsgColourPicked, &CDlgColorSetting::OnColourPicked)
    ON_MESSAGE(CDlgColorSetting::kMsgColourPicked2, &CDlgColorSetting::OnColourPicked)
END_MESSAGE_MAP()

namespace {

// The colour page shows two kinds of rows, so its kind is a set of bits. BuildRows tests the bits
// one by one; elsewhere a comparison with kTemplFont tells the pages apart.
constexpr int kColourPageKind = kTemplColour | kTemplOptions;
constexpr int kBackgroundColourItem = 4;
// The settings sheet's pages that reload their controls after a restore.
constexpr UINT kReloadingPages[] = {294, 10102};

}  // namespace

CDlgColorSetting::CDlgColorSetting(UINT nIDTemplate, CWnd* pOwner)
    : CKxPropertyPageBase(nIDTemplate, pOwner), m_nPageKind(nIDTemplate == kFontPage ? kTemplFont : kColourPageKind) {}

void CDlgColorSetting::DoDataExchange(CDataExchange* pDX) {
    CKxPropertyPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, kSchemeList, m_schemes);
    DDX_Control(pDX, kPropertyList, m_list);
}

BOOL CDlgColorSetting::OnInitDialog() {
    CKxPropertyPageBase::OnInitDialog();
    // The button is hidden, but its handler still serves OnCancel.
    GetDlgItem(kRestoreButton)->ShowWindow(SW_HIDE);
    CWindowStyle& styles = *GetPageStyleTemplates();
    CString scheme = styles.ReadString(kPageStyleSection, m_nPageKind == kTemplFont ? "字体模板" : "配色模板");
    std::vector<CString> names;
    GetTemplSchemeNames(names, m_nPageKind);
    for (const CString& name : names) m_schemes.AddString(name);
    if (names.empty()) {
        scheme.Empty();
    } else if (scheme.IsEmpty()) {
        m_schemes.SetCurSel(0);
        // The name is read back from the combo box, since a sorting box need not keep the order of
        // names.
        m_schemes.GetLBText(0, scheme);
    } else {
        // A recorded name that is not among the schemes gives CB_ERR (-1), which leaves the box
        // without a selection; the name is still kept and applied below.
        m_schemes.SetCurSel(FindScheme(scheme));
    }
    m_strScheme = scheme;
    FillList(scheme, FALSE);
    return TRUE;
}

// Looks for the whole name from the top of the list. The combo box ignores case here, so "blue"
// finds "Blue".
int CDlgColorSetting::FindScheme(const CString& scheme) const { return m_schemes.FindStringExact(-1, scheme); }

void CDlgColorSetting::Broadcast() {
    if (PropertyListHost* host = GetWidgetServices().propertyListHost) host->BroadcastSettingsChanged();
}

// The name's place in the call depends on the page: second for a font scheme, first for a colour
// scheme.
void CDlgColorSetting::RecordTemplate(const CString& scheme) {
    if (m_nPageKind == kTemplFont) {
        GetPublicData()->WriteStyleTemplates("", scheme, "");
    } else {
        GetPublicData()->WriteStyleTemplates(scheme, "", "");
    }
}

// --- The list ---------------------------------------------------------------

void CDlgColorSetting::FillList(const CString& scheme, BOOL bBroadcast) {
    // Callers that have already changed the public data pass an empty scheme, which only rebuilds
    // the rows from it.
    if (!scheme.IsEmpty()) {
        ApplyStyleSetting(scheme, m_nPageKind, nullptr);
        if (bBroadcast) Broadcast();
    }
    // OnCancel can come here through OnRestoreDefaults while the page has no window; the data is
    // then changed but there are no rows to build.
    if (!m_list.GetSafeHwnd()) return;
    m_list.FreeItems();
    m_list.ResetContent();
    BuildRows();
    m_list.SetCurSel(0);
}

void CDlgColorSetting::BuildRows() {
    if (m_nPageKind & kTemplColour) AddColourRows();
    if (m_nPageKind & kTemplFont) AddFontRows();
    if (m_nPageKind & kTemplOptions) AddOptionRows();
}

void CDlgColorSetting::AddColourRows() {
    for (const ColorItem* item : GetPublicData()->GetColorList().Items()) {
        PropertyListItem row;
        row.kind = PropertyListItem::kColor;
        row.value = static_cast<std::uint16_t>(item->id);
        row.extra = item->colour;
        row.text.Format(" %s ", item->name.GetString());
        m_list.InsertItem(-1, &row);
    }
}

void CDlgColorSetting::AddFontRows() {
    CPublicData& settings = *GetPublicData();
    // The font rows carry this item's colour in extra, or 0, which is black, when the item is
    // missing.
    const ColorItem* background = settings.GetColorItem(kBackgroundColourItem);
    for (const FontItem* item : settings.GetFontList().Items()) {
        // An item without a font gets no row, so row numbers need not match positions in the font
        // list.
        if (item->GetFont() == nullptr) continue;
        PropertyListItem row;
        row.kind = PropertyListItem::kFont;
        row.value = static_cast<std::uint16_t>(item->id);
        row.extra = background != nullptr ? background->colour : 0;
        LOGFONT look{};
        if (item->GetFont()->GetLogFont(&look)) {
            // The height is printed as stored, sign included: face "Arial" with height -12 shows
            // as "( Arial,-12. )".
            row.text.Format(" %s ( %s,%i. ) ", item->name.GetString(), look.lfFaceName, static_cast<int>(look.lfHeight));
        } else {
            row.text.Format(" %s ", item->name.GetString());
        }
        m_list.InsertItem(-1, &row);
    }
}

void CDlgColorSetting::AddOptionRows() {
    for (const auto& option : GetPublicData()->GetOptionList()) {
        if (option->kind == OptionItem::kDialogValue) continue;
        PropertyListItem row;
        row.kind = PropertyListItem::kOption;
        row.flags = option->kind;
        row.value = static_cast<std::uint16_t>(option->id);
        // An option row carries the option's key in extra, where a colour row carries the colour
        // itself.
        row.extra = static_cast<std::uint32_t>(option->key);
        row.text.Format(" %s ", option->name.GetString());
        m_list.InsertItem(-1, &row);
    }
}

LRESULT CDlgColorSetting::OnColourPicked(WPARAM wParam, LPARAM) {
    m_list.SetCurrentColor(static_cast<COLORREF>(wParam));
    return 0;
}

// --- Schemes ----------------------------------------------------------------

void CDlgColorSetting::OnSchemeChange() {
    const int selected = m_schemes.GetCurSel();
    if (selected == CB_ERR) return;
    CString scheme;
    // The old scheme must be saved while its rows are still in the list, because FillList at the
    // end discards them.
    m_schemes.GetLBText(selected, scheme);
    // The edits belong to the scheme shown before.
    if (scheme != m_strScheme) SaveScheme(m_strScheme);
    if (scheme.IsEmpty()) return;
    for (const int button : {kRestoreButton, kSaveButton, kDeleteButton}) GetDlgItem(button)->EnableWindow(TRUE);
    ApplyStyleSetting(scheme, m_nPageKind, nullptr);
    Broadcast();
    m_strScheme = scheme;
    RecordTemplate(scheme);
    // The scheme was applied above, so the empty name keeps FillList from applying it a second
    // time.
    FillList(CString(), FALSE);
}

void CDlgColorSetting::OnSaveScheme() {
    CString scheme;
    m_schemes.GetWindowText(scheme);
    if (scheme.IsEmpty()) {
        OnSaveSchemeAs();
        return;
    }
    SaveScheme(scheme);
}

// An empty name means that no scheme is held, and nothing is written. The message appears only
// when writing fails although the list has rows.
void CDlgColorSetting::SaveScheme(const CString& scheme) {
    if (scheme.IsEmpty() || WriteScheme(scheme, &m_list, kTemplColour)) return;
    // An empty list is only logged, as before.
    if (m_list.GetCount() <= 0) return;
    ::MessageBox(m_hWnd, "保存失败", "提示", MB_OK | MB_ICONWARNING);
}

void CDlgColorSetting::OnSaveSchemeAs() {
    const char* label = m_nPageKind == kTemplFont ? "字体方案名称：" : "色彩方案名称：";
    CString scheme;
    // Asks again after a bracket, or after a taken name if the user agrees to enter another.
    // Cancelling, a blank name or any answer but Yes leaves without saving.
    for (;;) {
        CDlgPublicInput input(this);
        if (input.DoInput("方案另存为", label, nullptr, nullptr, 0) != IDOK) return;
        // Section names lose their outer blanks in the file.
        scheme = input.m_strText;
        // Trimmed before the tests, so " Blue " is compared as "Blue" and a name of blanks counts
        // as empty.
        scheme.Trim();
        if (scheme.IsEmpty()) return;
        // A bracket would end the scheme's section name in the file, so
        // the scheme could never be read back.
        if (scheme.FindOneOf("[]") >= 0) {
            ::MessageBox(m_hWnd, "方案名称不能含有“[”或“]”，请重新输入。", "提示", MB_OK | MB_ICONWARNING);
            continue;
        }
        if (FindScheme(scheme) == CB_ERR) break;
        CString question;
        question.Format("命名为：\"%s\"的摸板已经存在，重新输入新的名字吗？", scheme.GetString());
        if (::MessageBox(m_hWnd, question, "提示", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
    // AddString returns the row the name landed on, which a sorting box may place anywhere.
    // SetCurSel sends no CBN_SELCHANGE, so OnSchemeChange does not run and save the rows under the
    // former scheme too.
    m_schemes.SetCurSel(m_schemes.AddString(scheme));
    SaveScheme(scheme);
    // The list now shows the new scheme: a later choice saves it there.
    m_strScheme = scheme;
}

void CDlgColorSetting::OnDeleteScheme() {
    const int selected = m_schemes.GetCurSel();
    if (selected == CB_ERR) return;
    CString scheme;
    m_schemes.GetLBText(selected, scheme);
    const CString question = "您确定删除命名为：\"" + scheme + "\"的摸板吗？";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    DeleteTemplScheme(scheme, m_nPageKind);
    m_schemes.DeleteString(static_cast<UINT>(selected));
    m_schemes.SetCurSel(0);
    // The next choice must not write the deleted scheme back, nor the
    // list over the first scheme, which is selected but not applied.
    m_strScheme.Empty();
}

void CDlgColorSetting::OnRestoreDefaults() {
    if (m_nPageKind == kTemplFont) {
        RestoreDefaultFonts();
    } else {
        RestoreDefaultColours();
    }
    FillList(CString(), FALSE);
    if (CPropertySheet* sheet = GetSheet()) {
        for (int index = 0; index < sheet->GetPageCount(); ++index) {
            CPropertyPage* page = sheet->GetPage(index);
            for (const UINT id : kReloadingPages) {
                // Only pages that have a window can reload. The command is posted, not sent, so
                // they handle it after this method has also reset the chart flags.
                if (page->m_nIDHelp == id && page->GetSafeHwnd()) page->PostMessage(WM_COMMAND, kRestoreButton);
            }
        }
    }
    GetPublicData()->ChartFlags() = DefaultChartFlags();
    Broadcast();
}

// --- OK and Cancel ----------------------------------------------------------

void CDlgColorSetting::OnOK() {
    {
        CWaitCursor wait;
        CString scheme;
        m_schemes.GetWindowText(scheme);
        // After a delete the entry shown is not the scheme the list holds.
        if (scheme.CompareNoCase(m_strScheme) == 0) SaveScheme(scheme);
        // The rows are freed only after SaveScheme, which reads them from the list.
        m_list.SendMessage(CPropertyListBox::kMsgFreeItems);
        if (CWnd* main = AfxGetMainWnd()) main->Invalidate();
        Broadcast();
    }
    CKxPropertyPageBase::OnOK();
}

void CDlgColorSetting::OnCancel() {
    if (GetSafeHwnd() && m_schemes.GetSafeHwnd() && !m_strScheme.IsEmpty()) {
        // Applying the stored scheme again replaces edits that were not saved to it. A result of
        // -1 means it could not be applied, and the defaults take its place.
        if (ApplyStyleSetting(m_strScheme, m_nPageKind, nullptr) == -1) {
            OnRestoreDefaults();
        } else {
            Broadcast();
        }
        RecordTemplate(m_strScheme);
    } else {
        // With no window or no scheme held, as after a delete, there is no scheme to go back to.
        OnRestoreDefaults();
    }
    CKxPropertyPageBase::OnCancel();
}
