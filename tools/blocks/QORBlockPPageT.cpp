/*
 * Builds a block's stock list by moving rows between two list boxes, the found stocks and the
 * chosen ones. The market class fills the market combo, whose items carry sub-market types, and
 * FillFound queries the stocks of those types. A row's text serves both for display and for the
 * duplicate test, while its item data holds the CStockInfo pointer that ChosenStocks hands back,
 * so the two must travel together. The pointers are borrowed; nothing here frees them.
 */
#include "tools/blocks/QORBlockPPageT.h"

#include <iterator>

#include "comm/BlockFileReaders.h"
#include "comm/CMarketTable.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "formula/StockQueryApi.h"
#include "grid/SubMarketDisplayName.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/ListBoxConstants.h"

namespace {

constexpr int kPageClassCombo = 10372;
constexpr int kPageMarketCombo = 10373;
constexpr int kPageFieldCombo = 10374;
constexpr int kPageSearchEdit = 10375;
constexpr int kPageFilterButton = 10376;
constexpr int kPageChosenList = 10008;
constexpr int kPageFoundList = 10004;
constexpr int kPageAddButton = 10377;
constexpr int kPageAddAllButton = 10378;
constexpr int kPageRemoveButton = 10379;
constexpr int kPageRemoveAllButton = 10380;
constexpr int kPageUpButton = 10381;
constexpr int kPageDownButton = 10382;
struct MarketClass {
    const char* name;
    WORD kind;
};
// Indexed by the class combo's selection, so the entries must stay in the same order as the
// combo's rows.
constexpr MarketClass kPageClasses[] = {
    {"股票", 0x1000}, {"港股", 0x2000}, {"期货", 0x4000}, {"外盘", 0x5000}, {"外汇", 0x8000}};
constexpr int kPageNameField = 1;
constexpr WORD kPageBlockQuoteKind = 0x1400;
constexpr WORD kPageFirstOtherKind = 0xF000;

// Code "600000" with name "ABC" gives "600000 ABC"; without a name the row is just "600000".
// MoveRow and LoadBlock compare rows by this text.
CString RowText(const CStockInfo& stock) {
    const CString code = stock.code.GetCode();
    const CString name = stock.GetName();
    return name.IsEmpty() ? code : code + " " + name;
}

}  // namespace

BEGIN_MESSAGE_MAP(QORBlockPPageT, CZelBaseDialog)
    ON_CONTROL(CBN_SELCHANGE, kPageClassCombo, &QORBlockPPageT::OnClassChange)
    ON_CONTROL(CBN_SELCHANGE, kPageMarketCombo, &QORBlockPPageT::OnMarketChange)
    ON_CONTROL(BN_CLICKED, kPageFilterButton, &QORBlockPPageT::OnFilter)
    ON_CONTROL(EN_CHANGE, kPageSearchEdit, &QORBlockPPageT::OnFilter)
    ON_CONTROL(BN_CLICKED, kPageAddButton, &QORBlockPPageT::OnAdd)
    ON_CONTROL(LBN_DBLCLK, kPageFoundList, &QORBlockPPageT::OnAdd)
    ON_CONTROL(BN_CLICKED, kPageAddAllButton, &QORBlockPPageT::OnAddAll)
    ON_CONTROL(BN_CLICKED, kPageRemoveButton, &QORBlockPPageT::OnRemove)
    ON_CONTROL(LBN_DBLCLK, kPageChosenList, &QORBlockPPageT::OnRemove)
    ON_CONTROL(BN_CLICKED, kPageRemoveAllButton, &QORBlockPPageT::OnRemoveAll)
    ON_CONTROL(BN_CLICKED, kPageUpButton, &QORBlockPPageT::OnMoveUp)
    ON_CONTROL(BN_CLICKED, kPageDownButton, &QORBlockPPageT::OnMoveDown)
END_MESSAGE_MAP()

QORBlockPPageT::QORBlockPPageT() : CZelBaseDialog(IDD, nullptr) {}

