/*
 * Lets the user pick, build, reorder, save and delete named lists of technical formulas. Selecting
 * a name in the combo loads its stored text into the list box, and editing changes the list box
 * and m_formulaNames together; the store sees the edits when SaveCombination runs. The two must
 * stay equal in length and order, since a list index is used directly as an index into the names.
 * Selecting in code raises no change notification, so handlers refresh the buttons themselves. The
 * default name is guarded twice, by disabled buttons and by checks before a save or delete.
 */
#include "tools/settings/CTechUnionDlg.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "formula/CExpression.h"
#include "formula/CompManRequest.h"
#include "formula/FavoriteEntryApi.h"
#include "frame/FavoriteListApi.h"
#include "formula/PublicFormulaObjects.h"
#include "frame/FramePromptApi.h"
#include "frame/NavigatorBarApi.h"
#include "outside/compman/CompManEntries.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/core/StringTable.h"
#include "shell/CCompManLib.h"
#include "shell/CDlgToolBarNavigator.h"

namespace {

constexpr int kUnionNameCombo = 10219;
constexpr int kUnionIndicatorList = 10211;
constexpr int kUnionSaveButton = 10060;
constexpr int kUnionDeleteButton = 10057;
constexpr int kUnionAddButton = 10207;
constexpr int kUnionRemoveButton = 10212;
constexpr int kUnionRemoveAllButton = 10210;
constexpr int kUnionUpButton = 10208;
constexpr int kUnionDownButton = 10209;
constexpr int kUnionSaveAsButton = 10213;

constexpr char kUnionDefaultName[] = "缺省";
// Uses the same ';' form that LoadCombination splits.
constexpr char kUnionDefaultIndicators[] = "VOL;MACD";
constexpr char kUnionNamePrompt[] = "指标组合名称：";
constexpr char kUnionNewNameTitle[] = "请输入指标组名称...";
constexpr char kUnionSaveAsTitle[] = "指标组合另存为...";
constexpr char kUnionNotice[] = "提示";
// The node of the navigator's favourites tree the names go under.
constexpr UINT kUnionFavouritesTitle = 30555;

bool UnionIsDefaultName(const CString& name) { return name.CompareNoCase(kUnionDefaultName) == 0; }

CString UnionRefusedNameText(const CString& name, const char* tail) {
    return CString("不能使用:") + name + tail;
}

// The favourites tree of the navigator bar; null while it has none.
CTreeCtrl* UnionFavouritesTree() {
    CDlgToolBarNavigator* bar = GetNavigatorBar(false);
    // The cast also gives null when the page found is no tree, so callers need to test only one
    // pointer.
    return bar != nullptr ? dynamic_cast<CTreeCtrl*>(bar->FindPage(CDlgToolBarNavigator::kFavouritesPage)) : nullptr;
}

// Looks at direct children only and wants the exact text; the first match wins, and a null item
// means none.
HTREEITEM UnionFindChild(const CTreeCtrl& tree, HTREEITEM parent, const CString& text) {
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item) == text) return item;
    }
    return HTREEITEM();
}

// The name appears under the favourites node of the navigator's tree.
void FileUnderFavourites(const CString& name) {
    CTreeCtrl* tree = UnionFavouritesTree();
    if (tree == nullptr) return;
    CString title;
    plat::StringTable::Load(kUnionFavouritesTitle, title);
    HTREEITEM node = UnionFindChild(*tree, TVI_ROOT, title);
    // The favourites node is made on demand, so the first saved combination finds a parent to go
    // under.
    if (!node) node = tree->InsertItem(title);
    // Saving the same combination again adds no second item.
    if (!UnionFindChild(*tree, node, name)) tree->InsertItem(name, node);
}

}  // namespace

IMPLEMENT_DYNAMIC(CTechUnionDlg, CKxPropertyPageBase)

