/*
 * Builds a popup menu of page contents together with a map from each command id to the record
 * needed to open that content. All of it lives in one static state object, which BuildContentMenu
 * fills once and FreeContentMenu empties for a later build. While building, a single page record
 * is passed from item to item, so the order of the tables is part of their meaning. Afterwards a
 * command is resolved through FindContentItem, BuildSplitMenu makes a separate copy of the menu,
 * and FlattenMenu turns a menu tree into a list of plain records.
 */
#include "views/ContentMenuApi.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "foundation/ClassRoleApi.h"
#include "foundation/PageWord.h"
#include "frame/ShortcutPageSpec.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/core/CRuntimeClass.h"
#include "views/DetailTableKindApi.h"
#include "views/PanelTitleApi.h"

namespace {

// Items per column of the content menu.
constexpr UINT kContentMenuColumn = 15;
constexpr char kContentMenuText[] = "插入内容";
constexpr char kDefaultContentCode[] = "000001";

// AppendMenu receives only handles, and a CMenu destroys its menu when it goes. The vectors
// therefore keep the submenu objects alive for as long as a parent menu shows them.
struct ContentMenuState {
    ContentMenuState() {
        // The menu tables are made before this object, so they outlive it.
        CMenu probe;
        probe.CreatePopupMenu();
    }
    std::unique_ptr<CMenu> contentMenu;
    CMenu unitMenu;
    std::vector<std::unique_ptr<CMenu>> subMenus;
    std::map<UINT, ContentItem> items;
    CMenu splitCopy;
    std::vector<std::unique_ptr<CMenu>> splitSubMenus;
};

ContentMenuState& ContentState() {
    // Made at the first call, so it does not depend on the start-up order of other static objects.
    static ContentMenuState state;
    return state;
}

// The market reports of the submenu "行情报价表", from 40591: the quote
// report of the market list (the report page of the quick codes), which a
// report view needs to show the market at all.
constexpr std::uint32_t kMarketReportList = 0x8100;
struct MarketReport {
    const char* text;
    WORD marketType;
};
constexpr UINT kFirstMarketReport = 40591;
// The position gives the command id: the first row is 40591, the third 40593. A row inserted in
// the middle shifts the ids after it. The popup itself takes the id after the last row, 40596.
constexpr MarketReport kMarketReports[] = {
    {"沪深报价", 0x1101}, {"港股报价", 0x210B}, {"期货报价", 0x4201}, {"外盘报价", 0x5100}, {"外汇报价", 0x8100},
};

// A single item; each field set here changes the record left by the item
// before it.
struct SingleContent {
    UINT id = 0;
    const char* text = nullptr;
    ClassRole viewRole = ClassRole::kReportView;
    bool inMenu = true;
    int quickCode = 0;
    // For this and the next two fields -1 means that the record is left alone. Zero cannot serve
    // for that, because it is a value items do set, as 大盘分析 does for its second word.
    int pageType = -1;
    int secondWord = -1;
    int marketType = -1;
    // Null keeps the code left by an earlier item.
    const char* code = nullptr;
    int detailKey = 0;
};
// Moving a row changes the rows after it. 走势图, for example, sets only its page type and second
// word, so its market type is the one of quick code 61 in the row above and its code is still the
// "000001" of the market reports.
constexpr SingleContent kSingleContents[] = {
    {.id = 40531, .text = "行情报价表", .viewRole = ClassRole::kReportView, .inMenu = false, .quickCode = 1},
    {.id = 40532, .text = "排名报价表", .viewRole = ClassRole::kReportView, .inMenu = false, .quickCode = 61},
    {.id = 40533, .text = "走势图", .viewRole = ClassRole::kQuoteView, .pageType = 96, .secondWord = 48},
    {.id = 40534, .text = "多日分时图", .viewRole = ClassRole::kQuoteView, .pageType = 115, .secondWord = 48},
    {.id = 40536, .text = "日线图", .viewRole = ClassRole::kQuoteView, .pageType = 105, .secondWord = 6},
    {.id = 40537, .text = "大盘分析", .viewRole = ClassRole::kQuoteView, .pageType = 17, .secondWord = 0, .code = "1A0001"},
    // Only the content map would know 资讯索引; the menu offers it too.
    {.id = 40538, .text = "资讯索引", .viewRole = ClassRole::kInfoIndexView, .pageType = 163, .secondWord = 0,
     .marketType = 0, .code = kDefaultContentCode},
    {.id = 40539, .text = "个股资料", .viewRole = ClassRole::kInfoView, .pageType = 80, .secondWord = 96, .marketType = 0,
     .code = kDefaultContentCode},
    {.id = 40584, .text = "成交明细表", .viewRole = ClassRole::kDetailView, .marketType = 0x1101, .code = kDefaultContentCode,
     .detailKey = kDetailKeyTicks},
    {.id = 40585, .text = "分价表", .viewRole = ClassRole::kDetailView, .inMenu = false, .marketType = 0x1101,
     .code = kDefaultContentCode, .detailKey = kDetailKeyPrices},
    {.id = 40586, .text = "浏览器", .viewRole = ClassRole::kInfoView, .pageType = 80, .secondWord = 28490, .code = ""},
};

// A popup of right-hand panels. A panel kind takes the next id of the
// group's counter the first time it is met and keeps it in later groups;
// the popup takes the counter's value after its group.
struct PanelGroup {
    const char* text;
    const char* code;
    UINT firstId;
    // Ends at the first 0.
    std::array<int, 12> kinds;
};
// Ids must not overlap, because the map is keyed by them. The first group has twelve new kinds and
// uses 40541 to 40552, with 40553 for its popup; the second starts at 40554, adds nine new kinds
// and ends with its popup at 40563.
constexpr PanelGroup kPanelGroups[] = {
    {"股票信息", "000001", 40541,
     {40000, 40010, 40002, 40003, 40004, 40030, 40031, 40032, 40008, 40034, 40039, 40040}},
    {"港股信息", "0001", 40554, {40012, 40010, 40002, 40003, 40013, 40014, 40015, 40016, 40017, 40018, 40019, 40020}},
    {"股证信息", "9001", 40566, {40021, 40010, 40002, 40003, 40022, 40023}},
    {"期货信息", "9001", 40572, {40026, 40025, 40002, 40003, 40024, 40028}},
    {"外汇信息", "9001", 40579, {40027, 40010, 40003}},
};

// Fills the content menu and the items, the records one after the other
// in one buffer.
class ContentMenuBuilder {
public:
    explicit ContentMenuBuilder(ContentMenuState& state) : state_(state) {}