void QORBlockPPageT::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kPageClassCombo, m_classes);
    DDX_Control(pDX, kPageMarketCombo, m_markets);
    DDX_Control(pDX, kPageFieldCombo, m_fields);
    DDX_Control(pDX, kPageChosenList, m_chosen);
    DDX_Control(pDX, kPageFoundList, m_found);
}

BOOL QORBlockPPageT::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    for (const MarketClass& marketClass : kPageClasses) m_classes.AddString(marketClass.name);
    m_classes.SetCurSel(0);
    FillMarkets();
    m_fields.AddString("代码");
    m_fields.AddString("名称");
    m_fields.SetCurSel(0);
    FillFound(CString());
    return TRUE;
}

void QORBlockPPageT::FillMarkets() {
    m_markets.ResetContent();
    m_markets.SetItemData(m_markets.AddString("全部"), 0);
    // GetCurSel gives -1 without a selection; the max turns that into the first class instead of
    // reading before the array.
    const WORD marketClass = kPageClasses[std::max(m_classes.GetCurSel(), 0)].kind;
    // Held until the method returns, because the collected table pointers and their sub-market
    // records are read all through the loops.
    const MarketTableLock lock = LockMarketTables();
    std::vector<CMarketTable*> tables;
    CollectMarketTables(marketClass, tables);
    for (const CMarketTable* table : tables) {
        const WORD kind = table->marketImage.header.marketType;
        // Kind 0x1400 and everything from 0xF000 up is left out: 0xF100 is skipped, 0x1100 stays.
        if (kind == kPageBlockQuoteKind || kind >= kPageFirstOtherKind) continue;
        for (int i = 0; i < table->GetSubMarketCount(); ++i) {
            const SubMarketRecord& sub = table->marketImage.subMarkets[i];
            const CString name = SubMarketDisplayName(SubMarketFieldName(sub.name));
            // A sub-market without a display name gets no row, so its type isn't searched under
            // "全部" either.
            if (name.IsEmpty()) continue;
            m_markets.SetItemData(m_markets.AddString(name), sub.subMarketType);
        }
    }
    m_markets.SetCurSel(0);
}

void QORBlockPPageT::FillFound(const CString& filter) {
    m_found.ResetContent();
    const int chosen = m_markets.GetCurSel();
    std::vector<WORD> kinds;
    if (chosen > 0) {
        kinds.push_back(static_cast<WORD>(m_markets.GetItemData(chosen)));
    } else {
        // Starts at 1 because row 0 is "全部" itself and its data is only a placeholder 0. All
        // stocks of the class are thus found by querying each listed sub-market in turn.
        for (int row = 1; row < m_markets.GetCount(); ++row) kinds.push_back(static_cast<WORD>(m_markets.GetItemData(row)));
    }
    const bool byName = m_fields.GetCurSel() == kPageNameField;
    for (WORD kind : kinds) {
        for (CStockInfo* stock : QueryCategoryStocks(kind)) {
            // By name the whole row text is searched, so part of a code matches there too; by code
            // the name plays no role.
            const CString searched = byName ? RowText(*stock) : stock->code.GetCode();
            if (filter.IsEmpty() || searched.Find(filter) >= 0) AddRow(m_found, stock);
        }
    }
}

void QORBlockPPageT::AddRow(CListBox& list, CStockInfo* stock) {
    // AddString returns the row where the text landed, which need not be the last one if the list
    // box sorts; the pointer must be attached to that row.
    const int row = list.AddString(RowText(*stock));
    list.SetItemDataPtr(row, stock);
}

void QORBlockPPageT::LoadBlock(const CString& name) {
    m_chosen.ResetContent();
    std::vector<CStockInfo*> stocks;
    ReadBlockFile(&stocks, name, FALSE, nullptr, nullptr);
    for (CStockInfo* stock : stocks) {
        // FindString matches beginnings of rows, and -1 makes it search from the top. A stock
        // repeated in the file therefore gets one row, at its first position.
        if (m_chosen.FindString(-1, RowText(*stock)) == LB_ERR) AddRow(m_chosen, stock);
    }
}

