/*
 * Manages keyboard layouts kept as files in one folder, together with the hot keys shown in a
 * list. The item data of a row points to a HotKeyEntry, which CKeySet edits in place; the layout
 * file changes only when SaveLayout writes it or OnDelete removes it. Choosing a layout names it
 * in the page style, loads its file and rebuilds the rows. Both save buttons and OnOK lead to
 * SaveLayout, with AskName supplying a name where one is needed.
 */
#include "tools/settings/CKeyboardSet.h"

#include "chart/core/HotKeyApi.h"
#include "chart/core/HotKeyEntry.h"
#include "chart/core/HotKeyFileApi.h"
#include "chart/core/HotKeyTextApi.h"
#include "foundation/AppPath.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/FileApi.h"
#include "tools/settings/CKeySet.h"
#include "tools/settings/CWindowStyle.h"
#include "widgets/CDlgPublicInput.h"

IMPLEMENT_DYNAMIC(CKeyboardSet, CKxPropertyPageBase)

BEGIN_MESSAGE_MAP(CKeyboardSet, CKxPropertyPageBase)
    ON_CONTROL(CBN_SELCHANGE, CKeyboardSet::kLayoutBox, &CKeyboardSet::OnSelectLayout)
    ON_COMMAND(CKeyboardSet::kEditButton, &CKeyboardSet::OnEdit)
    ON_NOTIFY(NM_DBLCLK, CKeyboardSet::kKeyList, &CKeyboardSet::OnKeyDoubleClick)
    ON_COMMAND(CKeyboardSet::kSaveButton, &CKeyboardSet::OnSave)
    ON_COMMAND(CKeyboardSet::kSaveAsButton, &CKeyboardSet::OnSaveAs)
    ON_COMMAND(CKeyboardSet::kDeleteButton, &CKeyboardSet::OnDelete)
END_MESSAGE_MAP()

namespace {

constexpr UINT kKeyIcon = 10157;
constexpr int kKeyIconSize = 16;
// Width held back before the columns are shared out: a client 320 wide leaves 300, split into 120,
// 90 and 90.
constexpr int kKeyListSpare = 20;
constexpr double kKeyColumnShares[] = {0.4, 0.3, 0.3};
constexpr const char* kKeyColumnTitles[] = {"页面名称", "快键", "键盘精灵"};

// A layout name is a file name in the keyboard folder: no folders in it.
bool IsLayoutName(const CString& name) {
    // LayoutPath appends the name to the folder as it stands, so a name such as "..\x" would lead
    // to a file outside the folder. An empty name passes here; AskName turns it away beforehand.
    return name.Find('\\') < 0 && name.Find('/') < 0 && name.Find(':') < 0 && name.Find("..") < 0;
}

}  // namespace

CKeyboardSet::CKeyboardSet() : CKxPropertyPageBase(IDD, nullptr) {}

void CKeyboardSet::DoDataExchange(CDataExchange* pDX) {
    CKxPropertyPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, kLayoutBox, m_layouts);
    DDX_Control(pDX, kKeyList, m_keys);
}

CString CKeyboardSet::LayoutPath(const CString& name) { return GetAppPath(kPathKeyboard) + name; }

BOOL CKeyboardSet::OnInitDialog() {
    CKxPropertyPageBase::OnInitDialog();
    CRect client;
    m_keys.GetClientRect(&client);
    const int width = client.Width() - kKeyListSpare;
    for (int column = 0; column < 3; ++column) {
        m_keys.InsertColumn(column, kKeyColumnTitles[column], LVCFMT_LEFT,
                            static_cast<int>(width * kKeyColumnShares[column]));
    }
    m_keys.SetExtendedStyle(m_keys.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    FillHotKeyList(&m_keys);
    // The image list is a member because the list control goes on using it after this method
    // returns.
    m_images.Create(kKeyIconSize, kKeyIconSize, ILC_COLOR24 | ILC_MASK, 1, 1);
    m_images.Add(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kKeyIcon)));
    m_keys.SetImageList(&m_images, LVSIL_SMALL);
    m_keys.SetImageList(&m_images, LVSIL_NORMAL);

    CWindowStyle::PageStyleInfo style;
    GetPageStyleTemplates()->GetDefaultPage(style);
    CFileFind finder;
    for (BOOL more = finder.FindFile(LayoutPath("*.*")); more;) {
        // The search steps on before the file is examined, because CFileFind gives a file's
        // details only after FindNextFile. Its result tells whether more files follow, so the last
        // one is still handled in this pass.
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory()) continue;
        const int at = m_layouts.AddString(finder.GetFileTitle());
        // Case is ignored in the match. When no file matches the style's layout the box stays
        // unselected, and OnSave then asks for a name.
        if (finder.GetFileTitle().CompareNoCase(style.hotKeyTemplate) == 0) m_layouts.SetCurSel(at);
    }
    return TRUE;
}

