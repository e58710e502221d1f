/*
 * Lets the user pick and order fields by moving entries from an available list to a chosen list.
 * The mode, which is also the dialog template id, decides which controls are bound, how the lists
 * are filled and what OK saves. An added entry stays in the available list with a mark behind its
 * title, and the item data holds the field id that goes with the entry to the chosen list. In
 * field-group mode the chosen list mirrors a saved group: changing the group reloads it, and
 * saving writes it under the group's name before the parent grid is told to use it.
 */
#include "tools/settings/CDlgFieldChooser.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "formula/CExpression.h"
#include "formula/CompManRequest.h"
#include "foundation/ClassRoleApi.h"
#include "grid/CKxGridTable.h"
#include "grid/ColumnDefApi.h"
#include "outside/compman/CompManEntries.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/sys/ProfileText.h"
#include "shell/CCompManLib.h"
#include "tools/settings/CDlgColumnFormat.h"
#include "tools/settings/FieldListApi.h"
#include "tools/settings/SchemeTemplApi.h"
#include "widgets/CDlgPublicInput.h"

IMPLEMENT_DYNCREATE(CDlgFieldChooser, CZelBaseDialog)
REGISTER_CLASS_ROLE(CDlgFieldChooser, ClassRole::kFieldChooser);

BEGIN_MESSAGE_MAP(CDlgFieldChooser, CZelBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, CDlgFieldChooser::kFieldGroupCombo, &CDlgFieldChooser::OnFieldGroupChanged)
    ON_CONTROL(CBN_SELCHANGE, CDlgFieldChooser::kColumnGroupCombo, &CDlgFieldChooser::OnColumnGroupChanged)
    ON_CONTROL(LBN_SELCHANGE, CDlgFieldChooser::kAvailableList, &CDlgFieldChooser::UpdateButtons)
    ON_CONTROL(LBN_SELCHANGE, CDlgFieldChooser::kChosenList, &CDlgFieldChooser::OnChosenSelected)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kAddButton, &CDlgFieldChooser::OnAdd)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kAddAllButton, &CDlgFieldChooser::OnAddAll)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kRemoveButton, &CDlgFieldChooser::OnRemove)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kRemoveAllButton, &CDlgFieldChooser::OnRemoveAll)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kUpButton, &CDlgFieldChooser::OnUp)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kDownButton, &CDlgFieldChooser::OnDown)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kNewFieldButton, &CDlgFieldChooser::OnNewField)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kDeleteFieldButton, &CDlgFieldChooser::OnDeleteField)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kFieldFormatButton, &CDlgFieldChooser::OnFieldFormat)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kSaveAsButton, &CDlgFieldChooser::OnSaveAs)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kDeleteGroupButton, &CDlgFieldChooser::OnDeleteGroup)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kSaveGroupButton, &CDlgFieldChooser::SaveFieldGroup)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kAxisXRadio, &CDlgFieldChooser::OnAxisChanged)
    ON_CONTROL(BN_CLICKED, CDlgFieldChooser::kAxisYRadio, &CDlgFieldChooser::OnAxisChanged)
END_MESSAGE_MAP()

namespace {

// Follows the title of an available entry that has been chosen. It is part of the list text, so it
// must come off through UnmarkedFieldTitle before the title is used elsewhere.
constexpr char kChosenMark = '*';
constexpr char kQuoteGroup[] = "股票行情字段";
constexpr char kDetailGroup[] = "明细表";
constexpr char kUserGroupName[] = "自定义";
// Compared as exact text. The delete button is disabled for these groups, and SaveFieldGroup does
// not write them empty.
constexpr const char* kSystemFieldGroups[] = {"股票", "期货", "财务"};

constexpr char kHintTitle[] = "提示";
constexpr char kErrorTitle[] = "错误";
constexpr char kAxisLimitText[] = "已超过可设置选项的最大数目，建议您删除一些不常用的选项";
constexpr char kEmptySystemGroupText[] = "系统字段分组不允许为空！";
constexpr char kDeleteFieldText[] = " 您确定要删除该列吗？ ";
constexpr char kIndicatorPrompt[] = "请选择技术指标";
constexpr char kSaveAsCaption[] = "字段分组另存为...";
constexpr char kSaveAsPrompt[] = "输入字段分组名称:";

// The fixed columns a saved group starts with: 序 or 雷, 代码, 名称.
constexpr WORD kSequenceField = 10073;
constexpr WORD kRadarField = 10075;
constexpr WORD kCodeField = 10058;
constexpr WORD kNameField = 10047;

}  // namespace