BEGIN_MESSAGE_MAP(CTechUnionDlg, CKxPropertyPageBase)
    ON_CONTROL(CBN_SELCHANGE, kUnionNameCombo, &CTechUnionDlg::OnSelectCombination)
    ON_CONTROL(LBN_SELCHANGE, kUnionIndicatorList, &CTechUnionDlg::OnSelectIndicator)
    ON_COMMAND(kUnionUpButton, &CTechUnionDlg::OnMoveUp)
    ON_COMMAND(kUnionDownButton, &CTechUnionDlg::OnMoveDown)
    ON_COMMAND(kUnionRemoveButton, &CTechUnionDlg::OnRemove)
    ON_COMMAND(kUnionRemoveAllButton, &CTechUnionDlg::OnRemoveAll)
    ON_COMMAND(kUnionAddButton, &CTechUnionDlg::OnAdd)
    ON_COMMAND(kUnionSaveButton, &CTechUnionDlg::OnSave)
    ON_COMMAND(kUnionDeleteButton, &CTechUnionDlg::OnDelete)
    ON_COMMAND(kUnionSaveAsButton, &CTechUnionDlg::OnSaveAs)
END_MESSAGE_MAP()

CTechUnionDlg::CTechUnionDlg(CWnd* pOwner) : CKxPropertyPageBase(IDD, pOwner) {}

void CTechUnionDlg::DoDataExchange(CDataExchange* pDX) {
    CKxPropertyPageBase::DoDataExchange(pDX);
    // Until this exchange has run, m_names and m_indicators have no window behind them and the
    // handlers cannot use them.
    DDX_Control(pDX, kUnionNameCombo, m_names);
    DDX_Control(pDX, kUnionIndicatorList, m_indicators);
}

BOOL CTechUnionDlg::OnInitDialog() {
    CKxPropertyPageBase::OnInitDialog();
    std::vector<CString> names;
    GetFavoriteEntryNames(names);
    // Done before the combo is filled, so that a default entry written just now is listed too. An
    // existing one is left as it is.
    if (std::none_of(names.begin(), names.end(), UnionIsDefaultName)) {
        WriteFavoriteEntry(kUnionDefaultName, kUnionDefaultIndicators);
    }
    FillFavoriteCombo(&m_names);
    m_names.SetCurSel(0);
    OnSelectCombination();
    return TRUE;
}

// Gives an empty string when nothing is selected, for instance while a typed name is not yet in
// the list; callers take empty as "no combination".
CString CTechUnionDlg::SelectedName() const {
    CString name;
    const int selected = m_names.GetCurSel();
    if (selected >= 0) m_names.GetLBText(selected, name);
    return name;
}

void CTechUnionDlg::OnSelectCombination() {
    LoadCombination(SelectedName());
    UpdateCombinationButtons();
    UpdateIndicatorButtons();
}

void CTechUnionDlg::LoadCombination(const CString& name) {
    m_indicators.ResetContent();
    m_formulaNames.clear();
    // The list is already cleared here, so having no selection shows an empty list rather than the
    // previous combination.
    if (name.IsEmpty()) return;
    const CString value = ReadFavoriteEntry(name);
    int start = 0;
    // For "VOL;MACD" (length 8) the first pass takes 0 to 3, "VOL"; the second starts at 4, finds
    // no ';' and takes up to 8, "MACD"; start becomes 9 and the loop ends. Empty parts, as from a
    // trailing ';' or an empty value, are skipped.
    while (start <= value.GetLength()) {
        int end = value.Find(';', start);
        if (end < 0) end = value.GetLength();
        const CString part = value.Mid(start, end - start);
        CExpression* formula =
            part.IsEmpty() ? nullptr : GetPublicFormulaObjects().FindFormula(part, CExpression::kTechnical);
        if (formula != nullptr) AppendFormula(*formula);
        start = end + 1;
    }
}

// The list shows "name-description" while m_formulaNames takes the bare name, which is what gets
// saved. Both are appended here together; the list box must not sort, or the indexes would no
// longer match.
void CTechUnionDlg::AppendFormula(CExpression& formula) {
    CString text = formula.GetName();
    if (!formula.GetDescription().IsEmpty()) text += "-" + formula.GetDescription();
    m_indicators.AddString(text);
    m_formulaNames.push_back(formula.GetName());
}

