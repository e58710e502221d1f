// The container's tabs: read from the definition files by market class,
// found or added for a page, named by the page's kind, and stored with
// the page layout.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "comm/CMarketTable.h"
#include "comm/MarketCategoryNames.h"
#include "comm/MarketTables.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/PageWord.h"
#include "foundation/TextSplit.h"
#include "frame/CKxChildFrame.h"
#include "grid/CKxGridTable.h"
#include "grid/CTableBaseWnd.h"
#include "grid/ReportTabItem.h"
#include "grid/SubMarketDisplayName.h"
#include "platform/core/CArchive.h"
#include "platform/sys/ProfileApi.h"
#include "shell/CKxDoc.h"
#include "shell/PageEntry.h"
#include "views/CViewCutPage.h"
#include "views/CZelCoolTab.h"
#include "views/CoolTabItem.h"
#include "views/ReportTabFilesApi.h"

namespace {

constexpr DWORD kTabSettingsPageFlag = 0x1000000;
constexpr char kMarketNameMark[] = "市场名";
constexpr DWORD kTabInsertFlags = 9;
// A button whose sixth field names the section of its menu entries.
constexpr DWORD kMenuButtonId = 0x100;
constexpr DWORD kMarketKind = 0x100;
constexpr DWORD kSystemBlockKind = 0x200;
constexpr DWORD kUserBlockKind = 0x300;
// A tab text read back from the strip holds at most this many bytes.
constexpr int kTabTextBuffer = 128;

int TabPageType(const ViewParamBlock& params) { return static_cast<int>(params.pageWord & 0xFFFF); }
// The kind is the third hex digit from the right: 0x1105 gives 0x100, a market page.
DWORD TabPageKind(const ViewParamBlock& params) { return params.secondWord & 0x0F00; }

// Reading stops at the first character that is no hex digit, so a text that starts with none
// yields 0 and raises no error.
DWORD HexField(const CString& text) { return static_cast<DWORD>(std::strtoul(text.GetString(), nullptr, 16)); }

bool IsBlockKind(DWORD kind) { return kind == kSystemBlockKind || kind == kUserBlockKind; }

// The strip keeps its data untyped, so the cast relies on tabs being inserted with a ReportTabItem
// or with null.
ReportTabItem* TabItemOf(const CZelCoolTab& strip, int index) {
    const CoolTabItem* record = strip.GetItemRecord(index);
    return record != nullptr ? static_cast<ReportTabItem*>(record->data) : nullptr;
}

// The page type, flags, market (or list of markets) and column text of a
// definition's fields.
void ReadTabFields(const std::vector<CString>& fields, ReportTabItem& item) {
    // The first three fields are read without a test; AddTabDefinition has turned away definitions
    // with fewer.
    item.params.pageWord = HexField(fields[0]);
    item.params.secondWord = HexField(fields[1]);
    std::vector<CString> markets;
    SplitString(fields[2], ",", markets);
    if (markets.size() < 2) {
        item.params.stockCode.marketType = static_cast<WORD>(HexField(fields[2]));
    } else {
        item.params.stockCode.marketType = 0;
        // Markets beyond kWordCount are dropped, since the block has no more words to hold them.
        const std::size_t count = std::min<std::size_t>(markets.size(), ViewParamBlock::kWordCount);
        for (std::size_t i = 0; i < count; ++i) item.params.words[i] = static_cast<WORD>(HexField(markets[i]));
    }
    if (fields.size() > 3) item.SetColumns(fields[3]);
}

// A name holding the market mark takes the name of the item's
// sub-market; false when the market has no such sub-market.
bool ResolveMarketName(ReportTabItem& item) {
    if (item.GetName().Find(kMarketNameMark) < 0) return true;
    const WORD type = item.MarketType();
    const MarketTableLock lock = LockMarketTables();
    // The market type splits into table and sub-market: 0x1102 looks up table 0x1100 and takes its
    // sub-market 2, which must lie below the table's count. The lock taken above is held until the
    // name has been copied into the item.
    const CMarketTable* table = GetMarketTable(static_cast<WORD>(type & 0xFFF0));
    const int sub = type & 0xF;
    if (table == nullptr || sub >= table->GetSubMarketCount()) return false;
    item.SetName(SubMarketDisplayName(SubMarketFieldName(table->marketImage.subMarketNames[sub])));
    return true;
}

bool TabMatchesPage(const ReportTabItem& tab, const ViewParamBlock& params) {
    // The two types handled here are decided by the tab's own type, before page types are
    // compared. Other tabs must share both type and kind with the page.
    switch (TabPageType(tab.params)) {
        case pageword::kConditionList:
            return (tab.params.secondWord & 0xF) == (params.secondWord & 0xF);
        case pageword::kSecondQuoteTable:
            return tab.MarketType() == params.stockCode.marketType;
        default:
            break;
    }
    if (TabPageType(tab.params) != TabPageType(params) || tab.PageKind() != TabPageKind(params)) return false;
    if (tab.PageKind() == kMarketKind) return tab.MarketType() == params.stockCode.marketType;
    // A block tab matches by type and kind alone, whatever block the page names; kinds that are
    // neither market nor block never match.
    return IsBlockKind(tab.PageKind());
}

}  // namespace

