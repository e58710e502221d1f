/*
 * Runs the dialog that edits the tabs of one report category: the tree offers markets and blocks,
 * the list holds the chosen tabs, and adding turns a tree item into a row with a definition text.
 * A row shows the tab's name and points to a record that m_records owns, so rows can be deleted or
 * moved without touching the records. In file mode the rows come from the user's or the shipped
 * ini file; in container mode they come from m_definitionLines. Edits stay in the list until OK
 * writes them back to the user's file or to those lines.
 */
#include "views/CQorTabManageSet.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "foundation/BlockFolder.h"
#include "foundation/BlockLists.h"
#include "foundation/CPublicData.h"
#include "foundation/TextSplit.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/sys/ProfileApi.h"
#include "platform/win/WinStyles.h"
#include "views/QorTabPropertySet.h"
#include "views/ReportTabFilesApi.h"
#include "views/ReportTabMarketsApi.h"
#include "widgets/BitmapLoading.h"
#include "widgets/CNewTabDlg.h"

IMPLEMENT_DYNAMIC(CQorTabManageSet, CZelBaseDialog)

BEGIN_MESSAGE_MAP(CQorTabManageSet, CZelBaseDialog)
    ON_COMMAND(CQorTabManageSet::kAddButton, &CQorTabManageSet::OnAdd)
    ON_COMMAND(CQorTabManageSet::kDeleteButton, &CQorTabManageSet::OnDelete)
    ON_COMMAND(CQorTabManageSet::kDeleteAllButton, &CQorTabManageSet::OnDeleteAll)
    ON_COMMAND(CQorTabManageSet::kUpButton, &CQorTabManageSet::OnMoveUp)
    ON_COMMAND(CQorTabManageSet::kDownButton, &CQorTabManageSet::OnMoveDown)
    ON_COMMAND(CQorTabManageSet::kPropertyButton, &CQorTabManageSet::OnTabProperty)
    ON_COMMAND(CQorTabManageSet::kRestoreButton, &CQorTabManageSet::OnRestore)
    ON_COMMAND(CQorTabManageSet::kNewButton, &CQorTabManageSet::OnNewCategory)
    ON_CONTROL(CBN_SELCHANGE, CQorTabManageSet::kCategoryList, &CQorTabManageSet::OnCategoryChange)
    ON_CONTROL(LBN_DBLCLK, CQorTabManageSet::kTabList, &CQorTabManageSet::OnDelete)
    ON_CONTROL(LBN_SETFOCUS, CQorTabManageSet::kTabList, &CQorTabManageSet::OnListFocus)
    ON_NOTIFY(NM_DBLCLK, CQorTabManageSet::kTree, &CQorTabManageSet::OnTreeDoubleClick)
    ON_NOTIFY(NM_SETFOCUS, CQorTabManageSet::kTree, &CQorTabManageSet::OnTreeFocus)
END_MESSAGE_MAP()

namespace {

constexpr UINT kTreeBitmap = 28601;
constexpr int kTreeImageWidth = 16;
constexpr COLORREF kTreeImageMask = RGB(0, 128, 128);
constexpr int kSystemBlockImage = 9;
// Marks tree items and rows that stand for a block or a heading; DefinitionFor then builds the
// definition from the item's text instead of a market number.
constexpr LONG kNoMarket = -1;
constexpr char kAll[] = "全部";
constexpr char kAllBlocks[] = "所有板块";
constexpr char kSystemBlocks[] = "系统板块";
constexpr char kOwnBlocks[] = "自选板块";
constexpr char kBlockCategories[] = "板块分类";
constexpr char kNameMark[] = "市场名";
constexpr int kOwnStocksPageTag = 300;

// The market classes in their fixed order, with the market field and the
// popup mask a tab of the class gets.
struct MarketClass {
    const char* name;
    // The top hexadecimal digit tells the classes apart. 0x8000 passes through SHORT and is held
    // as -32768, so code that reads this value cuts it to a WORD or masks it with 0xF000.
    LONG data;
    const char* marketField;
    const char* mask;
};
constexpr std::array<MarketClass, 5> kMarketClasses{{
    {"股票", 0x1000, "1101;", ";1"},
    {"港股", 0x2000, "2300;", ";2"},
    {"期货", 0x4000, "4100;", ";4"},
    {"外盘", 0x5000, "5100;", ";8"},
    {"外汇", static_cast<SHORT>(0x8000), "8100;", ";10"},
}};
// The fallback for a category that matches no class: definitions still get the market field
// "1101;", but no class name and no mask.
constexpr MarketClass kNoClass{"", 0, "1101;", ""};

// Looks for a class name anywhere in the category first, then reads the category as a hexadecimal
// number: "4100" gives 0x4000 after the mask and so the third class.
const MarketClass& ClassOf(const CString& category) {
    for (const MarketClass& marketClass : kMarketClasses) {
        if (category.Find(marketClass.name) >= 0) return marketClass;
    }
    const DWORD top = static_cast<DWORD>(std::strtoul(category.GetString(), nullptr, 16)) & 0xF000;
    for (const MarketClass& marketClass : kMarketClasses) {
        if ((static_cast<DWORD>(marketClass.data) & 0xF000) == top && top != 0) return marketClass;
    }
    return kNoClass;
}

bool IsClassName(const CString& text) {
    for (const MarketClass& marketClass : kMarketClasses) {
        if (text == marketClass.name) return true;
    }
    return false;
}

// An empty start matches any text, which lets ListCategories settle on the first category when
// none was asked for.
bool BeginsWithNoCase(const CString& text, const CString& start) {
    return text.GetLength() >= start.GetLength() && text.Left(start.GetLength()).CompareNoCase(start) == 0;
}

CString MarketFieldOf(LONG data) {
    CString field;
    // The cut to a WORD drops the sign bits: -32768 becomes "8000", where the plain value would
    // print as "ffff8000". A type such as 0x1101 gives "1101".
    field.Format("%04x", static_cast<unsigned>(static_cast<WORD>(data)));
    return field;
}

}  // namespace

