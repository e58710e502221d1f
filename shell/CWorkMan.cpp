/*
 * Edits the workspace sections of the settings file through two lists: the row selected among the
 * workspaces decides which section the page list shows. A handler that changes something writes it
 * to the file at once and mends the lists itself, so there is no separate save step. FillPages
 * reads the file afresh whenever a workspace gets selected, which is why a new section has to be
 * written before its row is selected. The page registry supplies the pages of ChoosePage's popup
 * and decides which key opens a workspace's page list.
 */
#include "shell/CWorkMan.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "foundation/IniFile.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/ListViewStructs.h"
#include "platform/afx/MenuStructs.h"
#include "platform/win/InputApi.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"
#include "shell/PageTabGroups.h"
#include "widgets/BitmapLoading.h"
#include "widgets/CDlgPublicInput.h"

IMPLEMENT_DYNAMIC(CWorkMan, CZelBaseDialog)

namespace {

constexpr UINT kListImages = 10195;
constexpr int kWorkspaceImage = 0;
constexpr int kPageImage = 1;
// Every twentieth section of the page registry starts a new menu column.
constexpr std::size_t kPagesPerColumn = 20;

}  // namespace

BEGIN_MESSAGE_MAP(CWorkMan, CZelBaseDialog)
    ON_COMMAND(kAddWorkspace, &CWorkMan::OnAddWorkspace)
    ON_COMMAND(kDeleteWorkspace, &CWorkMan::OnDeleteWorkspace)
    ON_COMMAND(kRenameWorkspace, &CWorkMan::OnRenameWorkspace)
    ON_COMMAND(kDeletePage, &CWorkMan::OnDeletePage)
    ON_COMMAND(kRenamePage, &CWorkMan::OnRenamePage)
    ON_COMMAND(kAddPage, &CWorkMan::OnAddPage)
    ON_NOTIFY(LVN_ITEMCHANGED, kWorkspaceList, &CWorkMan::OnWorkspaceChanged)
    ON_NOTIFY(LVN_ENDLABELEDIT, kWorkspaceList, &CWorkMan::OnEndWorkspaceEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, kPageList, &CWorkMan::OnEndPageEdit)
END_MESSAGE_MAP()

CWorkMan::CWorkMan(CWnd* pParent) : CZelBaseDialog(IDD, pParent) {}

void CWorkMan::DoDataExchange(CDataExchange* pDX) {
    DDX_ControlEx(pDX, kWorkspaceList, m_workspaces);
    DDX_ControlEx(pDX, kPageList, m_pages);
}

BOOL CWorkMan::OnInitDialog() {
    // The base call comes first: the data exchange binds both list members to their controls, and
    // everything below uses them.
    CZelBaseDialog::OnInitDialog();
    // Made before PrepareList, which hands the same image list to both lists; a handle left from
    // an earlier run is kept.
    if (!m_images.GetSafeHandle()) CreateResourceImageList(m_images, kListImages, 16, 0, RGB(192, 192, 192));
    PrepareList(m_workspaces);
    PrepareList(m_pages);
    CString current = CurrentPageTabGroup();
    std::vector<CString> names;
    IniReadSectionKeys(nullptr, names, GetWindowTabIniPath());
    for (const CString& name : names) m_workspaces.InsertItem(m_workspaces.GetItemCount(), name, kWorkspaceImage);
    // The distance into names serves as the row number, so the rows must stand in the order of the
    // vector: a match at names[2] selects row 2.
    const auto match = std::find_if(names.begin(), names.end(),
                                    [&current](const CString& name) { return name.CompareNoCase(current) == 0; });
    if (match != names.end()) SelectItem(m_workspaces, static_cast<int>(match - names.begin()));
    // With no current workspace the pages of the first section are shown; without any section the
    // name stays empty and FillPages only clears the list.
    if (current.IsEmpty() && !names.empty()) current = names.front();
    FillPages(current);
    return TRUE;
}

void CWorkMan::PrepareList(CListCtrl& list) {
    list.SetImageList(&m_images, LVSIL_SMALL);
    // The style is added to those the list has already; setting it alone would drop them.
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect client;
    list.GetClientRect(&client);
    list.InsertColumn(0, "标题列表", LVCFMT_LEFT, client.Width());
}