std::vector<std::pair<CString, CString>> CTableBaseWnd::ReadTabSection(const CString& section) {
    CPublicData* settings = GetPublicData();
    // The user's section replaces the shipped one whole.
    CString file = GetReportTabUsrIniPath();
    std::vector<CString> keys;
    settings->ReadSectionKeys(section, keys, file);
    if (keys.empty()) {
        file = GetReportTabIniPath();
        settings->ReadSectionKeys(section, keys, file);
    }
    std::vector<std::pair<CString, CString>> definitions;
    for (const CString& key : keys) {
        CString value;
        // A key whose value cannot be read is left out, so the result may be shorter than the key
        // list, but it keeps the file's order.
        if (settings->ReadIniString(section, key, value, file)) definitions.emplace_back(key, value);
    }
    return definitions;
}

// A tab name fixed in the frame's page entry wins over the market. Otherwise the section is the
// market class in hex without leading zeros: market type 0x1105 gives "1000", and null params give
// "0".
CString CTableBaseWnd::TabSectionFor(const ViewParamBlock* params) const {
    if (const CKxChildFrame* frame = OwnerFrame(); frame != nullptr && !frame->GetPageEntry().fixedTabName.IsEmpty()) {
        return frame->GetPageEntry().fixedTabName;
    }
    CString section;
    section.Format("%hx", static_cast<unsigned short>(params != nullptr ? params->stockCode.marketType & 0xF000 : 0));
    return section;
}

// Builds one tab from its text: page word, second word and market, then optionally columns, button
// id and menu section, parted by semicolons. Null does not always mean failure: a menu entry is
// handed to its parent and returns null too.
ReportTabItem* CTableBaseWnd::AddTabDefinition(const CString& name, const CString& value, ReportTabItem* parent) {
    std::vector<CString> fields;
    if (SplitString(value, ";", fields) < 3) return nullptr;
    auto item = std::make_unique<ReportTabItem>();
    item->owner = this;
    item->SetName(name);
    ReadTabFields(fields, *item);
    if (!ResolveMarketName(*item)) return nullptr;
    // A menu entry is owned by its parent and gets no place on the strip. Returning here also
    // leaves its button and menu fields unread, so the recursion below goes one level deep and a
    // section that names itself cannot loop.
    if (parent != nullptr) {
        parent->children.push_back(std::move(item));
        return nullptr;
    }
    DWORD buttonId = 0;
    if (fields.size() > 4) {
        item->flags |= ReportTabItem::kButton;
        buttonId = HexField(fields[4]);
        if (buttonId == kMenuButtonId && fields.size() > 5) {
            for (const auto& [childName, childValue] : ReadTabSection(fields[5])) {
                AddTabDefinition(childName, childValue, item.get());
            }
        }
    }
    // This must come before the item joins m_tabItems, or a plain tab would be found as its own
    // duplicate. Dropping the item drops the menu entries it has gathered as well.
    if (IsDuplicateTabName(item->GetName())) return nullptr;
    // The strip gets a plain pointer while m_tabItems keeps ownership. The item itself does not
    // move when the list grows, so the pointer holds until ClearTabs.
    ReportTabItem* added = m_tabItems.emplace_back(std::move(item)).get();
    const DWORD flags = added->IsButton() ? CZelCoolTab::kInsertLeftItem | kTabInsertFlags : kTabInsertFlags;
    m_pTabStrip->InsertItem(flags, m_pTabStrip->GetItemCount(), added->GetName(), static_cast<int>(buttonId), added,
                            0);
    return added;
}