CQorTabManageSet::CQorTabManageSet() : CZelBaseDialog(IDD, nullptr) {}

// Ties the three members to their controls; the fill methods work through them and so must run
// after this exchange.
void CQorTabManageSet::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTabList, m_tabs);
    DDX_Control(pDX, kCategoryList, m_categories);
    DDX_Control(pDX, kTree, m_tree);
}

BOOL CQorTabManageSet::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    if (m_nMode == kFileMode) {
        // Must come before FillTabList, which reads the section of m_strCategory: the category may
        // change here to the text of the entry found.
        FillCategoryList();
    } else {
        for (const int id : {kCategoryList, kRestoreButton, kNewButton}) GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
    FillTree();
    FillTabList();
    // Starts disabled; OnListFocus enables it and OnTreeFocus disables it again, since properties
    // belong to a row of the list.
    GetDlgItem(kPropertyButton)->EnableWindow(FALSE);
    return TRUE;
}

// The user file's categories, or the shipped file's when the user has
// none or none for the category asked for.
void CQorTabManageSet::FillCategoryList() {
    int found = -1;
    const std::vector<CString> userSections = ReadReportTabSections(GetReportTabUsrIniPath());
    if (!userSections.empty()) found = ListCategories(userSections);
    if (found < 0) {
        const std::vector<CString> shipped = ReadReportTabSections(GetReportTabIniPath());
        // ListCategories replaces the combo box's content, so the shipped list takes over when the
        // user's lacks the category. With an empty shipped list the user's entries stay, and the
        // first of them is chosen below.
        if (userSections.empty() || !shipped.empty()) found = ListCategories(shipped);
    }
    if (found < 0 && m_categories.GetCount() > 0) found = 0;
    // The category text is the combo box's, as the user sees it.
    if (found >= 0) m_categories.GetLBText(found, m_strCategory);
    // With no entry at all this is -1, which leaves the combo box without a selection and
    // m_strCategory as it was.
    m_categories.SetCurSel(found);
}

// Refills the combo box and answers the index of the first entry that begins with m_strCategory,
// or -1.
int CQorTabManageSet::ListCategories(const std::vector<CString>& sections) {
    m_categories.ResetContent();
    int found = -1;
    for (const CString& section : sections) {
        if (section == kHiddenReportTabSection) continue;
        // The index comes from the combo box, not from the loop, because the skipped hidden
        // section would shift a running count.
        const int index = m_categories.AddString(ReportTabCategoryName(section));
        if (found < 0 && BeginsWithNoCase(ReportTabCategoryName(section), m_strCategory)) found = index;
    }
    return found;
}

void CQorTabManageSet::FillTabList() {
    m_tabs.ResetContent();
    if (m_nMode == kContainerMode) {
        for (const CString& line : m_definitionLines) {
            std::vector<CString> parts;
            // A line "name=definition", as OnOK writes it, gives the row's text and its
            // definition; a line with fewer than two parts is passed over.
            if (SplitString(line, "=", parts) >= 2) AddRow(parts[0], parts[1]);
        }
        return;
    }
    AddSectionRows(GetReportTabUsrIniPath(), true);
}