// A key is listed once a valid page came before it, or when its own page
// is valid: the workspace's own key, which comes first, is skipped so.
void CWorkMan::FillPages(const CString& workspace) {
    m_pages.DeleteAllItems();
    // An empty name just empties the list; OnDeleteWorkspace relies on this.
    if (workspace.IsEmpty()) return;
    std::vector<CString> keys;
    std::vector<CString> values;
    IniReadSectionKeys(workspace, keys, GetWindowTabIniPath());
    IniReadSectionValues(workspace, values, GetWindowTabIniPath());
    // Keys and values are read by two separate calls, so the shorter vector bounds the walk.
    for (std::size_t i = 0; i < std::min(keys.size(), values.size()); ++i) {
        if (values[i].IsEmpty()) continue;
        PageEntry entry;
        // The registry is asked only while the list is still empty. With the keys "Work",
        // "Quotes", "Old" in the workspace "Work", and "Quotes" the only valid page, "Work" is
        // skipped, "Quotes" is listed, and "Old" follows without a check.
        if (m_pages.GetItemCount() == 0 && !GetPageRegistry()->ReadEntry(values[i], &entry)) continue;
        m_pages.InsertItem(m_pages.GetItemCount(), keys[i], kPageImage);
    }
    if (m_pages.GetItemCount() > 0) SelectItem(m_pages, 0);
}

CString CWorkMan::SelectedText(const CListCtrl& list) {
    // The search starts after row -1, so row 0 is looked at too; a result of -1 means nothing is
    // selected.
    const int item = list.GetNextItem(-1, LVNI_SELECTED);
    return item < 0 ? CString() : list.GetItemText(item, 0);
}

void CWorkMan::SelectItem(CListCtrl& list, int item) {
    // Both states are set in one call, because OnWorkspaceChanged refills the pages only when
    // selection and focus arrive together.
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(item, FALSE);
}

void CWorkMan::OnWorkspaceChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // One click can raise several notifications. Only the step from no state to selected and
    // focused counts, so the row that loses the selection does not refill the pages.
    if (change->uOldState == 0 && change->uNewState == (LVIS_SELECTED | LVIS_FOCUSED)) {
        FillPages(m_workspaces.GetItemText(change->iItem, 0));
    }
    *pResult = 0;
}

void CWorkMan::OnAddWorkspace() {
    std::vector<CString> names;
    IniReadSectionKeys(nullptr, names, GetWindowTabIniPath());
    CDlgPublicInput input(this);
    // Cancelling and an empty name both end here, before anything is written.
    if (input.DoInput("请输入名称...", "工作区名称：", nullptr, &names, 0) != IDOK || input.m_strText.IsEmpty()) return;
    const CString name = input.m_strText;
    // The section is created by writing its first key, which is its own name. It comes before the
    // row is selected, since the selection makes FillPages read the file.
    IniWriteString(name, name, name, GetWindowTabIniPath());
    // The row number is taken from InsertItem, which returns where the row really went.
    SelectItem(m_workspaces, m_workspaces.InsertItem(m_workspaces.GetItemCount(), name, kWorkspaceImage));
}

void CWorkMan::OnDeleteWorkspace() {
    const int item = m_workspaces.GetNextItem(-1, LVNI_SELECTED);
    if (item < 0) return;
    const CString name = m_workspaces.GetItemText(item, 0);
    CString question;
    question.Format("确定删除工作区 [%s] 吗？", name.GetString());
    // The second button is the default, so a hasty Enter answers no.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    // A null key removes the whole section, with all its pages.
    IniWriteString(name, nullptr, nullptr, GetWindowTabIniPath());
    m_workspaces.DeleteItem(item);
    // The page list still shows the deleted workspace's pages and is emptied here.
    FillPages(CString());
}

void CWorkMan::OnRenameWorkspace() {
    const int item = m_workspaces.GetNextItem(-1, LVNI_SELECTED);
    if (item < 0) return;
    // The list needs the focus before a label can be edited. The new name arrives later in
    // OnEndWorkspaceEdit.
    m_workspaces.SetFocus();
    m_workspaces.EditLabel(item);
}