// Names are compared trimmed and without regard to case. Buttons already present do not count, yet
// a new button is dropped when a plain tab has its name.
bool CTableBaseWnd::IsDuplicateTabName(const CString& name) const {
    CString wanted = name;
    wanted.Trim();
    return std::any_of(m_tabItems.begin(), m_tabItems.end(), [&wanted](const auto& item) {
        return !item->IsButton() && item->GetName().Trim().CompareNoCase(wanted) == 0;
    });
}

void CTableBaseWnd::ClearTabs(bool deleteGrid) {
    if (m_hWnd != nullptr) {
        // The strip holds plain pointers to the items, so its entries have to go before the items
        // are freed below. Buttons are side items and are taken off one by one by their data
        // pointer. Without a window the strip is not touched.
        m_pTabStrip->DeleteAllItems();
        for (const auto& item : m_tabItems) {
            if (item->IsButton()) m_pTabStrip->DeleteSideItem(item.get());
        }
    }
    if (deleteGrid) DestroyGrid();
    while (!m_tabItems.empty()) m_tabItems.pop_back();
    m_savedDefinitions.clear();
}

// Returns 0 for a page that is neither a quote nor a ranking table, and does so before clearing,
// so the tabs shown stay as they are. Null params skip that test. Saved tabs take precedence over
// the section, which is then not read.
int CTableBaseWnd::LoadTabs(ViewParamBlock* params, int mode, const CString& section, const SavedTabs* saved) {
    if (params != nullptr && TabPageType(*params) != pageword::kQuoteTable && TabPageType(*params) != pageword::kRankingTable) {
        return 0;
    }
    ClearTabs(false);
    if (saved != nullptr) return RestoreTabs(params, mode, *saved);
    CString wanted = section;
    if (wanted.IsEmpty()) {
        wanted = TabSectionFor(params);
    } else if (CKxChildFrame* frame = OwnerFrame()) {
        PageEntry entry = frame->GetPageEntry();
        // A section given by the caller is stored in the frame's page entry, so TabSectionFor
        // answers with it from then on, whatever the market.
        entry.fixedTabName = wanted;
        frame->SetPageEntry(entry);
    }
    const ReportTabItem* firstTab = nullptr;
    for (const auto& [name, value] : ReadTabSection(wanted)) {
        const ReportTabItem* added = AddTabDefinition(name, value, nullptr);
        if (firstTab == nullptr && added != nullptr && !added->IsButton()) firstTab = added;
        // The line is kept even when it made no tab, so a duplicate or an unresolved market does
        // not vanish from the saved definitions.
        CString line;
        line.Format("%s=%s", name.GetString(), value.GetString());
        m_savedDefinitions.push_back(line);
    }
    if (mode != 0 && params != nullptr && !m_tabItems.empty()) {
        // Buttons are passed over while there is a plain tab; a section of buttons alone falls
        // back on its first item.
        const ReportTabItem* chosen = firstTab != nullptr ? firstTab : m_tabItems.front().get();
        // The sub-market digit is ignored: 0x1101 and 0x1102 count as the same market, 0x1101 and
        // 0x1201 do not. The caller's page gives way only when the market differs and the page
        // carries no text.
        const bool otherMarket = ((chosen->MarketType() ^ params->stockCode.marketType) & 0xFFF0) != 0;
        if (otherMarket && params->text[0] == '\0') *params = chosen->params;
    }
    return 1;
}

// Rebuilds the tabs from stored "name=definition" lines, after LoadTabs has cleared the old ones.
// The chosen tab's page goes back through params; only mode 2 also switches to it and refreshes
// the table.
int CTableBaseWnd::RestoreTabs(ViewParamBlock* params, int mode, const SavedTabs& saved) {
    for (const CString& line : saved.definitions) {
        std::vector<CString> parts;
        if (SplitString(line, "=", parts) >= 2) AddTabDefinition(parts[0], parts[1], nullptr);
    }
    m_savedDefinitions = saved.definitions;
    const int count = m_pTabStrip->GetItemCount();
    if (count == 0) return 0;
    // A stored choice past the end falls back on the first tab: 5 with three tabs gives 0.
    const int selected = saved.selectedTab < count ? saved.selectedTab : 0;
    m_pTabStrip->SetCurSel(selected, TRUE);
    if (const ReportTabItem* item = TabItemOf(*m_pTabStrip, selected)) {
        ViewParamBlock page = item->params;
        // A definition has no field for the page's text, so a block page takes the block's name
        // from its tab. This is done on a copy and leaves the tab's own params unchanged.
        if (IsBlockKind(item->PageKind())) page.SetText(item->GetName());
        if (params != nullptr) *params = page;
        if (mode == 2) {
            SwitchToTab(&page, 0, FALSE);
            RefreshTable(-1, -1, TRUE, 0);
        }
    }
    return 1;
}