// An empty result stands for no selection. Callers test for it before building a path, since
// LayoutPath of an empty name is the folder itself.
CString CKeyboardSet::ChosenName() const {
    CString name;
    const int chosen = m_layouts.GetCurSel();
    if (chosen >= 0) m_layouts.GetLBText(chosen, name);
    return name;
}

void CKeyboardSet::ShowTable() {
    m_keys.DeleteAllItems();
    FillHotKeyList(&m_keys);
}

void CKeyboardSet::OnSelectLayout() {
    const CString name = ChosenName();
    if (name.IsEmpty()) return;
    GetPageStyleTemplates()->SetHotKeyTemplate(name);
    // TRUE loads the file, where SaveLayout passes FALSE to write it. The rows are rebuilt
    // afterwards so that they show the loaded keys.
    LoadSaveHotKeys(LayoutPath(name), TRUE);
    ShowTable();
}

void CKeyboardSet::OnKeyDoubleClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    OnEdit();
}

void CKeyboardSet::OnEdit() {
    const int row = m_keys.GetNextItem(-1, LVNI_SELECTED);
    auto* entry = row >= 0 ? reinterpret_cast<HotKeyEntry*>(m_keys.GetItemData(row)) : nullptr;
    if (entry == nullptr) return;
    CKeySet editor(this, *entry);
    if (editor.DoModal() != IDOK) return;
    // Column 0 stays as it is because the editor cannot change the action name; pageName is the
    // keyboard-spirit text.
    m_keys.SetItemText(row, 1, KeyRecordText(entry->key));
    m_keys.SetItemText(row, 2, entry->pageName);
}

CString CKeyboardSet::AskName() {
    std::vector<CString> names;
    for (int i = 0; i < m_layouts.GetCount(); ++i) {
        CString name;
        m_layouts.GetLBText(i, name);
        names.push_back(name);
    }
    CDlgPublicInput input(this);
    if (input.DoInput(kNameCaption, kNamePrompt, "", &names, 0) != IDOK || input.m_strText.IsEmpty()) return CString();
    if (!IsLayoutName(input.m_strText)) {
        ::MessageBox(m_hWnd, kBadName, kNameCaption, MB_OK | MB_ICONWARNING);
        return CString();
    }
    // Selecting the new name makes a later OnSave reuse it. A selection set by code sends no
    // CBN_SELCHANGE, so OnSelectLayout does not run and try to load a file that is yet to be
    // written.
    m_layouts.SetCurSel(m_layouts.AddString(input.m_strText));
    return input.m_strText;
}

void CKeyboardSet::SaveLayout(const CString& name) {
    // LoadSaveHotKeys receives only a path and a direction, not the list, so the keys must be
    // taken over from the rows before it writes.
    ApplyHotKeysFromList(&m_keys);
    // The style names only a layout that was written.
    if (!LoadSaveHotKeys(LayoutPath(name), FALSE)) {
        ::MessageBox(m_hWnd, kSaveFailed, kNameCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    GetPageStyleTemplates()->SetHotKeyTemplate(name);
}

void CKeyboardSet::OnSave() {
    CString name = ChosenName();
    if (name.IsEmpty()) name = AskName();
    if (!name.IsEmpty()) SaveLayout(name);
}

void CKeyboardSet::OnSaveAs() {
    const CString name = AskName();
    if (!name.IsEmpty()) SaveLayout(name);
}

void CKeyboardSet::OnDelete() {
    const int chosen = m_layouts.GetCurSel();
    // The name is read before the row is deleted, as it can no longer be looked up afterwards.
    const CString name = ChosenName();
    if (name.IsEmpty()) return;
    m_layouts.DeleteString(static_cast<UINT>(chosen));
    // No other layout takes its place unasked.
    m_layouts.SetCurSel(-1);
    ::DeleteFile(LayoutPath(name));
}

void CKeyboardSet::OnOK() {
    // OnSave returns no result, so the page goes on to the base OnOK even when the name prompt was
    // cancelled or the write failed.
    OnSave();
    CKxPropertyPageBase::OnOK();
}