void CQorTabManageSet::AddSectionRows(const CString& file, bool userFirst) {
    const CString section = ReportTabCategoryKey(m_strCategory);
    CString source = file;
    std::vector<CString> keys;
    GetPublicData()->ReadSectionKeys(section, keys, source);
    // A user section without keys counts as missing. The source changes along with the keys, so
    // the values below are read from the file that listed them.
    if (keys.empty() && userFirst) {
        source = GetReportTabIniPath();
        GetPublicData()->ReadSectionKeys(section, keys, source);
    }
    for (const CString& key : keys) {
        CString value;
        if (GetPublicData()->ReadIniString(section, key, value, source)) AddRow(key, value);
    }
}

// A definition of fewer than three pieces makes no row; the market-name
// mark becomes the name of the definition's sub-market.
void CQorTabManageSet::AddRow(const CString& name, const CString& definition) {
    std::vector<CString> pieces;
    if (SplitString(definition, ";", pieces) < 3) return;
    // In "82;8100;1101;..." the second piece is the page tag, 8100 in decimal, and the third the
    // market type, 0x1101 in hexadecimal. A third piece with a comma lists several markets and
    // gives type 0.
    const int pageTag = std::atoi(pieces[1].GetString());
    const LONG marketType =
        pieces[2].Find(',') < 0 ? static_cast<LONG>(std::strtoul(pieces[2].GetString(), nullptr, 16)) : 0;
    CString shown = name;
    if (shown.Find(kNameMark) >= 0) {
        const CString marketName = ReportTabSubMarketName(static_cast<DWORD>(marketType));
        if (!marketName.IsEmpty()) shown.Replace(kNameMark, marketName);
    }
    // Rows with these two page tags get kNoMarket whatever their market field says, as the block
    // items of the tree do.
    const bool blockTag = pageTag == QorTabPropertySet::kBlockPageTag || pageTag == kOwnStocksPageTag;
    auto record = std::make_unique<TabRecord>(TabRecord{blockTag ? kNoMarket : marketType, definition});
    const int row = m_tabs.AddString(shown);
    // The row holds a bare pointer. Moving the unique_ptr into m_records leaves the record at the
    // same address, so the pointer stays good for as long as m_records keeps the record.
    m_tabs.SetItemDataPtr(row, record.get());
    m_records.push_back(std::move(record));
}

HTREEITEM CQorTabManageSet::AddTreeItem(const CString& text, LONG data, HTREEITEM parent, int image) {
    const HTREEITEM item = m_tree.InsertItem(text, image, image, parent);
    // Widened with its sign, so that OnAdd gets -1 and -32768 back unchanged when it narrows the
    // item data to a LONG.
    m_tree.SetItemData(item, static_cast<DWORD_PTR>(static_cast<std::intptr_t>(data)));
    return item;
}

// Builds the branches for everything, all blocks, system blocks and own blocks, then one branch
// per market class with its sub-markets below it.
void CQorTabManageSet::FillTree() {
    if (CreateResourceImageList(m_treeImages, kTreeBitmap, kTreeImageWidth, 0, kTreeImageMask)) {
        // The tree control refers to the image list without owning it, so the list is a member and
        // has to outlive the tree. When the bitmap fails to load, the items are still added.
        m_tree.SetImageList(&m_treeImages, TVSIL_NORMAL);
    }
    const HTREEITEM all = AddTreeItem(kAll, kNoMarket, TVI_ROOT);
    AddTreeItem(kOwnBlocks, kNoMarket, all);
    AddTreeItem(kSystemBlocks, kNoMarket, all);
    AddSubMarkets(all, 0);
    AddBlockNames(all, BlockFiles);
    const HTREEITEM allBlocks = AddTreeItem(kAllBlocks, kNoMarket, TVI_ROOT);
    AddTreeItem(kOwnBlocks, kNoMarket, allBlocks);
    AddTreeItem(kSystemBlocks, kNoMarket, allBlocks);
    AddBlockNames(allBlocks, BlockFiles);
    AddSystemBlocks(AddTreeItem(kSystemBlocks, kNoMarket, TVI_ROOT));
    AddBlockNames(AddTreeItem(kOwnBlocks, kNoMarket, TVI_ROOT), UserBlocks);
    for (const MarketClass& marketClass : kMarketClasses) {
        // As a WORD the class held as -32768 is 0x8000 again.
        AddSubMarkets(AddTreeItem(marketClass.name, marketClass.data, TVI_ROOT), static_cast<WORD>(marketClass.data));
    }
}