    // The market reports come first because they put the initial page words and code into the
    // shared record. The same order is the order of the entries in the menu.
    void Build() {
        AddMarketReports();
        for (const SingleContent& single : kSingleContents) AddSingle(single);
        for (const PanelGroup& group : kPanelGroups) AddPanelGroup(group);
    }

private:
    CMenu* NewSubMenu() {
        auto menu = std::make_unique<CMenu>();
        menu->CreatePopupMenu();
        state_.subMenus.push_back(std::move(menu));
        // The pointer stays good when the vector grows, since only the owning pointers move and
        // not the menus.
        return state_.subMenus.back().get();
    }

    // The item enters the map under its id (a later item replaces one of
    // the same id) and, with a menu, the end of that menu.
    void Add(CMenu* menu, UINT id, const CString& name, ClassRole viewRole, CMenu* subMenu = nullptr) {
        ContentItem item;
        item.commandId = id;
        item.name = name;
        item.page = record_;
        // May be null for a class that is not built in. The item is stored and shown all the same,
        // so whoever uses it has to check the class.
        item.viewClass = ClassOfRole(viewRole);
        state_.items[id] = std::move(item);
        if (menu) AppendContentEntry(*menu, id, name, subMenu);
    }

    void SetCode(const char* code) { record_.stockCode.SetCode(code); }

    void AddMarketReports() {
        CMenu* reports = NewSubMenu();
        UINT id = kFirstMarketReport;
        record_.pageWord = pageword::kQuoteTable;
        record_.secondWord = kMarketReportList;
        for (const MarketReport& report : kMarketReports) {
            record_.stockCode.marketType = report.marketType;
            SetCode(kDefaultContentCode);
            Add(reports, id++, report.text, ClassRole::kReportView);
        }
        // The popup's own entry also goes into the map, holding the record of the last report. In
        // the menu it stands under the name of item 40531, which is itself kept out of the menu
        // and is reached only through the map.
        Add(state_.contentMenu.get(), id, "行情报价表", ClassRole::kReportView, reports);
    }

    void AddSingle(const SingleContent& single) {
        // The quick code fills the page words and market type first, so a field given explicitly
        // in the same row wins over it.
        if (single.quickCode != 0) {
            ShortcutPageSpec spec;
            GetShortcutPageSpec(&spec, single.quickCode);
            record_.pageWord = spec.kind;
            record_.secondWord = spec.parameter;
            record_.stockCode.marketType = spec.marketType;
        }
        if (single.pageType >= 0) record_.pageWord = static_cast<std::uint32_t>(single.pageType);
        if (single.secondWord >= 0) record_.secondWord = static_cast<std::uint32_t>(single.secondWord);
        if (single.marketType >= 0) record_.stockCode.marketType = static_cast<WORD>(single.marketType);
        if (single.code) SetCode(single.code);
        // Runs after market type and code are set, so it works on the finished record and can
        // still change it before Add copies it.
        if (single.detailKey != 0) SelectDetailTableKind(&record_, single.detailKey);
        Add(single.inMenu ? state_.contentMenu.get() : nullptr, single.id, single.text, single.viewRole);
    }