// Selects the first tab that matches the page and gives it the page's params. When none matches,
// index stays -1 even if an item is returned, so callers must not take a non-null result for a
// place on the strip.
ReportTabItem* CTableBaseWnd::FindOrAddTab(const ViewParamBlock* params, int* index, const CString& name) {
    if (params == nullptr) return nullptr;
    *index = -1;
    for (int i = 0; i < m_pTabStrip->GetItemCount(); ++i) {
        ReportTabItem* tab = TabItemOf(*m_pTabStrip, i);
        if (tab == nullptr || !TabMatchesPage(*tab, *params)) continue;
        *index = i;
        m_pTabStrip->SetCurSel(i, TRUE);
        tab->params = *params;
        return tab;
    }
    // A page of this type never adds an item; it borrows the first one.
    if (TabPageType(*params) == pageword::kSecondQuoteTable) return m_tabItems.empty() ? nullptr : m_tabItems.front().get();
    auto item = std::make_unique<ReportTabItem>();
    item->owner = this;
    item->params = *params;
    item->SetName(name);
    // The new item joins the window's list only; nothing is inserted into the strip here.
    return m_tabItems.emplace_back(std::move(item)).get();
}

// Returns null for an empty name and leaves index unwritten in that case. When no tab bears the
// name, the page goes to the one spare tab, and index stays -1.
ReportTabItem* CTableBaseWnd::FindOrAddTabByName(const CString& name, const ViewParamBlock& params, int* index) {
    if (name.IsEmpty()) return nullptr;
    *index = -1;
    for (int i = 0; i < m_pTabStrip->GetItemCount(); ++i) {
        CString text = m_pTabStrip->GetItemRecord(i)->text;
        if (text.Trim().CompareNoCase(name) != 0) continue;
        // A market's page never takes over a block's tab of the same name
        // (nor a block's page a market's tab): the tab would list the
        // other's stocks from then on, and the page file would keep that.
        const ReportTabItem* named = TabItemOf(*m_pTabStrip, i);
        if (named != nullptr && IsBlockKind(named->PageKind()) != IsBlockKind(TabPageKind(params))) continue;
        *index = i;
        m_pTabStrip->SetCurSel(i, TRUE);
        // A strip entry without an item is still selected and reported through index, though null
        // is returned.
        if (ReportTabItem* tab = TabItemOf(*m_pTabStrip, i)) {
            tab->params = params;
            return tab;
        }
        return nullptr;
    }
    m_pTabStrip->SetCurSel(-1, TRUE);
    // The spare item is kept apart from m_tabItems, so it outlives ClearTabs and serves one page
    // after another.
    m_pSpareItem->params = params;
    m_pSpareItem->SetName(name);
    // Looked up by its data pointer, because its text changes with each page it serves.
    int spare = m_pTabStrip->FindItemByData(m_pSpareItem.get());
    if (spare < 0) {
        spare = m_pTabStrip->InsertItem(kTabInsertFlags, m_pTabStrip->GetItemCount(), name, kSpareTabId,
                                        m_pSpareItem.get(), 0);
    } else {
        // A later page without a tab shows its own name on the spare tab.
        CoolTabItem* record = m_pTabStrip->GetItemRecord(spare);
        record->text = name;
    }
    m_pTabStrip->SetCurSel(spare, TRUE);
    return m_pSpareItem.get();
}