// Creation through the runtime class needs a constructor without arguments; it opens the
// field-group form.
CDlgFieldChooser::CDlgFieldChooser() : CDlgFieldChooser(nullptr, kFieldGroupsTemplate) {}

CDlgFieldChooser::CDlgFieldChooser(CWnd* pParent, UINT nTemplate) : CZelBaseDialog(nTemplate, pParent) {
    SetDialogMode(static_cast<int>(nTemplate));
}

// Takes effect only before the window is created, because it swaps the template the dialog is
// built from. Mode 0 stands for the field groups. Template, help id and m_nMode are set together
// so that the bound controls match the form.
void CDlgFieldChooser::SetDialogMode(int mode) {
    m_nMode = mode != 0 ? static_cast<UINT>(mode) : kFieldGroupsTemplate;
    m_lpszTemplateName = MAKEINTRESOURCE(static_cast<WORD>(m_nMode));
    m_nIDHelp = m_nMode;
}

void CDlgFieldChooser::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kAvailableList, m_available);
    DDX_Control(pDX, kChosenList, m_chosen);
    // The combos are bound only in the modes whose template has them, so code shared by the modes
    // has to check m_nMode before reading them.
    if (m_nMode != kPageLinksTemplate) DDX_Control(pDX, kColumnGroupCombo, m_columnGroups);
    if (m_nMode == kFieldGroupsTemplate) DDX_Control(pDX, kFieldGroupCombo, m_fieldGroups);
}

BOOL CDlgFieldChooser::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // This mode has no group combos, so it leaves before the steps that fill and read them.
    if (m_nMode == kPageLinksTemplate) {
        OpenPageLinks();
        return TRUE;
    }
    // Must come before OpenFieldGroups, which ends in RefillAvailable and so reads the selected
    // column group.
    FillGroupCombo(kQuoteGroup, kDetailGroup);
    if (m_nMode == kFieldGroupsTemplate) {
        // The field groups' change fills the available list.
        OpenFieldGroups();
    } else {
        FillFieldList(kFillColumnGroup, m_available, kQuoteGroup, nullptr, CString());
    }
    if (m_nMode == kRankingTemplate) FillFieldList(kFillRankingItems, m_chosen, CString(), nullptr, CString());
    UpdateButtons();
    SyncSortNames();
    if (m_nMode == kStarAxesTemplate) SwitchStarAxis(false);
    return TRUE;
}

// The section names of the stored file are the group names. If the active grid has no group, or
// one that is not listed, nothing is selected and the change handler runs with an empty name.
void CDlgFieldChooser::OpenFieldGroups() {
    const plat::ProfileText groups = ReadFieldGroups();
    for (const std::string& name : groups.SectionNames()) m_fieldGroups.AddString(name.c_str());
    const CString current = ActiveGridFieldGroup();
    const int index = current.IsEmpty() ? CB_ERR : m_fieldGroups.FindStringExact(-1, current);
    if (index != CB_ERR) m_fieldGroups.SetCurSel(index);
    // Lends the file just read for the length of one call. The pointer goes to a local object, so
    // it must be cleared before this method returns.
    m_openingGroups = &groups;
    OnFieldGroupChanged();
    m_openingGroups = nullptr;
}

// An index out of range, including the -1 of an empty selection, gives an empty string, so callers
// may pass GetCurSel unchecked.
CString CDlgFieldChooser::ItemText(const CListBox& list, int index) {
    CString text;
    if (index >= 0 && index < list.GetCount()) list.GetText(index, text);
    return text;
}

