#include "outside/compman/detail/CFormulaManagerWnd.h"

#include "formula/CExpression.h"
#include "foundation/AppPath.h"
#include "outside/compman/detail/CFormulaFileDlg.h"
#include "outside/compman/detail/CompManLibrary.h"
#include "outside/compman/detail/FormulaFile.h"
#include "outside/compman/detail/FormulaStore.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/controls/NotifyStructs.h"

namespace {

constexpr char kManagerCaption[] = "公式管理器";

struct FormulaKindName {
    int kind;
    const char* name;
};

constexpr FormulaKindName kFormulaKindNames[] = {{1, "技术指标"}, {2, "条件选股"}, {4, "交易系统"}, {8, "五彩K线"}};

CString FormulaItemText(const CExpression& formula) {
    return formula.GetDescription().IsEmpty() ? formula.GetName()
                                              : formula.GetName() + " - " + formula.GetDescription();
}

}  // namespace

BEGIN_MESSAGE_MAP(CFormulaManagerWnd, CDialog)
    ON_COMMAND(kNewId, &CFormulaManagerWnd::OnNew)
    ON_COMMAND(kEditId, &CFormulaManagerWnd::OnEdit)
    ON_COMMAND(kDeleteId, &CFormulaManagerWnd::OnDelete)
    ON_COMMAND(kImportId, &CFormulaManagerWnd::OnImport)
    ON_COMMAND(kExportId, &CFormulaManagerWnd::OnExport)
    ON_NOTIFY(NM_DBLCLK, kTreeId, &CFormulaManagerWnd::OnTreeDoubleClick)
    ON_NOTIFY(TVN_SELCHANGED, kTreeId, &CFormulaManagerWnd::OnSelectionChanged)
END_MESSAGE_MAP()

CFormulaManagerWnd::CFormulaManagerWnd(compman::FormulaStore& store) : store_(store) {}

BOOL CFormulaManagerWnd::OnInitDialog() {
    CDialog::OnInitDialog();
    tree_.SubclassDlgItem(kTreeId, this);
    Refresh();
    return TRUE;
}

// The selection is found again by its formula's address: a removed
// formula is gone from the store, so its address is never read.
void CFormulaManagerWnd::Refresh() {
    const HTREEITEM selectedItem = tree_.GetSelectedItem();
    const DWORD_PTR selected = selectedItem ? tree_.GetItemData(selectedItem) : 0;
    const int kind = SelectedKind();
    tree_.DeleteAllItems();
    for (const FormulaKindName& kindName : kFormulaKindNames) {
        const HTREEITEM root = tree_.InsertItem(kindName.name);
        tree_.SetItemData(root, static_cast<DWORD_PTR>(kindName.kind));
        for (CExpression* formula : store_.List(kindName.kind)) {
            const HTREEITEM item = tree_.InsertItem(FormulaItemText(*formula), root);
            tree_.SetItemData(item, reinterpret_cast<DWORD_PTR>(formula));
        }
    }
    if (!SelectItemOf(kind, selected)) SelectKind(kind);
}

HTREEITEM CFormulaManagerWnd::KindItem(int kind) const {
    for (HTREEITEM root = tree_.GetRootItem(); root; root = tree_.GetNextSiblingItem(root)) {
        if (tree_.GetItemData(root) == static_cast<DWORD_PTR>(kind)) return root;
    }
    return HTREEITEM();
}

void CFormulaManagerWnd::SelectKind(int kind) {
    const HTREEITEM root = KindItem(kind);
    if (!root) return;
    tree_.Expand(root, TVE_EXPAND);
    tree_.SelectItem(root);
    ShowInfo();
}

bool CFormulaManagerWnd::SelectFormula(const CExpression* formula) {
    return formula != nullptr && SelectItemOf(formula->GetKind(), reinterpret_cast<DWORD_PTR>(formula));
}

bool CFormulaManagerWnd::SelectItemOf(int kind, DWORD_PTR data) {
    for (HTREEITEM item = tree_.GetChildItem(KindItem(kind)); item; item = tree_.GetNextSiblingItem(item)) {
        if (tree_.GetItemData(item) == data) {
            tree_.SelectItem(item);
            tree_.EnsureVisible(item);
            ShowInfo();
            return true;
        }
    }
    return false;
}

CExpression* CFormulaManagerWnd::SelectedFormula() const {
    const HTREEITEM item = tree_.m_hWnd ? tree_.GetSelectedItem() : HTREEITEM();
    return item && tree_.GetParentItem(item) ? reinterpret_cast<CExpression*>(tree_.GetItemData(item)) : nullptr;
}

int CFormulaManagerWnd::SelectedKind() const {
    HTREEITEM item = tree_.m_hWnd ? tree_.GetSelectedItem() : HTREEITEM();
    if (item && tree_.GetParentItem(item)) item = tree_.GetParentItem(item);
    return item ? static_cast<int>(tree_.GetItemData(item)) : CExpression::kTechnical;
}

void CFormulaManagerWnd::ShowInfo() {
    const CExpression* formula = SelectedFormula();
    CString info;
    if (formula != nullptr) {
        const CString values = CExpression::ParameterValuesText(*formula);
        info = FormulaItemText(*formula) + (values.IsEmpty() ? CString() : "  参数: " + values);
    }
    SetDlgItemText(kInfoId, info);
}

void CFormulaManagerWnd::OnSelectionChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    ShowInfo();
}

int CFormulaManagerWnd::Ask(const CString& text, UINT style) { return ::MessageBox(m_hWnd, text, kManagerCaption, style); }

void CFormulaManagerWnd::OnNew() { CompManLibrary::Instance().OpenEditor(nullptr, SelectedKind(), m_hWnd); }

void CFormulaManagerWnd::OnEdit() {
    if (CExpression* formula = SelectedFormula()) CompManLibrary::Instance().OpenEditor(formula, 0, m_hWnd);
}

void CFormulaManagerWnd::OnTreeDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    OnEdit();
}

void CFormulaManagerWnd::OnDelete() {
    CExpression* formula = SelectedFormula();
    if (formula == nullptr) return;
    if (store_.IsBuiltIn(*formula)) {
        Ask("系统公式不能删除", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString question;
    question.Format("确定删除公式 %s 吗?", formula->GetName().GetString());
    if (Ask(question, MB_YESNO | MB_ICONQUESTION) == IDYES) CompManLibrary::Instance().RemoveFormula(*formula);
}

void CFormulaManagerWnd::OnImport() {
    CFormulaFileDlg dialog("导入公式", GetAppPath(kPathSetting), this);
    if (dialog.DoModal() == IDOK) CompManLibrary::Instance().ImportFile(dialog.m_path, true, m_hWnd);
}

// The selected formula, or every formula of the selected kind.
void CFormulaManagerWnd::OnExport() {
    CExpression* formula = SelectedFormula();
    const std::vector<CExpression*> formulas =
        formula != nullptr ? std::vector<CExpression*>{formula} : store_.List(SelectedKind());
    if (formulas.empty()) {
        Ask("没有可以导出的公式", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const CString name = formula != nullptr ? formula->GetName() : CString("公式");
    CFormulaFileDlg dialog("导出公式", GetAppPath(kPathSetting) + name + ".fun", this);
    if (dialog.DoModal() != IDOK) return;
    CString outcome;
    if (compman::FormulaFile::Write(dialog.m_path, formulas)) {
        outcome.Format("导出了%d个公式", static_cast<int>(formulas.size()));
    } else {
        outcome = "无法写入文件 " + dialog.m_path;
    }
    Ask(outcome, MB_OK | MB_ICONINFORMATION);
}