// Works out the tab's name from the page's kind. Market pages are named by their sub-market, and
// block pages by their own text, which replaces marketName as well. For the other kinds marketName
// keeps the category's name, and a kind not listed gives an empty name.
void CTableBaseWnd::GetTabDisplayName(CString& name, const ViewParamBlock& params, CString& marketName, int flag) {
    (void)flag;
    marketName = SubMarketDisplayName(GetCategoryName(&params));
    switch (TabPageKind(params)) {
        case kMarketKind:
            name = marketName;
            return;
        case kSystemBlockKind:
        case kUserBlockKind:
            name = params.GetText();
            marketName = name;
            return;
        case 0x700:
            name = "条件选股";
            return;
        case 0xA00:
            name = "股本权息";
            return;
        case 0xB00:
            name = "财务数据";
            return;
        case 0xC00:
            name = "财务指标";
            return;
        case 0xD00:
            name = "基金周报";
            return;
        default:
            name.Empty();
            return;
    }
}

void CTableBaseWnd::UpdateTabText(const ViewParamBlock* params, int index) {
    const int tab = index == -1 ? m_pTabStrip->GetCurSel() : index;
    CoolTabItem* record = m_pTabStrip->GetItemRecord(tab);
    if (params == nullptr || record == nullptr) return;
    CString marketName;
    // The name is written straight into the strip's record, which is why the strip must be redrawn
    // afterwards. A derived window's own GetTabDisplayName applies here too.
    GetTabDisplayName(record->text, *params, marketName, 0);
    m_pTabStrip->Invalidate();
}

ReportTabItem* CTableBaseWnd::SelectedItem() const { return TabItemOf(*m_pTabStrip, m_pTabStrip->GetCurSel()); }

// Copies the record of a tab, or of the selected one for -1. The data pointer in the copy still
// refers to the item owned elsewhere, so it must not be used after ClearTabs.
BOOL CTableBaseWnd::GetTabInfo(CoolTabItem* record, int index) const {
    const CoolTabItem* tab = m_pTabStrip->GetItemRecord(index == -1 ? m_pTabStrip->GetCurSel() : index);
    if (record == nullptr || tab == nullptr) return FALSE;
    *record = *tab;
    return TRUE;
}

void CTableBaseWnd::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const int count = m_pTabStrip->GetItemCount();
        // The layout is a DWORD count, then a text and a params block for each tab. The reading
        // half below must follow the same order.
        ar << static_cast<DWORD>(count);
        for (int i = 0; i < count; ++i) {
            const CoolTabItem* record = m_pTabStrip->GetItemRecord(i);
            ar << CString(CutFixedText(std::string_view(record->text.str()), kTabTextBuffer - 1));
            // A tab without an item writes an empty block, so that the reader finds one block for
            // each text.
            ViewParamBlock params;
            if (const ReportTabItem* item = TabItemOf(*m_pTabStrip, i)) params = item->params;
            params.Serialize(ar, CKxDoc::kPageFormatVersion);
        }
        return;
    }
    DWORD count = 0;
    ar >> count;
    // Every stored tab is read; those the strip lacks are passed over.
    for (DWORD i = 0; i < count; ++i) {
        CString text;
        ViewParamBlock params;
        ar >> text;
        // Read in the version of the page file, whereas storing uses the present one. The tabs
        // must be loaded beforehand, since reading only overwrites entries that the strip already
        // has.
        params.Serialize(ar, CKxDoc::GetPageFormatVersion());
        CoolTabItem* record = m_pTabStrip->GetItemRecord(static_cast<int>(i));
        if (record == nullptr) continue;
        record->text = text;
        if (ReportTabItem* item = static_cast<ReportTabItem*>(record->data)) item->params = params;
    }
}

void CTableBaseWnd::SerializeGridState(CArchive& ar) {
    // Page files of an older format hold no grid state, so reading even the mark byte would take
    // data that belongs to what follows.
    if (CKxDoc::GetPageFormatVersion() < CKxDoc::kPageFormatVersion) return;
    CKxGridTable* grid = IsGridValid() ? m_pActiveGrid : nullptr;
    if (ar.IsStoring()) {
        ar << static_cast<BYTE>(grid != nullptr ? 1 : 0);
        if (grid != nullptr) grid->SerializeScheme(ar);
        return;
    }
    BYTE stored = 0;
    ar >> stored;
    if (stored == 0) return;
    if (grid != nullptr) {
        grid->SerializeScheme(ar);
        return;
    }
    // The file holds a scheme but there is no grid to take it. A temporary one reads it so that
    // the archive stands behind it for the next reader.
    CKxGridTable passedOver;
    passedOver.ReadSchemeTexts(ar);
}