    void AddPanelGroup(const PanelGroup& group) {
        CMenu* panels = NewSubMenu();
        UINT counter = group.firstId;
        for (const int kind : group.kinds) {
            // Shorter rows are filled up with zeros by the initialisation; a row of twelve has
            // none and ends with the array.
            if (kind == 0) break;
            // Kind 40010 gets 40542 in the first group. In the second, try_emplace finds it again,
            // the counter does not move and the entry shows 40542 once more, so 40013 follows
            // 40012 directly with 40555.
            auto [known, added] = panelIds_.try_emplace(kind, counter);
            if (added) ++counter;
            record_.pageWord = 0;
            // The panel kind travels in the second word, where ContentTitle later reads it back.
            record_.secondWord = static_cast<std::uint32_t>(kind);
            SetCode(group.code);
            // For a kind met before, this replaces the stored item, so the map keeps the code of
            // the last group that lists it, while every group's popup still shows the entry.
            Add(panels, known->second, GetPanelTitle(kind, false), ClassRole::kRightView);
        }
        Add(state_.contentMenu.get(), counter, group.text, ClassRole::kRightView, panels);
    }

    ContentMenuState& state_;
    PageInfo record_;
    std::map<int, UINT> panelIds_;
};

// Copies depth first: a submenu is complete before it is attached. Its object then goes to the
// caller's list, without which its destructor would destroy the menu just attached.
void CopyMenuItems(CMenu& from, CMenu& to, std::vector<std::unique_ptr<CMenu>>& owned) {
    // Only the column breaks are carried over; a checked or greyed entry is copied as a plain one.
    constexpr UINT kKeptFlags = MF_MENUBARBREAK | MF_MENUBREAK;
    const UINT count = from.GetMenuItemCount();
    for (UINT position = 0; position < count; ++position) {
        CString text;
        from.GetMenuString(position, text, MF_BYPOSITION);
        const UINT state = from.GetMenuState(position, MF_BYPOSITION);
        // Submenus must be recognised before separators. For a popup GetMenuState returns the
        // number of its items in the high byte, so one with 8 items gives 0x0800, which is the
        // value of MF_SEPARATOR.
        if (CMenu* sub = from.GetSubMenu(static_cast<int>(position))) {
            auto copy = std::make_unique<CMenu>();
            copy->CreatePopupMenu();
            CopyMenuItems(*sub, *copy, owned);
            to.AppendMenu(MF_POPUP | (state & kKeptFlags), static_cast<UINT_PTR>(copy->GetSafeHmenu().value), text);
            owned.push_back(std::move(copy));
        } else if (state & MF_SEPARATOR) {
            to.AppendMenu(MF_SEPARATOR);
        } else {
            to.AppendMenu(MF_STRING | (state & kKeptFlags), from.GetMenuItemID(static_cast<int>(position)), text);
        }
    }
}

FlatMenuRecord FlatRecord(const CString& text, std::int32_t commandId, std::int16_t parent, std::uint32_t state) {
    FlatMenuRecord record;
    // A longer text is cut to kTextLength - 1 characters, so the last place of the buffer is never
    // written here.
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), FlatMenuRecord::kTextLength - 1);
    std::copy_n(text.GetString(), length, record.text);
    record.commandId = commandId;
    record.parent = parent;
    record.state = state;
    return record;
}

}  // namespace

void AppendContentEntry(CMenu& menu, UINT commandId, const CString& text, CMenu* subMenu) {
    const UINT count = menu.GetMenuItemCount();
    // The break belongs to the entry that opens a new column: with 15 entries present the 16th
    // gets it. The test for 0 is needed because 0 is also a multiple of 15, and the first entry
    // would get a break.
    const UINT column = count != 0 && count % kContentMenuColumn == 0 ? MF_MENUBARBREAK : 0;
    if (subMenu) {
        // A popup entry passes its menu handle in the place of the command id, which is not used
        // in this branch.
        menu.AppendMenu(MF_POPUP | column, static_cast<UINT_PTR>(subMenu->GetSafeHmenu().value), text);
    } else {
        menu.AppendMenu(MF_STRING | column, commandId, text);
    }
}

