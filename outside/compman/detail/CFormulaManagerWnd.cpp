/*
 * Shows the formula tree and carries out what the user asks for the selected entry. The commands
 * read the selection afresh: a selected formula is the target, and without one the selected kind
 * decides what a new formula starts as or what an export contains. Editing, deleting, importing
 * and the calculation windows are passed on to the library object, while exporting writes the
 * chosen formulas to a file from here.
 */
#include "outside/compman/detail/CFormulaManagerWnd.h"

#include <vector>

#include "formula/CExpression.h"
#include "outside/compman/detail/CompManLibrary.h"
#include "outside/compman/detail/FormulaFile.h"
#include "outside/compman/detail/FormulaStore.h"
#include "outside/compman/detail/SettingsFileChoice.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/NotifyStructs.h"

namespace {

constexpr char kManagerCaption[] = "公式管理器";

}  // namespace

BEGIN_MESSAGE_MAP(CFormulaManagerWnd, CCompManDialog)
    ON_COMMAND(kNewId, &CFormulaManagerWnd::OnNew)
    ON_COMMAND(kEditId, &CFormulaManagerWnd::OnEdit)
    ON_COMMAND(kDeleteId, &CFormulaManagerWnd::OnDelete)
    ON_COMMAND(kImportId, &CFormulaManagerWnd::OnImport)
    ON_COMMAND(kExportId, &CFormulaManagerWnd::OnExport)
    ON_COMMAND(kStatisticsId, &CFormulaManagerWnd::OnStatistics)
    ON_COMMAND(kValuesId, &CFormulaManagerWnd::OnValues)
    ON_NOTIFY(NM_DBLCLK, kTreeId, &CFormulaManagerWnd::OnTreeDoubleClick)
    ON_NOTIFY(TVN_SELCHANGED, kTreeId, &CFormulaManagerWnd::OnSelectionChanged)
END_MESSAGE_MAP()

CFormulaManagerWnd::CFormulaManagerWnd(compman::FormulaStore& store)
    : store_(store), tree_(store, compman::FormulaStore::kAllKinds) {}

BOOL CFormulaManagerWnd::OnInitDialog() {
    // The tree has to be attached to its control before Refresh fills it.
    tree_.SubclassDlgItem(kTreeId, this);
    CCompManDialog::OnInitDialog();
    tree_.Refresh();
    ShowInfo();
    return TRUE;
}

void CFormulaManagerWnd::ShowInfo() {
    const CExpression* formula = tree_.SelectedFormula();
    CString info;
    if (formula != nullptr) {
        const CString values = CExpression::ParameterValuesText(*formula);
        // A formula without parameters shows its item text alone.
        info = CFormulaTreeWnd::ItemText(*formula) + (values.IsEmpty() ? CString() : "  参数: " + values);
    }
    SetDlgItemText(kInfoId, info);
}

void CFormulaManagerWnd::OnSelectionChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    ShowInfo();
}

int CFormulaManagerWnd::Ask(const CString& text, UINT style) { return ::MessageBox(m_hWnd, text, kManagerCaption, style); }

void CFormulaManagerWnd::OnNew() { CompManLibrary::Instance().OpenEditor(nullptr, tree_.SelectedKind(), m_hWnd); }

void CFormulaManagerWnd::OnEdit() {
    // The kind passed is 0 because CFormulaEditorWnd takes a given formula's own kind and ignores
    // the argument.
    if (CExpression* formula = tree_.SelectedFormula()) CompManLibrary::Instance().OpenEditor(formula, 0, m_hWnd);
}

void CFormulaManagerWnd::OnTreeDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // With no formula selected OnEdit does nothing, and the 0 result lets the tree go on to open
    // or close the entry itself.
    OnEdit();
}

void CFormulaManagerWnd::OnDelete() {
    CExpression* formula = tree_.SelectedFormula();
    if (formula == nullptr) return;
    if (store_.IsBuiltIn(*formula)) {
        Ask("系统公式不能删除", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString question;
    question.Format("确定删除公式 %s 吗?", formula->GetName().GetString());
    if (Ask(question, MB_YESNO | MB_ICONQUESTION) == IDYES) CompManLibrary::Instance().RemoveFormula(*formula);
}

namespace {

// Pairs of label and pattern, with a double bar closing the list.
constexpr char kFormulaFileFilter[] = "公式文件 (*.fun)|*.fun|所有文件 (*.*)|*.*||";
constexpr compman::SettingsFileChoice kImportChoice{"fun", kFormulaFileFilter, "导入公式"};
constexpr compman::SettingsFileChoice kExportChoice{"fun", kFormulaFileFilter, "导出公式"};

}  // namespace

void CFormulaManagerWnd::OnImport() {
    const CString path = compman::ChooseSettingsFile(TRUE, kImportChoice, CString(), this);
    // An empty path means that no file was chosen, and nothing is imported.
    if (!path.IsEmpty()) CompManLibrary::Instance().ImportFile(path, true, m_hWnd);
}

// The selected formula, or every formula of the selected kind.
void CFormulaManagerWnd::OnExport() {
    // A selected formula is exported alone under its own name, MA giving MA.fun as the proposal;
    // otherwise the whole kind goes out with 公式.fun proposed. The empty test only matters for a
    // kind, as one selected formula makes a list of one.
    CExpression* formula = tree_.SelectedFormula();
    const std::vector<CExpression*> formulas =
        formula != nullptr ? std::vector<CExpression*>{formula} : store_.List(tree_.SelectedKind());
    if (formulas.empty()) {
        Ask("没有可以导出的公式", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const CString name = formula != nullptr ? formula->GetName() : CString("公式");
    const CString path = compman::ChooseSettingsFile(FALSE, kExportChoice, name + ".fun", this);
    if (path.IsEmpty()) return;
    CString outcome;
    if (compman::FormulaFile::Write(path, formulas)) {
        outcome.Format("导出了%d个公式", static_cast<int>(formulas.size()));
    } else {
        outcome = "无法写入文件 " + path;
    }
    Ask(outcome, MB_OK | MB_ICONINFORMATION);
}

// The statistics window needs a window that answers its requests, here requestWindow_ and not this
// manager.
void CFormulaManagerWnd::OnStatistics() { CompManLibrary::Instance().OpenBlockStatistics(requestWindow_); }

void CFormulaManagerWnd::OnValues() {
    CExpression* formula = tree_.SelectedFormula();
    if (formula == nullptr) {
        Ask("请先选择一个公式", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CompManLibrary::Instance().OpenFormulaValues(*formula, requestWindow_);
}
