/*
 * Edits the common indicators in two list boxes, the left one with the technical formulas, the
 * right one with the common ones in order. Until OK only list rows change, no formula flag and no
 * stored list, so leaving without OK drops the edits. The lists are tied together by row text: a
 * marked left row carries the right row's text plus "*", which is why both are filled through
 * DisplayName. OK stores the right list, flags its formulas and sends the notices.
 */
#include "tools/settings/CCommonTechSetDlg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/CommonIndicatorList.h"
#include "formula/CompManRequest.h"
#include "formula/PublicFormulaObjects.h"
#include "messages/RegisteredMessages.h"
#include "outside/compman/CompManEntries.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/sys/ProfileBatch.h"
#include "shell/CCompManLib.h"

IMPLEMENT_DYNAMIC(CCommonTechSetDlg, CKxPropertyPageBase)

BEGIN_MESSAGE_MAP(CCommonTechSetDlg, CKxPropertyPageBase)
    ON_COMMAND(CCommonTechSetDlg::kAddButton, &CCommonTechSetDlg::OnAdd)
    ON_COMMAND(CCommonTechSetDlg::kAddAllButton, &CCommonTechSetDlg::OnAddAll)
    ON_COMMAND(CCommonTechSetDlg::kRemoveButton, &CCommonTechSetDlg::OnRemove)
    ON_COMMAND(CCommonTechSetDlg::kRemoveAllButton, &CCommonTechSetDlg::OnRemoveAll)
    ON_COMMAND(CCommonTechSetDlg::kUpButton, &CCommonTechSetDlg::OnUp)
    ON_COMMAND(CCommonTechSetDlg::kDownButton, &CCommonTechSetDlg::OnDown)
    ON_CONTROL(LBN_SELCHANGE, CCommonTechSetDlg::kCommonList, &CCommonTechSetDlg::OnCommonSelected)
    ON_CONTROL(LBN_SELCHANGE, CCommonTechSetDlg::kAllList, &CCommonTechSetDlg::OnAllSelected)
END_MESSAGE_MAP()

namespace {

constexpr char kCommonMark = '*';
constexpr int kDisplayNameLength = 63;
constexpr std::size_t kSortTextLength = 64;
// The formula manager hears of a changed common mark with this code.
constexpr WPARAM kCommonMarkNotice = 0x100A;

CExpression* FormulaOf(const CValue* node) { return node != nullptr ? const_cast<CValue*>(node)->GetExpression() : nullptr; }

void TellFormulaManager(CExpression* formula) {
    GetCompManLib()->OnMessage(g_msgCompileDragData, kCommonMarkNotice, reinterpret_cast<LPARAM>(formula));
}

}  // namespace

CCommonTechSetDlg::CCommonTechSetDlg(CWnd* pOwner) : CKxPropertyPageBase(IDD, pOwner) {}

CCommonTechSetDlg::~CCommonTechSetDlg() = default;

void CCommonTechSetDlg::DoDataExchange(CDataExchange* pDX) {
    CKxPropertyPageBase::DoDataExchange(pDX);
    DDX_Control(pDX, kCommonList, m_common);
    DDX_Control(pDX, kAllList, m_all);
}

// A formula named "A" and described as "B" gives "A-B", cut to 63 characters; without a formula
// the text is empty.
CString CCommonTechSetDlg::DisplayName(const CValue& node) {
    const CExpression* formula = FormulaOf(&node);
    if (formula == nullptr) return CString();
    const CString name = formula->GetDescription().IsEmpty() ? formula->GetName()
                                                             : formula->GetName() + "-" + formula->GetDescription();
    return name.Left(kDisplayNameLength);
}