void BuildContentMenu() {
    ContentMenuState& state = ContentState();
    // An existing content menu marks the work as done, so repeated calls leave the menus and the
    // items as they are.
    if (state.contentMenu) return;
    state.contentMenu = std::make_unique<CMenu>();
    state.contentMenu->CreatePopupMenu();
    // If the resource cannot be loaded, the content menu and its items are built all the same;
    // they are just not attached to a unit menu.
    if (state.unitMenu.LoadMenu(kUnitMenuId)) {
        if (CMenu* unitItems = state.unitMenu.GetSubMenu(0)) {
            // Attaching the menu while it is still empty works because only the handle is stored,
            // and entries appended later show up in it.
            unitItems->AppendMenu(MF_POPUP, static_cast<UINT_PTR>(state.contentMenu->GetSafeHmenu().value), kContentMenuText);
        }
    }
    ContentMenuBuilder(state).Build();
}

// Ends the life of the menus and of all items, so pointers obtained from FindContentItem,
// GetContentMenu or BuildSplitMenu must not be used afterwards.
void FreeContentMenu() {
    ContentMenuState& state = ContentState();
    state.splitSubMenus.clear();
    state.splitCopy.DestroyMenu();
    state.items.clear();
    state.unitMenu.DestroyMenu();
    state.subMenus.clear();
    // The null pointer left here is what allows BuildContentMenu to build again.
    state.contentMenu.reset();
}

// The result points into the map and stays valid until FreeContentMenu; an unknown id, or a call
// before the build, gives null.
const ContentItem* FindContentItem(UINT commandId) {
    const auto& items = ContentState().items;
    const auto found = items.find(commandId);
    return found == items.end() ? nullptr : &found->second;
}

CString ContentTitle(const ContentItem& item) {
    CString title = GetPanelTitle(static_cast<int>(item.page.secondWord), true);
    // The item's own name serves when its second word yields no panel title.
    return title.IsEmpty() ? item.name : title;
}

CMenu* GetContentMenu() { return ContentState().contentMenu.get(); }

CMenu* GetUnitMenu() {
    CMenu& menu = ContentState().unitMenu;
    // The CMenu object exists even before the resource is loaded, so its handle is tested rather
    // than its address.
    return menu.GetSafeHmenu() ? &menu : nullptr;
}

CMenu* BuildSplitMenu() {
    ContentMenuState& state = ContentState();
    if (!state.contentMenu) return nullptr;
    // Each call discards the copy before it. The returned address is the same every time, but
    // submenus taken from an earlier result are gone.
    state.splitSubMenus.clear();
    state.splitCopy.DestroyMenu();
    state.splitCopy.CreatePopupMenu();
    CopyMenuItems(*state.contentMenu, state.splitCopy, state.splitSubMenus);
    return &state.splitCopy;
}

// Walks the menu depth first and appends to what the records already hold. The counter rises by
// one with each record, starting from the caller's value, and the result is 0 only when there is
// no valid menu.
int FlattenMenu(std::vector<FlatMenuRecord>& records, int& counter, CMenu* menu, short parent, bool skipDisabled) {
    if (!menu || !::IsMenu(menu->GetSafeHmenu())) return 0;
    const UINT count = menu->GetMenuItemCount();
    for (UINT position = 0; position < count; ++position) {
        CString text;
        menu->GetMenuString(position, text, MF_BYPOSITION);
        if (CMenu* sub = menu->GetSubMenu(static_cast<int>(position))) {
            // A submenu becomes a heading with command id -1 and parent -1, even when it is
            // nested. Its entries follow at once and carry its position counted from 1, so those
            // of a popup at position 2 have parent 3.
            records.push_back(FlatRecord(text, -1, -1, 0));
            ++counter;
            FlattenMenu(records, counter, sub, static_cast<short>(position + 1), skipDisabled);
            continue;
        }
        if (menu->GetMenuState(position, MF_BYPOSITION) & MF_SEPARATOR) {
            records.push_back(FlatRecord("-", 0, parent, 0));
            ++counter;
            continue;
        }
        const UINT id = menu->GetMenuItemID(static_cast<int>(position));
        const UINT state = menu->GetMenuState(id, MF_BYCOMMAND);
        // A skipped entry is neither recorded nor counted. Headings and separators have been
        // handled above and stay in the list even if all entries around them are disabled.
        if (skipDisabled && (state & (MF_GRAYED | MF_DISABLED)) != 0) continue;
        records.push_back(FlatRecord(text, static_cast<std::int32_t>(id), parent, state));
        ++counter;
    }
    return 1;
}
