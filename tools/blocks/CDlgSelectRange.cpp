/*
 * Fills one tick list from a source that m_nMode selects and turns the ticks into that mode's
 * result. The range mode asks the owner for its current range while filling and sends it the new
 * one on OK. The common block mode rewrites its section of the user definition file on OK. The
 * indicator mode applies each tick as it happens, so OK has nothing left to save there. The mode
 * must be set before the dialog opens, because the column and the rows are built once in
 * OnInitDialog.
 */
#include "tools/blocks/CDlgSelectRange.h"

#include <algorithm>

#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/CommonIndicatorList.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/BlockFolder.h"
#include "foundation/BlockLists.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CDataExchange.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ListViewConstants.h"
#include "formula/MarketCategoriesApi.h"
#include "formula/StockQueryApi.h"

namespace {

constexpr int kRangeList = 1038;
constexpr BYTE kTickListType = 18;
constexpr char kCommonBlockSection[] = "常用板块";
constexpr char kIndicatorColumn[] = "No Header";

// The entry the row stands for: its text begins the entry's name and
// their item data agree.
bool IsInRange(const std::vector<NameValuePair>& range, const CString& text, int data) {
    // Block rows share the one data value kRangeBlockEntry, so among blocks the name decides; a
    // category row must also agree in its kind.
    return std::any_of(range.begin(), range.end(), [&](const NameValuePair& entry) {
        return entry.value == data && entry.name.Left(text.GetLength()) == text;
    });
}

// A name found in either definition file counts as common. The files are read again on each call,
// so FillCommonBlocks reads them for every block it lists.
bool IsCommonBlock(const CString& name) {
    for (const char* file : {kSystemBlockDefinitions, kUserBlockDefinitions}) {
        std::vector<CString> keys;
        GetPublicData()->ReadSectionKeys(kCommonBlockSection, keys, GetBlockFolderFile(file));
        if (std::any_of(keys.begin(), keys.end(), [&](const CString& key) { return key == name; })) return true;
    }
    return false;
}

// Gives null for a null entry, an entry that is no CValue, a value without an expression and an
// expression of another kind, so callers need only the one test.
CExpression* IndicatorOf(CObject* entry) {
    auto* value = dynamic_cast<CValue*>(entry);
    CExpression* expression = value != nullptr ? value->GetExpression() : nullptr;
    return expression != nullptr && expression->GetKind() == CExpression::kTechnical ? expression : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSelectRange, CZelBaseDialog)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgSelectRange::OnCompileDragData)
END_MESSAGE_MAP()

CDlgSelectRange::CDlgSelectRange(CWnd* pOwner) : CZelBaseDialog(IDD, pOwner), m_pOwner(pOwner) {}

void CDlgSelectRange::DoDataExchange(CDataExchange* pDX) { DDX_ControlEx(pDX, kRangeList, m_list); }

BOOL CDlgSelectRange::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    m_list.SetListType(kTickListType);
    CRect client;
    m_list.GetClientRect(&client);
    // The sort style has to be on before the first row goes in, because the list places each row
    // by its text as it is inserted.
    if (m_nMode == kIndicatorMode) m_list.ModifyStyle(0, LVS_SORTASCENDING);
    m_list.InsertColumn(0, m_nMode == kIndicatorMode ? kIndicatorColumn : "", LVCFMT_LEFT, client.Width() - 20);
    switch (m_nMode) {
        case kRangeMode: FillRange(); break;
        case kIndicatorMode: FillIndicators(); break;
        case kCommonBlockMode: FillCommonBlocks(); break;
        default: break;
    }
    return TRUE;
}

void CDlgSelectRange::AddRow(const CString& text, LPARAM data, bool ticked) {
    // In the sorted indicator list the row may land elsewhere than at the end, so the data must go
    // to the index InsertItem returns, not to the old item count.
    const int row = m_list.InsertItem(m_list.GetItemCount(), text, ticked ? 1 : 0);
    m_list.SetItemData(row, static_cast<DWORD_PTR>(data));
}