// Empty in page-links mode, where the combo is not bound, and when nothing is selected.
CString CDlgFieldChooser::ColumnGroupText() const {
    CString text;
    if (m_nMode == kPageLinksTemplate) return text;
    const int index = m_columnGroups.GetCurSel();
    if (index >= 0) m_columnGroups.GetLBText(index, text);
    return text;
}

// Empty outside field-group mode, which makes SaveFieldGroup and HandGroupToGrid do nothing there.
CString CDlgFieldChooser::FieldGroupText() const {
    CString text;
    if (m_nMode != kFieldGroupsTemplate) return text;
    const int index = m_fieldGroups.GetCurSel();
    if (index >= 0) m_fieldGroups.GetLBText(index, text);
    return text;
}

void CDlgFieldChooser::EnableItem(UINT id, bool enable) {
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

// Hands the chosen list to the fill, so the chosen list has to be up to date before this is
// called.
void CDlgFieldChooser::RefillAvailable() {
    if (m_nMode == kPageLinksTemplate) {
        FillFieldList(kFillLinkedPages, m_available, CString(), nullptr, CString(), LinkedUnit());
        return;
    }
    FillFieldList(kFillColumnGroup, m_available, ColumnGroupText(), &m_chosen, CString());
}

BOOL CDlgFieldChooser::IsSystemFieldGroup(const CString& name) {
    // An empty name asks about the group selected in the combo; OnOK relies on that.
    const CString group = name.IsEmpty() ? FieldGroupText() : name;
    return std::any_of(std::begin(kSystemFieldGroups), std::end(kSystemFieldGroups),
                       [&group](const char* system) { return group == system; })
               ? TRUE
               : FALSE;
}

void CDlgFieldChooser::OnFieldGroupChanged() {
    const CString group = FieldGroupText();
    // The chosen list is filled first because RefillAvailable passes it on. Swapped, the available
    // list would be filled against the previous group's choice.
    FillFieldList(kFillFieldGroup, m_chosen, group, nullptr, CString());
    RefillAvailable();
    EnableItem(kDeleteGroupButton, !group.IsEmpty() && !IsSystemFieldGroup(group));
    EnableItem(kSaveGroupButton, !group.IsEmpty());
}

void CDlgFieldChooser::OnColumnGroupChanged() {
    RefillAvailable();
    UpdateButtons();
}

// Fields can be created only while the user's own column group is shown, and deleted only with one
// of its rows selected. OnNewField and OnDeleteField do not test the group again, so these states
// are what limits them.
void CDlgFieldChooser::UpdateButtons() {
    const bool userGroup = m_columnGroups.GetCurSel() >= 1 && ColumnGroupText() == kUserGroupName;
    EnableItem(kNewFieldButton, userGroup);
    EnableItem(kDeleteFieldButton, userGroup && m_available.GetCurSel() >= 0);
}

// Moves the selected entry of one list to the other and returns 1, or 0 when nothing is selected
// or the axis is full. Adding keeps the source row: "代码" becomes "代码*" on the left, and "代码" with
// the same item data goes to the right. Removing deletes the row on the right and takes the mark
// off on the left.
int CDlgFieldChooser::MoveItem(CListBox& source) {
    const int row = source.GetCurSel();
    if (row < 0) return 0;
    if (&source == &m_available) {
        if (m_nMode == kStarAxesTemplate && m_chosen.GetCount() >= kAxisFields) {
            ::MessageBox(m_hWnd, kAxisLimitText, kHintTitle, MB_ICONWARNING);
            return 0;
        }
        // The title is stripped first, so adding a marked entry again does not give it a second
        // mark.
        const CString text = UnmarkedFieldTitle(ItemText(m_available, row));
        const DWORD_PTR data = m_available.GetItemData(row);
        ReplaceFieldText(m_available, row, text + kChosenMark);
        // Steps to the next row so that repeated adding walks down the list; on the last row the
        // selection stays.
        m_available.SetCurSel(row + 1 < m_available.GetCount() ? row + 1 : row);
        // A prefix search: a title that begins with a chosen one counts as
        // chosen already.
        int chosen = m_chosen.FindString(-1, text);
        if (chosen == LB_ERR) {
            chosen = m_chosen.AddString(text);
            m_chosen.SetItemData(chosen, data);
        }
        m_chosen.SetCurSel(chosen);
        return 1;
    }
    const CString text = ItemText(m_chosen, row);
    m_chosen.DeleteString(static_cast<UINT>(row));
    // Selects the entry that moved up into the gap. Removing row 2 of 3 leaves two, and min(2, 1)
    // selects row 1; an emptied list gives -1, which selects nothing.
    m_chosen.SetCurSel(std::min(row, m_chosen.GetCount() - 1));
    // The marked title begins with the plain one, so the prefix search finds "代码*" for "代码". When
    // another column group is shown there may be no match, and then there is no mark to remove.
    const int available = m_available.FindString(-1, text);
    if (available != LB_ERR) {
        ReplaceFieldText(m_available, available, text);
        m_available.SetCurSel(available);
    }
    return 1;
}

void CDlgFieldChooser::AfterMove() {
    SyncSortNames();
    UpdateButtons();
}

void CDlgFieldChooser::OnDragListDoubleClick(CDragListBoxEx* pList, const CString&) {
    if (pList == nullptr) return;
    // The list that was clicked is the source, so a double click adds on one side and removes on
    // the other.
    MoveItem(*pList);
    AfterMove();
}

void CDlgFieldChooser::OnAdd() {
    MoveItem(m_available);
    AfterMove();
}

void CDlgFieldChooser::OnAddAll() {
    const int selected = m_available.GetCurSel();
    // MoveItem works on the selection, so each row is selected in turn. Adding does not delete
    // rows from this list, so the index can simply advance; a 0 means the axis limit was reached
    // and ends the loop.
    for (int row = 0; row < m_available.GetCount(); ++row) {
        m_available.SetCurSel(row);
        if (MoveItem(m_available) == 0) break;
    }
    m_available.SetCurSel(selected >= 0 ? selected : 0);
    AfterMove();
}

void CDlgFieldChooser::OnRemove() {
    MoveItem(m_chosen);
    AfterMove();
}

void CDlgFieldChooser::OnRemoveAll() {
    m_chosen.ResetContent();
    // Refilled against the list just emptied, so that the available entries match the new choice.
    RefillAvailable();
    const CString group = FieldGroupText();
    // A user's group is emptied in the file at once; a system group never.
    if (m_nMode == kFieldGroupsTemplate && !group.IsEmpty() && !IsSystemFieldGroup(group)) SaveFieldGroup();
    AfterMove();
}

// Does nothing at either end of the list or without a selection. The new index needs no correction
// after the deletion: moving row 1 down, old row 2 slides to 1 and the insertion at 2 lands behind
// it.
void CDlgFieldChooser::MoveUpDown(bool up) {
    const int row = m_chosen.GetCurSel();
    const int other = up ? row - 1 : row + 1;
    if (row < 0 || other < 0 || other >= m_chosen.GetCount()) return;
    const CString text = ItemText(m_chosen, row);
    // Read before the deletion, because inserting the text again does not bring the field id with
    // it.
    const DWORD_PTR data = m_chosen.GetItemData(row);
    m_chosen.DeleteString(static_cast<UINT>(row));
    m_chosen.SetItemData(m_chosen.InsertString(other, text), data);
    m_chosen.SetCurSel(other);
}

void CDlgFieldChooser::OnUp() {
    MoveUpDown(true);
    AfterMove();
}

void CDlgFieldChooser::OnDown() {
    MoveUpDown(false);
    AfterMove();
}

void CDlgFieldChooser::OnChosenSelected() { SyncSortNames(); }

void CDlgFieldChooser::OnNewField() {
    CompManRequest request(kCompManChooseFormula);
    request.first = const_cast<char*>(kIndicatorPrompt);
    // The prompt goes in through first, and the chosen formula comes back through second, which
    // stays null if none was picked.
    if (GetCompManLib()->OpenExpress(0, &request) == 0 || request.second == nullptr) return;
    const CString name = static_cast<CExpression*>(request.second)->GetName();
    const WORD field = NextFreeUserFieldId();
    // Id 0 means that no user field id is free. That, an empty name or a failed definition leaves
    // the lists unchanged.
    if (field == 0 || name.IsEmpty() || DefineUserColumn(field, name) == nullptr) return;
    FillFieldList(kFillColumnGroup, m_available, kUserGroupName, &m_chosen, CString());
    UpdateButtons();
}

void CDlgFieldChooser::OnDeleteField() {
    const int row = m_available.GetCurSel();
    if (row < 0) return;
    if (::MessageBox(m_hWnd, kDeleteFieldText, kHintTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // The definition goes first because its id is read from the row that the next line deletes.
    DeleteUserColumn(static_cast<WORD>(m_available.GetItemData(row)));
    m_available.DeleteString(static_cast<UINT>(row));
    UpdateButtons();
}

void CDlgFieldChooser::OnFieldFormat() {
    const int row = m_available.GetCurSel();
    if (row < 0) return;
    CDlgColumnFormat format(this);
    // The format dialog finds its field by title, so the mark has to come off. The null column
    // list makes it show the fields of the column group.
    format.SetColumns(ColumnGroupText(), UnmarkedFieldTitle(ItemText(m_available, row)), nullptr);
    if (format.DoModal() != IDOK) return;
    // Titles may have been edited, so the lists are filled again from the definitions.
    OnColumnGroupChanged();
    if (m_nMode == kFieldGroupsTemplate) OnFieldGroupChanged();
}

// Brings the fixed columns to the front and returns 1, or 0 when the list is empty or no code or
// name column can be had. For example 涨幅, 名称, 序, 代码 becomes 序, 代码, 名称, 涨幅: the remaining entries
// keep their order.
int CDlgFieldChooser::PlaceFixedColumns() {
    if (m_chosen.GetCount() == 0) return 0;
    struct Fixed {
        CString title;
        WORD field;
    };
    std::vector<Fixed> fixed;
    // Takes the chosen item of the field out of the list.
    const auto take = [this](WORD field) -> std::optional<Fixed> {
        // Returns straight after the deletion, so the loop does not go on with shifted row
        // numbers. At most one entry of the field is taken.
        for (int row = 0; row < m_chosen.GetCount(); ++row) {
            if (m_chosen.GetItemData(row) != field) continue;
            Fixed item{ItemText(m_chosen, row), field};
            m_chosen.DeleteString(static_cast<UINT>(row));
            return item;
        }
        return std::nullopt;
    };
    // 雷 when the list has it, else 序; the other one stays where it is.
    if (std::optional<Fixed> lead = take(kRadarField)) {
        fixed.push_back(*lead);
    } else if (std::optional<Fixed> sequence = take(kSequenceField)) {
        fixed.push_back(*sequence);
    }
    const std::optional<Fixed> code = take(kCodeField);
    const std::optional<Fixed> name = take(kNameField);
    if (code) fixed.push_back(*code);
    if (name) fixed.push_back(*name);
    // The quote group supplies these columns only when both are absent. If the list has just one
    // of them, the other is not added.
    if (!code && !name) {
        ColumnGroup* quotes = FindColumnGroup(kQuoteGroup);
        const ColumnDef* codeDef = quotes != nullptr ? quotes->Find(kCodeField) : nullptr;
        const ColumnDef* nameDef = quotes != nullptr ? quotes->Find(kNameField) : nullptr;
        if (codeDef == nullptr && nameDef == nullptr) return 0;
        if (codeDef != nullptr) fixed.push_back({codeDef->title, kCodeField});
        if (nameDef != nullptr) fixed.push_back({nameDef->title, kNameField});
    }
    // Ascending slots keep the order of the vector and push the remaining entries down.
    for (int slot = 0; slot < static_cast<int>(fixed.size()); ++slot) {
        m_chosen.SetItemData(m_chosen.InsertString(slot, fixed[slot].title), fixed[slot].field);
    }
    return 1;
}

void CDlgFieldChooser::SaveFieldGroup() {
    const CString group = FieldGroupText();
    if (group.IsEmpty()) return;
    // A system group keeps its stored fields rather than being overwritten with nothing; a user's
    // group may be saved empty.
    if (m_nMode == kFieldGroupsTemplate && IsSystemFieldGroup(group) && m_chosen.GetCount() == 0) return;
    WriteScheme(group, &m_chosen, kTemplColumnGroup);
}

void CDlgFieldChooser::OnSaveAs() {
    if (PlaceFixedColumns() == 0) return;
    CDlgPublicInput input(this);
    if (input.DoInput(kSaveAsCaption, kSaveAsPrompt, "", nullptr, 0) != IDOK || input.m_strText.IsEmpty()) return;
    const CString name = input.m_strText;
    int index = -1;
    for (int k = 0; k < m_fieldGroups.GetCount() && index < 0; ++k) {
        CString entry;
        m_fieldGroups.GetLBText(k, entry);
        // Case is ignored, so a name that differs only in case selects the existing entry instead
        // of adding a second one.
        if (entry.CompareNoCase(name) == 0) index = k;
    }
    if (index < 0) index = m_fieldGroups.AddString(name);
    m_fieldGroups.SetFocus();
    m_fieldGroups.SetCurSel(index);
    // Must come before OnFieldGroupChanged, which fills the chosen list from the stored group of
    // that name.
    WriteScheme(name, &m_chosen, kTemplColumnGroup);
    OnFieldGroupChanged();
}

void CDlgFieldChooser::OnDeleteGroup() {
    const int index = m_fieldGroups.GetCurSel();
    if (index < 0) return;
    // Taken before the combo entry is deleted, since the name is read from the selection.
    const CString name = FieldGroupText();
    const CString question = CString("您确定删除命名为:\"") + name + "\"的字段分组吗？";
    if (::MessageBox(m_hWnd, question, kHintTitle, MB_YESNO) != IDYES) return;
    m_fieldGroups.DeleteString(static_cast<UINT>(index));
    // Moves to the entry before, or to the first. If none is left nothing can be selected, and the
    // change handler then works with an empty name and disables both group buttons.
    m_fieldGroups.SetCurSel(index > 0 ? index - 1 : 0);
    DeleteTemplScheme(name, kTemplColumnGroup);
    OnFieldGroupChanged();
}

void CDlgFieldChooser::OnOK() {
    switch (m_nMode) {
    case kStarAxesTemplate: SaveStarAxes(); break;
    case kRankingTemplate: SaveRankingItems(); break;
    case kPageLinksTemplate: SavePageLinks(); break;
    default:
        // Refuses before anything is saved and leaves the dialog open, so the user can still add a
        // field.
        if (IsSystemFieldGroup(CString()) && m_chosen.GetCount() == 0) {
            ::MessageBox(m_hWnd, kEmptySystemGroupText, kErrorTitle, MB_ICONWARNING);
            return;
        }
        SaveFieldGroup();
        // Follows the save so that the scheme is stored under the name before the grid is given
        // it.
        HandGroupToGrid();
        break;
    }
    CZelBaseDialog::OnOK();
}

void CDlgFieldChooser::HandGroupToGrid() {
    // The cast gives null for a missing parent or one of another class, and then the group is only
    // saved. An empty chosen list is not handed on either.
    auto* grid = dynamic_cast<CKxGridTable*>(m_pParentWnd);
    const CString group = FieldGroupText();
    if (grid != nullptr && !group.IsEmpty() && m_chosen.GetCount() > 0) grid->SetSavedScheme(group);
}
