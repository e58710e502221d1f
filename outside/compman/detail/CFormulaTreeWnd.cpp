/*
 * Lists the store's formulas in a tree of two levels, with kinds at the root and formulas below.
 * The item data means different things on the two levels, a kind number at the root and a formula
 * address beneath, so the code checks for a parent before reading it as a formula. Refresh
 * rebuilds everything and then restores the selection from the values it saved.
 */
#include "outside/compman/detail/CFormulaTreeWnd.h"

#include "formula/CExpression.h"
#include "messages/RegisteredMessages.h"
#include "outside/compman/detail/CompManLibrary.h"
#include "outside/compman/detail/FormulaStore.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"

namespace {

struct TreeKindName {
    int kind;
    const char* name;
};

// The kinds are single bits, so a mask of 5 lists 技术指标 and 交易系统. The order here is the order in
// the tree.
constexpr TreeKindName kTreeKindNames[] = {{1, "技术指标"}, {2, "条件选股"}, {4, "交易系统"}, {8, "五彩K线"}};

constexpr WPARAM kDragFormula = 0x1002;

}  // namespace

BEGIN_MESSAGE_MAP(CFormulaTreeWnd, CTreeCtrl)
    ON_NOTIFY_REFLECT_EX(NM_DBLCLK, &CFormulaTreeWnd::OnDoubleClick)
END_MESSAGE_MAP()

CString CFormulaTreeWnd::ItemText(const CExpression& formula) {
    return formula.GetDescription().IsEmpty() ? formula.GetName()
                                              : formula.GetName() + " - " + formula.GetDescription();
}

void CFormulaTreeWnd::Refresh() {
    // The selection must be saved before DeleteAllItems, which takes the items and their data
    // away.
    const HTREEITEM selectedItem = GetSelectedItem();
    const DWORD_PTR selected = selectedItem ? GetItemData(selectedItem) : 0;
    const int kind = SelectedKind();
    DeleteAllItems();
    for (const TreeKindName& kindName : kTreeKindNames) {
        if ((kinds_ & kindName.kind) == 0) continue;
        const HTREEITEM root = InsertItem(kindName.name);
        SetItemData(root, static_cast<DWORD_PTR>(kindName.kind));
        for (CExpression* formula : store_.List(kindName.kind)) {
            SetItemData(InsertItem(ItemText(*formula), root), reinterpret_cast<DWORD_PTR>(formula));
        }
    }
    // If the formula is gone, its kind is selected instead. The same happens when a kind was
    // selected, as its number is no formula's address.
    if (!SelectItemOf(kind, selected)) SelectKind(kind);
}

HTREEITEM CFormulaTreeWnd::KindItem(int kind) const {
    for (HTREEITEM root = GetRootItem(); root; root = GetNextSiblingItem(root)) {
        if (GetItemData(root) == static_cast<DWORD_PTR>(kind)) return root;
    }
    return HTREEITEM();
}

void CFormulaTreeWnd::SelectKind(int kind) {
    const HTREEITEM root = KindItem(kind);
    if (!root) return;
    Expand(root, TVE_EXPAND);
    SelectItem(root);
}

bool CFormulaTreeWnd::SelectFormula(const CExpression* formula) {
    return formula != nullptr && SelectItemOf(formula->GetKind(), reinterpret_cast<DWORD_PTR>(formula));
}

// Searches the formulas directly below one kind and compares addresses as plain numbers.
bool CFormulaTreeWnd::SelectItemOf(int kind, DWORD_PTR data) {
    for (HTREEITEM item = GetChildItem(KindItem(kind)); item; item = GetNextSiblingItem(item)) {
        if (GetItemData(item) == data) {
            SelectItem(item);
            EnsureVisible(item);
            return true;
        }
    }
    return false;
}

CExpression* CFormulaTreeWnd::SelectedFormula() const {
    const HTREEITEM item = GetSelectedItem();
    // A root item holds a kind number, which must not be turned into a pointer, so only an item
    // with a parent gives a formula.
    return item && GetParentItem(item) ? reinterpret_cast<CExpression*>(GetItemData(item)) : nullptr;
}

int CFormulaTreeWnd::SelectedKind() const {
    HTREEITEM item = GetSelectedItem();
    // A formula's kind is read from its parent item, without touching the formula.
    if (item && GetParentItem(item)) item = GetParentItem(item);
    if (item) return static_cast<int>(GetItemData(item));
    // With nothing selected, the first kind in the mask answers: a mask of 12 gives 4.
    for (const TreeKindName& kindName : kTreeKindNames) {
        if ((kinds_ & kindName.kind) != 0) return kindName.kind;
    }
    return CExpression::kTechnical;
}

// TRUE keeps the notice from the parent.
BOOL CFormulaTreeWnd::OnDoubleClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CExpression* formula = SelectedFormula();
    const HWND program = CompManLibrary::Instance().ProgramWindow();
    // FALSE lets the parent window handle the double click, as the picker does. This also covers a
    // kind item and a program window that does not exist.
    if (!handsOver_ || formula == nullptr || !::IsWindow(program)) return FALSE;
    ::SendMessage(program, g_msgCompileDragData, kDragFormula, reinterpret_cast<LPARAM>(formula));
    return TRUE;
}