// The section moves to the new name whole; a name that differs only in
// letter case is the same section.
void CWorkMan::OnEndWorkspaceEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const LVITEM& item = reinterpret_cast<const NMLVDISPINFO*>(pNMHDR)->item;
    // The text is null when the editing was cancelled. The result stays 0, so the control does not
    // take the text over itself; an accepted name is set by SetItemText below.
    if (!item.pszText) return;
    const CString oldName = m_workspaces.GetItemText(item.iItem, 0);
    const CString newName = item.pszText;
    if (newName.IsEmpty() || newName.CompareNoCase(oldName) == 0) return;
    m_workspaces.SetItemText(item.iItem, 0, newName);
    std::vector<CString> keys;
    // The keys are read before the section is erased, as they are its only copy.
    IniReadSectionKeys(oldName, keys, GetWindowTabIniPath());
    IniWriteString(oldName, nullptr, nullptr, GetWindowTabIniPath());
    // Key and value are the same page name, so the keys alone rebuild the section in its old
    // order. The first key keeps the former workspace name: "A" with the keys A, P becomes "B"
    // with A, P, and FillPages goes on skipping A as long as no page has that name.
    for (const CString& key : keys) IniWriteString(newName, key, key, GetWindowTabIniPath());
}

void CWorkMan::OnDeletePage() {
    const CString workspace = SelectedText(m_workspaces);
    const int item = m_pages.GetNextItem(-1, LVNI_SELECTED);
    if (workspace.IsEmpty() || item < 0) return;
    const CString page = m_pages.GetItemText(item, 0);
    CString question;
    question.Format("确定从工作区里删除页面 [%s] 吗？", page.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    m_pages.DeleteItem(item);
    // A null value removes just this key; the page stays in the registry.
    IniWriteString(workspace, page, nullptr, GetWindowTabIniPath());
}

void CWorkMan::OnRenamePage() {
    const int item = m_pages.GetNextItem(-1, LVNI_SELECTED);
    if (item < 0) return;
    m_pages.SetFocus();
    m_pages.EditLabel(item);
}

// The registry renames the page (or refuses with its message); the
// workspace then lists the new name last.
void CWorkMan::OnEndPageEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const LVITEM& item = reinterpret_cast<const NMLVDISPINFO*>(pNMHDR)->item;
    const CString workspace = SelectedText(m_workspaces);
    // Without a selected workspace there is no section in which to replace the key, so the
    // registry is not touched either.
    if (!item.pszText || workspace.IsEmpty()) return;
    const CString oldName = m_pages.GetItemText(item.iItem, 0);
    const CString newName = item.pszText;
    // RenamePage runs last in the condition, once the names are known to differ; the row and the
    // section change only when it returns 1.
    if (newName.CompareNoCase(oldName) == 0 || GetPageRegistry()->RenamePage(oldName, newName) != 1) return;
    m_pages.SetItemText(item.iItem, 0, newName);
    IniWriteString(workspace, oldName, nullptr, GetWindowTabIniPath());
    IniWriteString(workspace, newName, newName, GetWindowTabIniPath());
}

void CWorkMan::OnAddPage() {
    const CString workspace = SelectedText(m_workspaces);
    if (workspace.IsEmpty()) return;
    const CString page = ChoosePage();
    if (page.IsEmpty()) return;
    IniWriteString(workspace, page, page, GetWindowTabIniPath());
    // The mark is -1 while the list has none, and the new row then goes to the end.
    int at = m_pages.GetSelectionMark();
    if (at < 0) at = m_pages.GetItemCount();
    SelectItem(m_pages, m_pages.InsertItem(at, page, kPageImage));
}

CString CWorkMan::ChoosePage() {
    CPageRegistry* registry = GetPageRegistry();
    std::vector<CString> sections;
    IniReadSectionKeys(nullptr, sections, registry->GetIniPath());
    std::vector<CString> pages;
    CMenu menu;
    menu.CreatePopupMenu();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        PageEntry entry;
        if (!registry->ReadEntry(sections[i], &entry) || !entry.showInMainMenu) continue;
        // The page is stored before its menu item is made, so the size serves as both the printed
        // number and the command id, counted from 1. With sections A, B, C and B hidden, A gets 1
        // and C gets 2.
        pages.push_back(sections[i]);
        CString text;
        text.Format("%i、%s\t%s", static_cast<int>(pages.size()), sections[i].GetString(),
                    entry.keyboardCode.GetString());
        // The break goes by the section's index, hidden sections included: the items of sections
        // 20, 40 and so on open a column.
        const UINT column = i > 0 && i % kPagesPerColumn == 0 ? MF_MENUBARBREAK : 0;
        menu.AppendMenu(MF_STRING | column, pages.size(), text);
    }
    POINT point;
    GetCursorPos(&point);
    // With TPM_RETURNCMD the chosen id comes back as the result instead of as a command message. 0
    // means nothing was chosen, which is why ids start at 1; id 2 picks pages[1].
    const auto chosen = static_cast<std::size_t>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this));
    return chosen >= 1 && chosen <= pages.size() ? pages[chosen - 1] : CString();
}