void CQorTabManageSet::AddBlockNames(HTREEITEM parent, int listKind) {
    std::vector<CString> names;
    GetPublicData()->FillBlockList(listKind, &names);
    for (const CString& name : names) AddTreeItem(name, kNoMarket, parent);
}

void CQorTabManageSet::AddSubMarkets(HTREEITEM parent, WORD marketClass) {
    for (const ListedSubMarket& market : ListReportTabSubMarkets(marketClass)) {
        // The sub-market's type becomes the item data, from which DefinitionFor later makes the
        // market field.
        AddTreeItem(market.name, market.type, parent);
    }
}

void CQorTabManageSet::AddSystemBlocks(HTREEITEM parent) {
    const CString file = GetBlockFolderFile(kSystemBlockDefinitions);
    std::vector<CString> categories;
    // Asked without a section, the call delivers the names that serve as categories here and as
    // section names in the loop.
    GetPublicData()->ReadSectionKeys(nullptr, categories, file);
    for (const CString& category : categories) {
        if (category == kUserBlockSection) continue;
        const HTREEITEM item = AddTreeItem(category, kNoMarket, parent, kSystemBlockImage);
        std::vector<CString> blocks;
        GetPublicData()->ReadSectionKeys(category, blocks, file);
        for (const CString& block : blocks) AddTreeItem(block, kNoMarket, item, kSystemBlockImage);
    }
}

// For a category of the class "港股", the "全部" item gives "82;8100;2300;港股;2", a named block
// "82;200;2300;" and its name, and a sub-market of type 0x2301 "82;8100;2301;港股".
CString CQorTabManageSet::DefinitionFor(const CString& text, LONG data) const {
    const MarketClass& marketClass = ClassOf(m_strCategory);
    const CString field = marketClass.marketField;
    // The three fixed names are tested before the data, because their items carry kNoMarket as
    // well and would otherwise be taken for named blocks.
    if (text == kAll) return CString("82;8100;") + field + marketClass.name + marketClass.mask;
    if (text == kOwnBlocks) return "82;300;;40";
    if (text == kSystemBlocks) return CString("82;200;") + field + marketClass.name + ";20";
    if (data == kNoMarket) return CString("82;200;") + field + text;
    return "82;8100;" + MarketFieldOf(data) + ";" + marketClass.name;
}

void CQorTabManageSet::OnAdd() {
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (!item) return;
    const CString text = m_tree.GetItemText(item);
    // Headings make no tab: a class branch without sub-markets, the all-blocks branch and the
    // block-categories text. A class branch that has children can be added like a market.
    if ((IsClassName(text) && !m_tree.ItemHasChildren(item)) || text == kAllBlocks || text == kBlockCategories) return;
    for (int row = 0; row < m_tabs.GetCount(); ++row) {
        CString shown;
        m_tabs.GetText(row, shown);
        // A row whose text begins with the item's text, ignoring case, counts as present; it is
        // selected and nothing is added.
        if (!BeginsWithNoCase(shown, text)) continue;
        m_tabs.SetCurSel(row);
        return;
    }
    const LONG data = static_cast<LONG>(static_cast<std::intptr_t>(m_tree.GetItemData(item)));
    // The definition depends on the category chosen at this moment, which supplies the class name
    // and the market field.
    auto record = std::make_unique<TabRecord>(TabRecord{data, DefinitionFor(text, data)});
    const int row = m_tabs.AddString(text);
    m_tabs.SetItemDataPtr(row, record.get());
    m_records.push_back(std::move(record));
    m_tabs.SetCurSel(row);
}

void CQorTabManageSet::OnTreeDoubleClick(NMHDR*, LRESULT* pResult) {
    OnAdd();
    *pResult = 0;
}

// The row that followed takes the place, or the new last one.
void CQorTabManageSet::OnDelete() {
    const int row = m_tabs.GetCurSel();
    if (row < 0) return;
    // Only the row goes; its record stays in m_records. Deleting row 2 of three leaves a count of
    // 2, so row 1 is selected.
    m_tabs.DeleteString(static_cast<UINT>(row));
    const int count = m_tabs.GetCount();
    if (count > 0) m_tabs.SetCurSel(row < count ? row : count - 1);
}

void CQorTabManageSet::OnDeleteAll() { m_tabs.ResetContent(); }