// m_entries owns the entries, while the rows hold plain pointers to them. An entry stays until the
// dialog is destroyed, even after its row is deleted, and the unique_ptr keeps its address fixed
// while the vector grows.
CCommonTechSetDlg::IdTextEntry* CCommonTechSetDlg::NewEntry(CValue* node, const CString& text) {
    auto entry = std::make_unique<IdTextEntry>();
    entry->node = node;
    entry->strLabel = text;
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

// Without insert the row is deleted and put back at the same index, so the row count does not
// change. The delete drops the row's data pointer, which is set again here, and its selection,
// which callers must restore. An index equal to the count appends. The entry must not be null.
void CCommonTechSetDlg::PutRow(CDragListBoxEx& list, int index, const CString& text, IdTextEntry* entry, bool insert) {
    if (!insert) list.DeleteString(static_cast<UINT>(index));
    const int at = list.InsertString(index, text);
    entry->strLabel = text;
    list.SetItemDataPtr(at, entry);
    // Drawn whole now: a selection that follows redraws only its frame.
    if (list.IsWindowVisible()) list.UpdateWindow();
}

CString CCommonTechSetDlg::RowText(CDragListBoxEx& list, int index) {
    CString text;
    if (index >= 0 && index < list.GetCount()) list.GetText(index, text);
    return text;
}

BOOL CCommonTechSetDlg::OnInitDialog() {
    CKxPropertyPageBase::OnInitDialog();
    m_common.m_nKind = kDragMode;
    m_all.m_nKind = kDragMode;
    m_common.ResetContent();
    m_all.ResetContent();
    for (CValue* node : GetFormulaMap().Order()) {
        if (FormulaOf(node) == nullptr) continue;
        const CString text = DisplayName(*node);
        PutRow(m_common, m_common.GetCount(), text, NewEntry(node, text), true);
    }
    struct Record {
        CValue* node;
        CString text;
    };
    std::vector<Record> records;
    if (const CFormulaMap* formulas = GetPublicFormulaObjects().GetFormulaTable(0)) {
        for (CObject* object : formulas->Order()) {
            auto* node = dynamic_cast<CValue*>(object);
            const CExpression* formula = FormulaOf(node);
            if (formula == nullptr || formula->GetKind() != CExpression::kTechnical) continue;
            CString text = DisplayName(*node);
            // The mark comes from the formula's own flag, not from the right list filled above.
            if ((formula->GetFlags() & CExpression::kCommonIndicator) != 0) text += kCommonMark;
            records.push_back({node, text});
        }
    }
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        return std::strncmp(a.text.GetString(), b.text.GetString(), kSortTextLength) < 0;
    });
    // An indicator found in both lists has an entry for each, and the two entries point to the
    // same node.
    for (const Record& record : records) PutRow(m_all, m_all.GetCount(), record.text, NewEntry(record.node, record.text), true);
    m_common.SetCurSel(0);
    OnCommonSelected();
    OnAllSelected();
    return TRUE;
}

// Can be repeated for a marked row: "A*" is cut to "A" and marked once more, and the right list
// gets no second "A". Ends with the right row selected, while the left row loses its selection in
// the replacement.
void CCommonTechSetDlg::AddRow(int row) {
    CString name = RowText(m_all, row);
    if (name.Find(kCommonMark) >= 0) name = name.Left(name.GetLength() - 1);
    auto* entry = static_cast<IdTextEntry*>(m_all.GetItemDataPtr(row));
    PutRow(m_all, row, name + kCommonMark, entry, false);
    if (m_common.FindStringExact(-1, name) == LB_ERR) {
        PutRow(m_common, m_common.GetCount(), name, NewEntry(entry->node, name), true);
    }
    m_common.SetCurSel(m_common.FindStringExact(-1, name));
}

void CCommonTechSetDlg::OnAdd() {
    const int row = m_all.GetCurSel();
    if (row < 0) return;
    AddRow(row);
    // Moves on to the next row, so that repeated clicks add one row after another; on the last of
    // 5 rows min(5, 4) stays at 4.
    m_all.SetCurSel(std::min(row + 1, m_all.GetCount() - 1));
    OnCommonSelected();
    OnAllSelected();
}

void CCommonTechSetDlg::OnAddAll() {
    // Noted first because AddRow drops the selection; the index still fits afterwards, as rows are
    // replaced in place and their count does not change.
    const int selected = m_all.GetCurSel();
    for (int row = 0; row < m_all.GetCount(); ++row) AddRow(row);
    m_all.SetCurSel(selected >= 0 ? selected : 0);
    OnCommonSelected();
    OnAllSelected();
}

void CCommonTechSetDlg::Unmark(const CString& name) {
    for (int row = 0; row < m_all.GetCount(); ++row) {
        // The row of exactly that name and its mark: a name that holds
        // another is not taken for it.
        if (RowText(m_all, row) != name + kCommonMark) continue;
        PutRow(m_all, row, name, static_cast<IdTextEntry*>(m_all.GetItemDataPtr(row)), false);
        return;
    }
}