bool CTableBaseWnd::AllowsTabSettings() {
    CViewCutPage* view = GetParentPageView();
    const PageInfo* page = view != nullptr ? view->GetPageInfo() : nullptr;
    return page != nullptr && (page->pageWord & kTabSettingsPageFlag) != 0;
}

// Finds the page shown from the closest source down: the active grid's stock, the grid's params,
// the selected tab, the first tab, and an empty block when there are no tabs. The result is a
// copy, so it stays valid when the tabs are cleared.
ViewParamBlock CTableBaseWnd::ShownPage() {
    if (const PageInfo* stock = GetActiveGridStock()) return *stock;
    if (const ViewParamBlock* shown = GetActiveGridParams()) return *shown;
    if (const ReportTabItem* item = SelectedItem()) return item->params;
    return m_tabItems.empty() ? ViewParamBlock() : m_tabItems.front()->params;
}

CString CTableBaseWnd::CurrentTabCaptionKey() {
    const ViewParamBlock page = ShownPage();
    return TabSectionFor(&page);
}

// Mode 2 with lines stores the edited tabs in the user's file and rebuilds from those lines; any
// other call reads the definitions again. Both ways end by announcing the selected tab, so its
// page is shown.
void CTableBaseWnd::ReloadTabs(int mode, const CString& key, const std::vector<CString>* lines, int selectedTab) {
    ViewParamBlock page = ShownPage();
    if (mode == 2 && lines != nullptr) {
        if (GetParentPageView() == nullptr) return;
        WriteUserTabSection(TabSectionFor(&page), *lines);
        // The selection is read before LoadTabs, which empties the strip. It is used only when the
        // caller passes a negative index, and counts as 0 when no tab is selected.
        const int current = std::max(m_pTabStrip->GetCurSel(), 0);
        const SavedTabs saved{*lines, static_cast<WORD>(selectedTab >= 0 ? selectedTab : current)};
        // Mode 0 keeps RestoreTabs from switching the page itself; the tab change sent at the end
        // does that.
        LoadTabs(&page, 0, CString(), &saved);
    } else {
        // The tab shown stays shown when the new tabs have it; the page a
        // row of its grid opened is no tab.
        const ReportTabItem* selected = SelectedItem();
        // Copied now, because LoadTabs frees the selected item.
        const ViewParamBlock shownTab = selected != nullptr ? selected->params : page;
        LoadTabs(&page, 1, key, nullptr);
        // When the new tabs lack the old page, TabOfPage gives -1 and the first tab is selected.
        m_pTabStrip->SetCurSel(std::max(TabOfPage(shownTab), 0), TRUE);
    }
    RecalcLayout();
    // The tab is shown as a click on it would show it.
    if (m_pTabStrip->GetCurSel() >= 0) SendTabChange(m_pTabStrip->GetCurSel());
}

// Uses the same match as FindOrAddTab, but neither selects the tab nor changes its params.
int CTableBaseWnd::TabOfPage(const ViewParamBlock& page) const {
    for (int i = 0; i < m_pTabStrip->GetItemCount(); ++i) {
        const ReportTabItem* tab = TabItemOf(*m_pTabStrip, i);
        if (tab != nullptr && TabMatchesPage(*tab, page)) return i;
    }
    return -1;
}

void CTableBaseWnd::WriteUserTabSection(const CString& section, const std::vector<CString>& lines) {
    std::string text;
    // The profile call expects each line to end in a null and the list in one more: two lines
    // become "a=1\0b=2\0\0". The section is replaced whole. With no lines it is left without keys,
    // and ReadTabSection then falls back on the shipped file.
    for (const CString& line : lines) text.append(line.GetString()).push_back('\0');
    text.push_back('\0');
    WritePrivateProfileSection(section, text.c_str(), GetReportTabUsrIniPath());
}

void CTableBaseWnd::GetMenuEntryCaption(const ReportTabItem& entry, CString& text) { text = entry.GetName(); }

int CTableBaseWnd::ShowMenuEntry(const ReportTabItem& entry) {
    ViewParamBlock page = entry.params;
    // As in RestoreTabs, a block entry lends its name to a copy of the page, and the entry itself
    // stays as it was.
    if (IsBlockKind(entry.PageKind())) page.SetText(entry.GetName());
    SwitchToTab(&page, 0, FALSE);
    RefreshTable(-1, -1, TRUE, 0);
    return 1;
}