void CQorTabManageSet::MoveRow(int step) {
    const int row = m_tabs.GetCurSel();
    const int other = row + step;
    // The limit is the count before the deletion, so the highest target is the old last position,
    // where the insertion below appends.
    if (row < 0 || other < 0 || other >= m_tabs.GetCount()) return;
    CString text;
    m_tabs.GetText(row, text);
    // Fetched before the row is deleted, because the item data goes with the row.
    void* record = m_tabs.GetItemDataPtr(row);
    m_tabs.DeleteString(static_cast<UINT>(row));
    // The same index serves both directions: moving B in A, B, C down leaves A, C and inserts at 2
    // for A, C, B; moving it up inserts at 0 for B, A, C.
    m_tabs.InsertString(other, text);
    m_tabs.SetItemDataPtr(other, record);
    m_tabs.SetCurSel(other);
}

// The row must exist; callers pass the current selection or an index below the row count, and they
// test the answer for null.
CQorTabManageSet::TabRecord* CQorTabManageSet::RowRecord(int row) const {
    return static_cast<TabRecord*>(m_tabs.GetItemDataPtr(row));
}

void CQorTabManageSet::OnTabProperty() {
    const int row = m_tabs.GetCurSel();
    if (row < 0) {
        AfxMessageBox("请选择要设置的Tab", MB_OK | MB_ICONWARNING);
        return;
    }
    QorTabPropertySet properties;
    m_tabs.GetText(row, properties.m_strTabName);
    if (properties.DoModal() != IDOK) return;
    // Replaces the definition alone; the row's text and the record's market value stay as they
    // were.
    if (TabRecord* record = RowRecord(row)) record->definition = properties.m_strDefinition;
}

// The button stays enabled when the focus moves on from the list to the button itself, since it is
// the tree's focus that disables it.
void CQorTabManageSet::OnListFocus() { GetDlgItem(kPropertyButton)->EnableWindow(TRUE); }

void CQorTabManageSet::OnTreeFocus(NMHDR*, LRESULT* pResult) {
    GetDlgItem(kPropertyButton)->EnableWindow(FALSE);
    *pResult = 0;
}

void CQorTabManageSet::OnCategoryChange() {
    const int selected = m_categories.GetCurSel();
    if (selected < 0) return;
    m_categories.GetLBText(selected, m_strCategory);
    // Reads the chosen category from the files again, so list changes not yet stored with OK are
    // dropped.
    FillTabList();
}

void CQorTabManageSet::OnRestore() {
    if (m_nMode != kFileMode || m_categories.GetCurSel() < 0) return;
    m_tabs.ResetContent();
    // Reads the shipped file directly, without the fallback. The user's file keeps its section
    // until OK replaces it.
    AddSectionRows(GetReportTabIniPath(), false);
}

void CQorTabManageSet::OnNewCategory() {
    CNewTabDlg input(this);
    if (input.DoModal() != IDOK || input.m_strText.IsEmpty()) return;
    // The search from -1 covers the whole list, so a name already there is selected instead of
    // being added twice. A new category reaches the file only when OK stores it.
    int index = m_categories.FindStringExact(-1, input.m_strText);
    if (index < 0) index = m_categories.AddString(input.m_strText);
    m_categories.SetCurSel(index);
    m_strCategory = input.m_strText;
    FillTabList();
}

void CQorTabManageSet::OnOK() {
    if (m_nMode == kContainerMode) {
        // Rebuilt from the rows in their present order, which carries moves and deletions over to
        // the caller's lines.
        m_definitionLines.clear();
        for (int row = 0; row < m_tabs.GetCount(); ++row) {
            const TabRecord* record = RowRecord(row);
            if (record == nullptr) continue;
            CString text;
            m_tabs.GetText(row, text);
            m_definitionLines.push_back(text + "=" + record->definition);
        }
    } else {
        StoreInFile();
    }
    // Comes last because it ends the dialog, while the code above still reads the list control.
    CZelBaseDialog::OnOK();
}

// The section is emptied (and so exists), then takes one key per row.
void CQorTabManageSet::StoreInFile() {
    const CString section = ReportTabCategoryKey(m_strCategory);
    const CString file = GetReportTabUsrIniPath();
    const char empty[2] = {};
    // Has to precede the key writes, since it replaces the whole section; this also removes the
    // keys of deleted rows and lets the new keys follow the list's order.
    WritePrivateProfileSection(section, empty, file);
    for (int row = 0; row < m_tabs.GetCount(); ++row) {
        const TabRecord* record = RowRecord(row);
        if (record == nullptr || record->definition.IsEmpty()) continue;
        CString text;
        m_tabs.GetText(row, text);
        // The row's text is the key, so of two rows with the same text the later one's definition
        // remains.
        WritePrivateProfileString(section, text, record->definition, file);
    }
}