void CTechUnionDlg::EnableButton(int id, bool enable) {
    // A control that the template lacks is passed over.
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable ? TRUE : FALSE);
}

void CTechUnionDlg::UpdateCombinationButtons() {
    const CString name = SelectedName();
    const bool editable = !UnionIsDefaultName(name);
    EnableButton(kUnionSaveButton, !name.IsEmpty() && editable);
    EnableButton(kUnionDeleteButton, !name.IsEmpty() && editable);
    // Add stays enabled even with no name selected, because OnAdd then asks for one; Save and
    // Delete need a selection.
    EnableButton(kUnionAddButton, editable);
}

void CTechUnionDlg::UpdateIndicatorButtons() {
    const bool editable = !UnionIsDefaultName(SelectedName());
    const int selected = m_indicators.GetCurSel();
    const int count = m_indicators.GetCount();
    // With three items, selecting 0 allows only down and selecting 2 only up. Without a selection
    // (-1) down, up and remove are all off.
    EnableButton(kUnionDownButton, editable && selected >= 0 && selected < count - 1);
    EnableButton(kUnionUpButton, editable && selected > 0);
    EnableButton(kUnionRemoveButton, editable && selected >= 0);
    EnableButton(kUnionRemoveAllButton, editable && count > 0);
}

void CTechUnionDlg::OnSelectIndicator() { UpdateIndicatorButtons(); }

void CTechUnionDlg::SwapWithNeighbour(int offset) {
    const int selected = m_indicators.GetCurSel();
    const int other = selected + offset;
    // Covers no selection as well as a move past either end: item 0 moved by -1 gives other = -1.
    if (selected < 0 || other < 0 || other >= m_indicators.GetCount()) return;
    CString selectedText;
    CString otherText;
    m_indicators.GetText(selected, selectedText);
    m_indicators.GetText(other, otherText);
    // A list box cannot change an item's text in place, so each of the two is deleted and inserted
    // again at its own index. The count is unchanged after each round, which keeps the second
    // index valid.
    for (const auto& [index, text] : {std::pair{selected, otherText}, std::pair{other, selectedText}}) {
        m_indicators.DeleteString(static_cast<UINT>(index));
        m_indicators.InsertString(index, text);
    }
    std::swap(m_formulaNames[static_cast<std::size_t>(selected)], m_formulaNames[static_cast<std::size_t>(other)]);
    // Deleting the items lost the selection; it is set on the moved item, so repeated clicks carry
    // the same formula further.
    m_indicators.SetCurSel(other);
    UpdateIndicatorButtons();
}

void CTechUnionDlg::OnMoveUp() { SwapWithNeighbour(-1); }

void CTechUnionDlg::OnMoveDown() { SwapWithNeighbour(1); }

void CTechUnionDlg::OnRemove() {
    const int selected = m_indicators.GetCurSel();
    if (selected < 0) return;
    m_indicators.DeleteString(static_cast<UINT>(selected));
    m_formulaNames.erase(m_formulaNames.begin() + selected);
    // Selects the item before the removed one: removing 2 selects 1, removing 0 selects the new 0.
    // On an emptied list nothing gets selected and the buttons go off.
    m_indicators.SetCurSel(selected > 0 ? selected - 1 : 0);
    UpdateIndicatorButtons();
}

void CTechUnionDlg::OnRemoveAll() {
    m_indicators.ResetContent();
    m_formulaNames.clear();
    UpdateIndicatorButtons();
}

// TRUE means refused, with the message already shown, so callers just stop.
BOOL CTechUnionDlg::RefuseDefaultName(const CString& name) {
    if (!UnionIsDefaultName(name)) return FALSE;
    ::MessageBox(m_hWnd, UnionRefusedNameText(name, " 作为指标组合名！"), kUnionNotice, MB_OK);
    return TRUE;
}