void CCommonTechSetDlg::OnRemove() {
    const int row = m_common.GetCurSel();
    if (row < 0) return;
    // Read before the row is deleted, since Unmark finds the left row by this text.
    const CString name = RowText(m_common, row);
    m_common.DeleteString(static_cast<UINT>(row));
    // Selects the row that moved up, or the new last one; an emptied list gives min(0, -1) = -1,
    // which selects nothing.
    m_common.SetCurSel(std::min(row, m_common.GetCount() - 1));
    Unmark(name);
    OnCommonSelected();
    OnAllSelected();
}

void CCommonTechSetDlg::OnRemoveAll() {
    // The left rows are found by the right rows' texts, so this has to come before the right list
    // is emptied.
    for (int row = 0; row < m_common.GetCount(); ++row) Unmark(RowText(m_common, row));
    m_common.ResetContent();
    OnCommonSelected();
    OnAllSelected();
}

// Swaps the row with a neighbour: from row 2 an offset of -1 exchanges rows 2 and 1 and leaves 1
// selected. Both texts and entries are read first because PutRow deletes the row it replaces.
// Without a selection, or past either end, nothing happens.
void CCommonTechSetDlg::MoveCommon(int offset) {
    const int row = m_common.GetCurSel();
    const int other = row + offset;
    if (row < 0 || other < 0 || other >= m_common.GetCount()) return;
    auto* moved = static_cast<IdTextEntry*>(m_common.GetItemDataPtr(row));
    auto* displaced = static_cast<IdTextEntry*>(m_common.GetItemDataPtr(other));
    const CString movedText = RowText(m_common, row);
    const CString displacedText = RowText(m_common, other);
    PutRow(m_common, other, movedText, moved, false);
    PutRow(m_common, row, displacedText, displaced, false);
    m_common.SetCurSel(other);
    OnCommonSelected();
}

void CCommonTechSetDlg::OnUp() { MoveCommon(-1); }

void CCommonTechSetDlg::OnDown() { MoveCommon(1); }

void CCommonTechSetDlg::EnableButton(UINT id, bool enable) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable ? TRUE : FALSE);
}

// With 3 rows, row 0 can go only down and row 2 only up; without a selection the row is -1 and all
// three buttons go off.
void CCommonTechSetDlg::OnCommonSelected() {
    const int row = m_common.GetCurSel();
    EnableButton(kDownButton, row >= 0 && row < m_common.GetCount() - 1);
    EnableButton(kUpButton, row > 0);
    EnableButton(kRemoveButton, row >= 0);
}

void CCommonTechSetDlg::OnAllSelected() {
    const int row = m_all.GetCurSel();
    EnableButton(kAddButton, row >= 0 && RowText(m_all, row).Find(kCommonMark) < 0);
}

void CCommonTechSetDlg::OnOK() {
    // Clears the flags of the old list before the list itself is changed below. A technical
    // indicator that stays common is therefore announced twice, once with the flag cleared and
    // once with it set.
    for (CValue* node : GetFormulaMap().Order()) {
        CExpression* formula = FormulaOf(node);
        if (formula == nullptr || formula->GetKind() != CExpression::kTechnical) continue;
        formula->ClearFlags(CExpression::kCommonIndicator);
        TellFormulaManager(formula);
    }
    std::vector<CExpression*> marked;
    {
        // Each change of the list rewrites the profile: the new list
        // reaches it in one write. The formula manager hears of the marks
        // after, outside the batch, whatever its listeners write.
        plat::ProfileBatch batch;
        // The 'd' call has to precede the '+' calls, which pass the right rows from the top down
        // and so carry their order over.
        LoadIndicatorList(nullptr, 0, 0, 'd');
        for (int row = 0; row < m_common.GetCount(); ++row) {
            auto* entry = static_cast<IdTextEntry*>(m_common.GetItemDataPtr(row));
            CExpression* formula = FormulaOf(entry->node);
            if (formula == nullptr) continue;
            formula->SetFlags(CExpression::kCommonIndicator);
            LoadIndicatorList(entry->node, 0, 0, '+');
            marked.push_back(formula);
        }
        batch.Commit();
    }
    for (CExpression* formula : marked) TellFormulaManager(formula);
    CompManRequest express(kCompManIndicatorsChanged);
    GetCompManLib()->OpenExpress(0, &express);
    CKxPropertyPageBase::OnOK();
}