// Categories, then every block; those of the owner's range ticked.
void CDlgSelectRange::FillRange() {
    if (m_pOwner == nullptr) return;
    const auto* current = reinterpret_cast<const std::vector<NameValuePair>*>(
        m_pOwner->SendMessage(g_msgCompileData, kAskCurrentRange, reinterpret_cast<LPARAM>(this)));
    // The answer points at a vector of the owner's; it is copied here, and a null answer becomes
    // an empty range, which ticks nothing.
    const std::vector<NameValuePair> range = current != nullptr ? *current : std::vector<NameValuePair>{};
    for (const MarketCategory& category : CollectMarketCategories(0, {})) {
        AddRow(category.name, category.kind, IsInRange(range, category.name, category.kind));
    }
    std::vector<CString> blocks;
    GetPublicData()->FillBlockList(BlockFiles, &blocks);
    for (const CString& block : blocks) AddRow(block, kRangeBlockEntry, IsInRange(range, block, kRangeBlockEntry));
}

void CDlgSelectRange::FillIndicators() {
    const CFormulaMap* formulas = GetPublicFormulaObjects().GetFormulaTable(0);
    if (formulas == nullptr) return;
    for (CObject* entry : formulas->Order()) {
        const CExpression* indicator = IndicatorOf(entry);
        if (indicator == nullptr) continue;
        // The row reads name, hyphen, description: "MA" with the description "X" shows as "MA-X".
        // Without a description the hyphen is left out too.
        CString text = indicator->GetName();
        if (!indicator->GetDescription().IsEmpty()) text += "-" + indicator->GetDescription();
        // The row keeps the table entry rather than its expression, because OnCompileDragData
        // needs the entry for LoadIndicatorList and can get the expression from it again.
        AddRow(text, reinterpret_cast<LPARAM>(entry), (indicator->GetFlags() & CExpression::kCommonIndicator) != 0);
    }
}

void CDlgSelectRange::FillCommonBlocks() {
    std::vector<CString> blocks;
    GetPublicData()->FillBlockList(BlockFiles, &blocks);
    for (const CString& block : blocks) AddRow(block, kRangeBlockEntry, IsCommonBlock(block));
}

// Ticking an indicator makes it a common indicator at once.
LRESULT CDlgSelectRange::OnCompileDragData(WPARAM, LPARAM lParam) {
    const auto* item = reinterpret_cast<const LVITEM*>(lParam);
    // The mode is tested before the item data is used: in the other modes that data is a plain
    // number, and treating it as an object pointer would be invalid.
    if (m_nMode != kIndicatorMode || item == nullptr) return 0;
    auto* entry = reinterpret_cast<CObject*>(item->lParam);
    CExpression* indicator = IndicatorOf(entry);
    if (indicator == nullptr) return 0;
    // Image 1 is the ticked state, as in AddRow. The flag and the indicator list change together;
    // the flag is what ticks the row when the dialog is filled the next time.
    if (item->iImage == 1) {
        indicator->SetFlags(CExpression::kCommonIndicator);
        LoadIndicatorList(entry, 0, 0, '+');
    } else {
        indicator->ClearFlags(CExpression::kCommonIndicator);
        LoadIndicatorList(entry, 0, 0, '-');
    }
    return 0;
}

std::vector<NameValuePair> CDlgSelectRange::TickedRows() const {
    std::vector<NameValuePair> ticked;
    m_list.GetCheckedItems(ticked);
    return ticked;
}

void CDlgSelectRange::OnOK() {
    const std::vector<NameValuePair> ticked = TickedRows();
    if (m_nMode == kRangeMode) {
        // Only the range mode refuses an empty choice. In the common block mode no ticks is a
        // valid answer and leaves no names written.
        if (ticked.empty()) {
            ::MessageBox(m_hWnd, "对不起，您还没有选取分类，请重新选择！", "提示", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        CollectRangeStocks(ticked);
        // The owner gets the address of a local vector, valid only until SendMessage returns, so
        // it must copy what it wants to keep.
        if (m_pOwner != nullptr)
            m_pOwner->SendMessage(g_msgCompileData, kRangeChosen, reinterpret_cast<LPARAM>(&ticked));
    } else if (m_nMode == kCommonBlockMode) {
        WriteCommonBlocks(ticked);
    }
    CZelBaseDialog::OnOK();
}

void CDlgSelectRange::WriteCommonBlocks(const std::vector<NameValuePair>& ticked) {
    const CString file = GetBlockFolderFile(kUserBlockDefinitions);
    // A null key drops the whole section, as in the Windows profile functions. The loop below only
    // adds names, so without this step blocks that were unticked would stay common.
    IniWriteString(kCommonBlockSection, nullptr, nullptr, file);
    for (const NameValuePair& block : ticked) {
        GetPublicData()->WriteBlockDefinitions(block.name, kCommonBlockSection, file, BlockDefinitionOp::AddName);
    }
}