void CTechUnionDlg::SelectName(const CString& name) {
    int index = m_names.FindStringExact(-1, name);
    if (index < 0) index = m_names.AddString(name);
    // Uses the index returned by the search or by AddString, as a sorting combo may not put a new
    // name last.
    m_names.SetCurSel(index);
    UpdateCombinationButtons();
}

void CTechUnionDlg::OnAdd() {
    CString name;
    // Reads the combo's text rather than its selection, so a name just typed counts.
    m_names.GetWindowText(name);
    name.Trim();
    const bool known = !name.IsEmpty() && m_names.FindStringExact(-1, name) >= 0;
    if (name.IsEmpty()) name = InputTextDialog(kUnionNewNameTitle, kUnionNamePrompt, nullptr, nullptr, 0);
    if (name.IsEmpty() || RefuseDefaultName(name)) return;
    // A new name is stored at once with the formulas listed now. The formula chosen below only
    // joins the list and is stored by a later save.
    if (!known) {
        SelectName(name);
        SaveCombination();
    }
    CompManRequest request(kCompManChooseFormula);
    request.reserved2 = static_cast<std::uint32_t>(m_hWnd.value);
    if (GetCompManLib()->OpenExpress(0, &request) == 0 || request.second == nullptr) return;
    AppendFormula(*static_cast<CExpression*>(request.second));
    UpdateIndicatorButtons();
}

BOOL CTechUnionDlg::SaveCombination() {
    CString name;
    m_names.GetWindowText(name);
    name.Trim();
    if (name.IsEmpty()) {
        std::vector<CString> names;
        GetFavoriteEntryNames(names);
        name = InputTextDialog(kUnionSaveAsTitle, kUnionNamePrompt, nullptr, &names, 0);
        if (name.IsEmpty()) return FALSE;
    }
    if (RefuseDefaultName(name)) return FALSE;
    // Runs before the write, so the combo shows the saved name as its selection, also when the
    // name came from the prompt.
    SelectName(name);
    std::vector<FavoriteGroup> groups;
    for (const CString& formula : m_formulaNames) groups.push_back({formula, {}});
    WriteFavoriteGroups(name, groups);
    FileUnderFavourites(name);
    return TRUE;
}

void CTechUnionDlg::OnSave() { SaveCombination(); }

void CTechUnionDlg::OnDelete() {
    const int selected = m_names.GetCurSel();
    if (selected < 0) return;
    const CString name = SelectedName();
    if (UnionIsDefaultName(name)) {
        ::MessageBox(m_hWnd, "“缺省”组合图不能删除!", kUnionNotice, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString question;
    question.Format("你确定要删除命名为：“%s”的指标组合图？", name.GetString());
    if (::MessageBox(m_hWnd, question, "提示：", MB_YESNO) != IDYES) return;
    WriteFavoriteEntry(name, nullptr);
    m_names.DeleteString(static_cast<UINT>(selected));
    // Moves to the previous name, or stays at 0, and the call below reloads the list for it.
    m_names.SetCurSel(selected > 0 ? selected - 1 : 0);
    OnSelectCombination();
}

void CTechUnionDlg::OnSaveAs() {
    std::vector<CString> names;
    GetFavoriteEntryNames(names);
    CString name = InputTextDialog(kUnionSaveAsTitle, kUnionNamePrompt, nullptr, &names, 0);
    // Asks again until the name is not the default one or the user declines; an empty name leaves
    // the loop and ends the command below.
    while (UnionIsDefaultName(name)) {
        if (::MessageBox(m_hWnd, UnionRefusedNameText(name, " 作为指标组合名!\n要重新输入吗？"), kUnionNotice, MB_YESNO) !=
            IDYES) {
            return;
        }
        name = InputTextDialog(kUnionSaveAsTitle, kUnionNamePrompt, nullptr, &names, 0);
    }
    if (name.IsEmpty()) return;
    // Must precede SaveCombination, which takes its name from the combo's text.
    SelectName(name);
    SaveCombination();
    // Reloads the list from the store and refreshes the indicator buttons, which were off if the
    // copy was made from the default combination.
    OnSelectCombination();
}