// The order matters: it is the one set with the up and down buttons, and the wizard passes it on
// when it rewrites the block.
std::vector<CStockInfo*> QORBlockPPageT::ChosenStocks() const {
    std::vector<CStockInfo*> stocks;
    for (int row = 0; row < m_chosen.GetCount(); ++row)
        stocks.push_back(static_cast<CStockInfo*>(m_chosen.GetItemDataPtr(row)));
    return stocks;
}

void QORBlockPPageT::OnClassChange() {
    FillMarkets();
    // Selecting a row by SetCurSel sends no CBN_SELCHANGE, so the found list has to be refilled
    // here. The search text stays in force.
    OnFilter();
}

// Lists the whole market even if the search box holds text; that text applies again at the next
// edit or press of the filter button.
void QORBlockPPageT::OnMarketChange() { FillFound(CString()); }

void QORBlockPPageT::OnFilter() {
    CString filter;
    GetDlgItemText(kPageSearchEdit, filter);
    FillFound(filter);
}

// Text and pointer are read first because DeleteString discards both. The row leaves the source
// even when the target refuses it, so false means "already there", not "nothing happened".
bool QORBlockPPageT::MoveRow(CListBox& from, int row, CListBox& to) {
    CString text;
    from.GetText(row, text);
    void* stock = from.GetItemDataPtr(row);
    from.DeleteString(row);
    if (to.FindString(-1, text) != LB_ERR) return false;
    to.SetItemDataPtr(to.AddString(text), stock);
    return true;
}

void QORBlockPPageT::OnAdd() {
    const int row = m_found.GetCurSel();
    if (row < 0) return;
    if (MoveRow(m_found, row, m_chosen)) m_chosen.SetCurSel(m_chosen.GetCount() - 1);
    // Selects the row that moved up into the gap, so repeated adding walks down the list. Removing
    // row 4 of 5 leaves 4 rows and selects min(4, 3) = 3; removing the only row gives -1, no
    // selection.
    m_found.SetCurSel(std::min(row, m_found.GetCount() - 1));
}

// Row 0 is moved until none is left. The loop ends because MoveRow shortens the source on each
// pass, duplicate or not.
void QORBlockPPageT::OnAddAll() {
    while (m_found.GetCount() > 0) MoveRow(m_found, 0, m_chosen);
    m_chosen.SetCurSel(0);
}

void QORBlockPPageT::OnRemove() {
    const int row = m_chosen.GetCurSel();
    if (row < 0) return;
    // The row goes back to the found list whatever market and filter are set there; the next
    // FillFound shows it only if it matches them.
    MoveRow(m_chosen, row, m_found);
    m_chosen.SetCurSel(std::min(row, m_chosen.GetCount() - 1));
}

void QORBlockPPageT::OnRemoveAll() {
    while (m_chosen.GetCount() > 0) MoveRow(m_chosen, 0, m_found);
}

// Works for neighbouring rows only, where taking one out and putting it back at the other's index
// swaps them. Moving row 2 to 3: the old row 3 slides to 2, then the text goes in behind it.
// InsertString keeps the given position even in a sorted list box, and the selection follows the
// moved row so it can be moved again.
void QORBlockPPageT::SwapChosen(int row, int other) {
    CString text;
    m_chosen.GetText(row, text);
    void* stock = m_chosen.GetItemDataPtr(row);
    m_chosen.DeleteString(row);
    m_chosen.InsertString(other, text);
    m_chosen.SetItemDataPtr(other, stock);
    m_chosen.SetCurSel(other);
}

void QORBlockPPageT::OnMoveUp() {
    const int row = m_chosen.GetCurSel();
    // Excludes both the top row and -1, no selection.
    if (row > 0) SwapChosen(row, row - 1);
}

void QORBlockPPageT::OnMoveDown() {
    const int row = m_chosen.GetCurSel();
    if (row >= 0 && row + 1 < m_chosen.GetCount()) SwapChosen(row, row + 1);
}
