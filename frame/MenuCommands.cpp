/*
 * Carries out the frame's menu commands by number and keeps their items current. Run offers an id
 * to the page, scheme, link, chart, window and formula groups in turn until one claims it; Update
 * goes through one chain of id tests that enables, ticks or rebuilds items. For several ranges the
 * distance from the first id is the row of a table below, so ids and rows must change together.
 * Much of the work is handed to the active page, which is looked up afresh for each command and
 * may be absent.
 */
#include "frame/MenuCommands.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "formula/PublicFormulaObjects.h"
#include "formula/ViewParamBlock.h"
#include "foundation/AppPath.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ExternalProgramItem.h"
#include "foundation/ExternalProgramProfileApi.h"
#include "foundation/IniFile.h"
#include "foundation/PageWord.h"
#include "foundation/RunLog.h"
#include "frame/CKxChildFrame.h"
#include "frame/ExternalProgramApi.h"
#include "frame/FrameServices.h"
#include "frame/HongKongIndexMenu.h"
#include "frame/IndicatorGroupMenuApi.h"
#include "frame/NamedDialogApi.h"
#include "frame/PageListMenu.h"
#include "frame/PageViewCommands.h"
#include "frame/ShortcutPageSpec.h"
#include "frame/QuotePageApi.h"
#include "frame/StyleTemplateApi.h"
#include "frame/WindowListMenu.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageMap.h"
#include "platform/core/StringTable.h"
#include "platform/afx/CWinThread.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "shell/CAdvance.h"
#include "shell/CKxControlApp.h"
#include "shell/CMainFrame.h"
#include "shell/InfoTreeBar.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "shell/RuntimeMenuApi.h"
#include "widgets/ModuleVersions.h"

namespace {

// Ranges are tested by their first and last ids, and some nest: 29190, 29211, 29232 and 29233 lie
// inside the region range 29179 to 29238. Where one of them has handling of its own, its test must
// come before the range's.
enum MenuId : UINT {
    kFirstMarketShortcut = 28768,
    kLastMarketShortcut = 28772,
    kForexShortcut = 28772,
    kZoomOut = 28773,
    kZoomIn = 28774,
    kFirstIndicatorGroup = 28775,
    kLastIndicatorGroup = 28777,
    kHomePage = 28794,
    kFirstUserAddress = 28795,
    kLastUserAddress = 28825,
    kFavouriteSettings = 28826,
    kLastFavourite = 28856,
    kLastColourScheme = 28889,
    kLastFontScheme = 28900,
    kExternalProgramSetup = 28901,
    kFirstFormula = 29253,
    kLastFormula = 29257,
    kFirstMarketClassMenu = 28763,
    kLastMarketClassMenu = 28767,
    kIndexFutures = 28790,
    kBlockHot = 28791,
    kHongKongComparison = 28792,
    kFeedback = 28793,
    kFirstRegionCommand = 29179,
    kStarFieldAxisX = 29190,
    kStarFieldAxisY = 29211,
    kStarFieldFields = 29232,
    kFirstMaGroup = 29233,
    kLastRegionCommand = 29238,
    kFirstChartPopup = 29249,
    kSecondChartPopup = 29250,
    kInfoBar = 29251,
    kPeriodPopup = 29252,
};

// The menus the chart pop-up commands show, and the period item kept only
// for foreign exchange.
constexpr UINT kFirstChartPopupMenu = 110;
constexpr UINT kSecondChartPopupMenu = 111;
constexpr UINT kPeriodMenu = 26033;
constexpr UINT k180MinuteItem = 29853;
constexpr WORD kForexClass = 0x8000;
constexpr WORD kStockClass = 0x1000;
constexpr WORD kHongKongClass = 0x2000;
// 港股综合排名, and the code whose comprehensive ranking 沪深排名 opens.
constexpr UINT kHongKongRanking = 24202;
constexpr int kAShareRankingCode = 80;
constexpr WORD kIndexFuturesMarket = 0x4500;
// Counted from one; RunWindowCommand subtracts 1 and so reads subMarketCommands[1].
constexpr int kIndexFuturesSubMarket = 2;
// Without TPM_RETURNCMD the chosen item reaches the frame as an ordinary WM_COMMAND.
// kIndicatorPopupFlags has that flag, so there the id comes back to the caller instead.
constexpr UINT kChartPopupFlags = TPM_RIGHTBUTTON;
// The market classes of 28763-28767.
constexpr std::array<int, 5> kMarketClassMenus = {0x1000, 0x2000, 0x4000, 0x5000, 0x8000};
constexpr int kForeignMarketClass = 0x5000;
// The star field's axis fields: twenty keys of the profile section, the
// eleventh item in a new column.
constexpr int kStarFieldAxisFields = 20;
constexpr int kStarFieldColumnBreak = 10;
constexpr char kStarFieldCurrentKey[] = "Current";

// What a market shortcut opens: the table of the type, else the first of
// the class; the sub-markets it needs and the one whose report it shows
// (0: the last; -1: the one after the first used record).
struct MarketShortcut {
    WORD type;
    WORD marketClass;
    int leastSubMarkets;
    int subMarket;
};
// The row of 0x2100 in kMarketShortcuts. OpenComprehensiveRanking picks it by this index, so it
// must follow any reordering of the rows.
constexpr std::size_t kHongKongShortcut = 1;
// The row is the command less 28768: 28768 opens 0x1100, 28770 opens 0x4200 and 28772 opens
// 0x8100. Each row needs at least one sub-market, which OpenMarketReport relies on to refuse a
// missing table.
constexpr std::array<MarketShortcut, 5> kMarketShortcuts = {{
    {0x1100, 0x1000, 2, 2},
    {0x2100, 0x2000, 1, 0},
    {0x4200, 0x4000, 1, 2},
    {0x5000, 0x5000, 1, -1},
    {0x8100, 0x8000, 1, 1},
}};

struct HandedFormula {
    const char* name;
    int type;
};
// The row is the command less 29253, one for each id up to 29257. Both the name and the type go
// into the lookup, so both have to match the formula.
constexpr std::array<HandedFormula, 5> kHandedFormulas = {{
    {"红绿灯", 8},
    {"红白圈", 1},
    {"弘历通道", 1},
    {"薛斯通道", 1},
    {"弘历彩虹", 1},
}};

constexpr int kTechnicalFormula = 1;
constexpr WPARAM kOfferFormulaCode = 0x1002;
constexpr int kFavouriteSettingsPage = 30849;
constexpr int kExternalProgramSetupPage = 10020;
constexpr UINT kHomePageString = 26111;
constexpr UINT kSystemSectionString = 30549;
constexpr UINT kIndicatorPopupFlags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON;
// The main window hides this long after a colour change, so every window
// repaints as it shows again.
constexpr DWORD kRepaintPause = 10;
constexpr char kChildFrameLogSource[] = "KxChildFrame";
constexpr int kMarketShortcutLogLine = 3350;
constexpr int kForexLogLine = 3387;

HWND ProgramMainWindow() {
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->m_hWnd : HWND();
}

// The exact type wins; otherwise the first table collected for the class stands in, so 28770 can
// open another table of class 0x4000 when 0x4200 is not there. Null when the class has none.
CMarketTable* ShortcutTable(const MarketShortcut& shortcut) {
    if (CMarketTable* table = FindMarketTable(shortcut.type)) return table;
    std::vector<CMarketTable*> tables;
    CollectMarketTables(shortcut.marketClass, tables);
    return tables.empty() ? nullptr : tables.front();
}

// The first used record among the table's sub-market records, 0 without one.
int FirstUsedSubMarket(const CMarketTable& table) {
    // A record whose name starts with a null character counts as unused. A result of 0 can mean
    // either that record 0 is used or that no record is.
    for (int i = 0; i < kMaxSubMarkets; ++i) {
        if (table.marketImage.subMarkets[i].name[0] != '\0') return i;
    }
    return 0;
}

// Sent and not posted, so the page has dealt with the formula pointer before this returns. The
// active page is looked up here, which lets a caller open a page first and have that one receive
// it.
void SendFormulaToActivePage(CExpression* formula) {
    PageFrame* active = GetActiveChildFrame();
    if (active != nullptr) {
        active->GetFrameWnd()->SendMessage(g_msgCompileDragData, kOfferFormulaCode, reinterpret_cast<LPARAM>(formula));
    }
}

void OpenAddress(const CString& address) {
    if (!address.IsEmpty()) ShellExecute(ProgramMainWindow(), "open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

// No fallback to the class, unlike ShortcutTable: the index futures command does nothing unless
// this very type is there.
const CMarketTable* ExactMarketTable(WORD type) {
    return WalkMarketTables([type](CMarketTable& table) { return table.marketType == type; });
}

// The field chooser's template is its mode: the star field's axis fields.
constexpr int kStarFieldChooserTemplate = 10138;

// The main tool bar's window rectangle; false without its window.
bool MainToolBarRect(CRect& rect) {
    // The cast also gives null when the program's main window is of another class. Callers must
    // then place their pop-up without the bar.
    auto* main = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (main == nullptr || !::IsWindow(main->GetMainToolBar().m_hWnd)) return false;
    main->GetMainToolBar().GetWindowRect(&rect);
    return true;
}

// The scheme item of the index ticked when its scheme is the style's own.
void TickScheme(CCmdUI* pCmdUI, std::size_t index, bool colours) {
    // The order of this list is what links an item to a scheme; SwitchScheme indexes the same
    // list, so the ticked item and the chosen one agree.
    const std::vector<CString> names = ReadSchemeNames(colours);
    CString colour;
    CString font;
    CString hotKeys;
    GetPublicData()->ReadStyleTemplates(colour, font, hotKeys);
    // Letter case is ignored, and an index past the last name is unticked instead of read.
    pCmdUI->SetCheck(index < names.size() && names[index].CompareNoCase(colours ? colour : font) == 0);
}

// The framework also calls an update for a pop-up entry, under the id of the first item in its
// submenu and with m_pSubMenu set. Without this test a list would be built in the parent menu.
// m_pMenu is null for updates that do not come from a menu, such as tool-bar buttons.
bool IsMenuItem(const CCmdUI* pCmdUI) { return pCmdUI->m_pMenu != nullptr && pCmdUI->m_pSubMenu == nullptr; }

}  // namespace

// The three id ranges share one Run and one Update, so a command outside them reaches neither,
// whatever the tests further down say.
BEGIN_MESSAGE_MAP(MenuCommands, CCmdTarget)
    ON_COMMAND_RANGE(kFirstCommand, kLastCommand, &MenuCommands::Run)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstCommand, kLastCommand, &MenuCommands::Update)
    ON_COMMAND_RANGE(kFirstRankingCommand, kLastRankingCommand, &MenuCommands::Run)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstRankingCommand, kLastRankingCommand, &MenuCommands::Update)
    ON_COMMAND_RANGE(kFirstListCommand, kLastListCommand, &MenuCommands::Run)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstListCommand, kLastListCommand, &MenuCommands::Update)
END_MESSAGE_MAP()

CWnd* MenuCommands::ActivePage() { return m_frame.GetActivePageView(); }

// Null both without an active page and when the page does not implement PageViewCommands; callers
// have to test for it.
PageViewCommands* MenuCommands::ActivePageCommands() { return dynamic_cast<PageViewCommands*>(ActivePage()); }

// Stops at the first group that claims the id. A group returns true for an id of its own even when
// it could do nothing, for example for want of a page, so such an id is not offered to the later
// groups.
void MenuCommands::Run(UINT id) {
    if (RunPageCommand(id) || RunSchemeCommand(id) || RunLinkCommand(id) || RunChartCommand(id)) return;
    if (RunWindowCommand(id)) return;
    RunFormulaCommand(id);
}

bool MenuCommands::RunChartCommand(UINT id) {
    // 29232 lies inside the region range tested next, so the field chooser would never open if the
    // two tests changed places.
    if (id == kStarFieldFields) {
        RunNamedDialog(ClassRole::kFieldChooser, &m_frame, kStarFieldChooserTemplate);
        return true;
    }
    if (id >= kFirstRegionCommand && id <= kLastRegionCommand) {
        if (PageViewCommands* page = ActivePageCommands()) page->RunRegionCommand(id);
        return true;
    }
    switch (id) {
    case kFirstChartPopup: ShowChartPopup(kFirstChartPopupMenu); return true;
    case kSecondChartPopup: ShowChartPopup(kSecondChartPopupMenu); return true;
    case kPeriodPopup: ShowChartPopup(kPeriodMenu); return true;
    default: return false;
    }
}

void MenuCommands::ShowChartPopup(UINT menuId) {
    CMenu menu;
    if (!menu.LoadMenu(menuId)) return;
    // The resource is loaded as a menu whose first submenu is the pop-up. That submenu belongs to
    // the local menu and lives only as long as it does.
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr) return;
    if (menuId == kPeriodMenu) {
        PageViewCommands* page = ActivePageCommands();
        const CStockInfo* stock = page != nullptr ? page->GetCurrentStockInfo() : nullptr;
        // The top four bits are the market class: 0x8100 & 0xF000 is 0x8000, so the item stays.
        // Without a current stock it is removed.
        if (stock == nullptr || (stock->code.marketType & 0xF000) != kForexClass) {
            popup->DeleteMenu(k180MinuteItem, MF_BYCOMMAND);
        }
    }
    CRect bar;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Opens to the right of the main tool bar at the cursor's height, or at the screen's left edge
    // when the bar has no window.
    popup->TrackPopupMenu(kChartPopupFlags, MainToolBarRect(bar) ? bar.right : 0, cursor.y, &m_frame);
}

bool MenuCommands::RunWindowCommand(UINT id) {
    if (id >= HongKongIndexMenu::kFirstIndex && id <= HongKongIndexMenu::kLastIndex) {
        HongKongIndexMenu::Open(m_frame, id);
        return true;
    }
    switch (id) {
    case kIndexFutures:
        if (const CMarketTable* table = ExactMarketTable(kIndexFuturesMarket)) {
            const int command = table->marketImage.subMarketCommands[kIndexFuturesSubMarket - 1];
            // A command of 0 or less means there is no report to open, here as in
            // OpenMarketReport.
            if (command > 0) m_frame.GetReportCommands().Run(static_cast<UINT>(command));
        }
        return true;
    case kBlockHot:
        if (ActivePage() != nullptr) OpenBlockHotPage();
        return true;
    case kHongKongComparison:
        // A comparison window that is already shown is left as it is.
        if (!IsNamedSingletonShown(ClassRole::kStockToHkComparison)) ShowNamedSingleton(ClassRole::kStockToHkComparison, nullptr);
        return true;
    case kFeedback:
        ShowFeedback();
        return true;
    case kInfoBar:
        ToggleInfoTreeBar();
        return true;
    default:
        return false;
    }
}

void MenuCommands::OpenBlockHotPage() {
    PageFrame* page = FindOpenPageView(kPageTypeBlockHot, TRUE);
    CWnd* view = page != nullptr ? page->GetActivePageView() : nullptr;
    // The view sits somewhere inside its frame window, so the parents are climbed until a
    // CKxChildFrame turns up; if none does, nothing is activated.
    for (CWnd* window = view; window != nullptr; window = window->GetParent()) {
        if (auto* frame = dynamic_cast<CKxChildFrame*>(window)) {
            // -1 keeps the frame's present show state, except that a minimised frame is restored.
            // The frame is activated before its after-load step runs.
            frame->ActivateFrame(-1);
            frame->OnAfterLoad();
            return;
        }
    }
}

void MenuCommands::ShowFeedback() {
    CAdvance dialog(&m_frame);
    std::vector<CString> versions;
    const CString program = GetProgramFilePath();
    CollectModuleVersions(program, &versions, 1);
    if (!versions.empty()) {
        // The record's first tab and the three characters after it go.
        CString version = versions.front();
        const int tab = version.Find('\t');
        // Four characters go, counting the tab: "abc", a tab and "xyz12" become "abc12". The test
        // before it keeps a record without a tab whole.
        if (tab >= 0) version.Delete(tab, 4);
        dialog.m_strHeader = version;
    }
    dialog.DoModal();
}

bool MenuCommands::RunPageCommand(UINT id) {
    if (id >= kFirstMarketShortcut && id <= kLastMarketShortcut) {
        OpenMarketReport(id);
        return true;
    }
    if (id >= kFirstRankingCommand && id <= kLastRankingCommand) {
        OpenComprehensiveRanking(id);
        return true;
    }
    if (id == kZoomOut || id == kZoomIn) {
        const ViewParamBlock* record = m_frame.MainLink().GetPageData();
        // The page type is the low 16 bits of pageWord. Without a record it becomes 0, and the
        // zoom command is claimed but has no effect.
        const int type = record != nullptr ? static_cast<int>(record->pageWord & 0xFFFF) : 0;
        if (type == pageword::kStockKLine || type == pageword::kTrend) {
            // The chart takes zooming as arrow keys, Down for out and Up for in. Being posted, the
            // key is handled after this command has returned.
            ActivePage()->PostMessage(WM_KEYDOWN, id == kZoomOut ? VK_DOWN : VK_UP, 0);
        }
        return true;
    }
    if (id >= kFirstIndicatorGroup && id <= kLastIndicatorGroup) {
        ShowIndicatorPopup(id);
        return true;
    }
    if (id >= kFavouriteSettings && id <= kLastFavourite) {
        if (CWnd* page = ActivePage()) {
            // The page itself carries out the favourite commands. Without a page only the settings
            // item still works, through the system settings; the favourites do nothing.
            page->SendMessage(WM_COMMAND, id, 0);
        } else if (id == kFavouriteSettings) {
            m_frame.ShowSystemSettings(kFavouriteSettingsPage);
        }
        return true;
    }
    if (id >= PageListMenu::kFirstPage && id <= PageListMenu::kLastPage) {
        PageListMenu::OpenPage(id);
        return true;
    }
    if (id >= WindowListMenu::kFirstPage && id <= WindowListMenu::kLastPage) {
        WindowListMenu::ActivatePage(id);
        return true;
    }
    return false;
}

void MenuCommands::OpenMarketReport(UINT id) {
    const MarketShortcut& shortcut = kMarketShortcuts[id - kFirstMarketShortcut];
    const CMarketTable* table = ShortcutTable(shortcut);
    const int count = table != nullptr ? table->GetSubMarketCount() : 0;
    // Also the guard against a missing table: its count is 0, and each row asks for at least 1, so
    // table is not null from here on.
    if (count < shortcut.leastSubMarkets) {
        WriteErrorLine(kLogModuleMain, kChildFrameLogSource, kMarketShortcutLogLine, "出错了");
        return;
    }
    // A market with fewer sub-markets than the one named shows its last:
    // futures need one but name the second.
    int subMarket = std::min(shortcut.subMarket, count);
    if (subMarket == 0) subMarket = count;
    // The added 1 and the later subtraction cancel out, so the command read is that of the first
    // used record itself: record 3 gives 4 and reads subMarketCommands[3].
    if (subMarket < 0) subMarket = FirstUsedSubMarket(*table) + 1;
    const int command = table->marketImage.subMarketCommands[subMarket - 1];
    if (id == kForexShortcut) {
        CString line;
        line.Format("打开外汇ID %d", command);
        WriteErrorLine(kLogModuleMain, kChildFrameLogSource, kForexLogLine, line);
    }
    // The page forgets the further parameters of what it showed.
    if (PageViewCommands* page = ActivePageCommands()) {
        if (ViewParamBlock* record = page->GetChartPageRecord()) {
            std::memset(record->words, 0, sizeof(record->words));
            // A separate copy, so the page is not handed its own record as the new value.
            const ViewParamBlock copy = *record;
            page->SetChartPageRecord(copy);
        }
    }
    // Goes through the frame's normal command routing and is finished before this returns. The
    // words of the old record are cleared first, so the report does not start with them.
    if (command > 0) m_frame.SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
}

void MenuCommands::OpenComprehensiveRanking(UINT id) {
    ShortcutPageSpec spec;
    GetShortcutPageSpec(&spec, kAShareRankingCode);
    if (id == kHongKongRanking) {
        const CMarketTable* table = ShortcutTable(kMarketShortcuts[kHongKongShortcut]);
        if (table == nullptr) return;
        // Both rankings start from the page spec of code 80; Hong Kong only replaces the market
        // type with that of its first used sub-market.
        spec.marketType = table->marketImage.subMarkets[FirstUsedSubMarket(*table)].subMarketType;
    }
    // On a ranking page the focus is on one of its grids, not a page view.
    PageViewCommands* page = ActivePageCommands();
    if (page == nullptr) page = dynamic_cast<PageViewCommands*>(m_frame.GetFirstContentView());
    if (page == nullptr) return;
    // Zeroed first, so the fields not set below, the further parameters among them, carry nothing
    // over from an earlier page.
    ViewParamBlock record{};
    record.pageWord = spec.kind;
    record.secondWord = spec.parameter;
    record.stockCode.marketType = spec.marketType;
    page->OpenMultiStockRecord(record);
}

void MenuCommands::ShowIndicatorPopup(UINT id) {
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    BuildIndicatorGroupMenu(&menu, id);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    CRect bar;
    const int y = MainToolBarRect(bar) ? bar.bottom : cursor.y;
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(kIndicatorPopupFlags, cursor.x, y, &m_frame));
    if (chosen == 0) return;
    CString text;
    // The returned id only finds the item again; the indicator's name comes from the item's text,
    // which must be read while the menu still exists.
    menu.GetMenuString(chosen, text, MF_BYCOMMAND);
    const CString name = IndicatorOfItemText(text);
    if (name.IsEmpty()) return;
    // Looked up before a page is opened, so an unknown name leaves the current page as it is.
    CExpression* formula = GetPublicFormulaObjects().FindFormula(name, kTechnicalFormula);
    if (formula == nullptr) return;
    // Has to come before the formula is sent, because SendFormulaToActivePage goes to whichever
    // page is active at that moment.
    OpenQuotePageForCurrentStock(&m_frame, nullptr);
    SendFormulaToActivePage(formula);
}

bool MenuCommands::RunSchemeCommand(UINT id) {
    if (id >= kColourSchemePlaceholder && id <= kLastColourScheme) {
        // Both values are made signed before the subtraction, so an id below kFirstColourScheme
        // gives a negative index, which SwitchScheme refuses.
        SwitchScheme(static_cast<int>(id) - static_cast<int>(kFirstColourScheme), true);
        return true;
    }
    if (id >= kFirstFontScheme && id <= kLastFontScheme) {
        SwitchScheme(static_cast<int>(id - kFirstFontScheme), false);
        return true;
    }
    return false;
}

void MenuCommands::SwitchScheme(int index, bool colours) {
    const std::vector<CString> names = ReadSchemeNames(colours);
    if (index < 0 || index >= static_cast<int>(names.size())) return;
    const CString& chosen = names[static_cast<std::size_t>(index)];
    // Remembered before the scheme is applied, so that the keyboard focus can be put back
    // afterwards.
    const HWND focus = ::GetFocus();
    CString colour;
    CString font;
    CString hotKeys;
    CPublicData& settings = *GetPublicData();
    settings.ReadStyleTemplates(colour, font, hotKeys);
    // The scheme in use before the switch. It refers to a local string filled before the new names
    // are written, so ApplyStyleTemplate still gets the old name.
    const CString& previous = colours ? colour : font;
    if (chosen != previous) {
        if (!colours) settings.StepFontZoom(0);
        settings.WriteStyleTemplates(colours ? chosen : CString(), colours ? CString() : chosen, CString());
        ApplyStyleTemplate(previous, true, colours ? kStyleColourTemplate : kStyleFontTemplate, &m_frame);
    }
    // The window that had the focus may have been destroyed in the meantime.
    if (::IsWindow(focus)) ::SetFocus(focus);
    CWnd* main = AfxGetMainWnd();
    // Font changes end here. A colour choice goes on to the hide and show even when that scheme
    // was already the current one.
    if (!colours || main == nullptr) return;
    main->ShowWindow(SW_HIDE);
    ::Sleep(kRepaintPause);
    main->ShowWindow(SW_SHOW);
}

bool MenuCommands::RunLinkCommand(UINT id) {
    if (id == kHomePage) {
        CString address;
        plat::StringTable::Load(kHomePageString, address);
        OpenAddress(address);
        return true;
    }
    if (id >= kFirstUserAddress && id <= kLastUserAddress) {
        CString section;
        plat::StringTable::Load(kSystemSectionString, section);
        CString key;
        // The profile key is the command number in decimal: item 28795 reads key "28795" of the
        // system section.
        key.Format("%u", id);
        // A missing key gives an empty address, which OpenAddress ignores, so an item without an
        // address does nothing.
        if (CWinApp* app = AfxGetApp()) OpenAddress(app->GetProfileString(section, key, ""));
        return true;
    }
    if (id == kExternalProgramSetup) {
        m_frame.ShowSystemSettings(kExternalProgramSetupPage);
        return true;
    }
    if (id >= kFirstExternalProgramCommand && id <= kLastExternalProgramCommand) {
        ExternalProgramItem program;
        // The program is started only when the load returned some text and the item is valid;
        // otherwise the command is claimed without effect.
        if (!LoadExternalProgramByCommand(id, program).IsEmpty() && program.IsValid()) {
            LaunchExternalProgram(program.commandLine, ExternalProgramItem::Given(program.parameters),
                                  ExternalProgramItem::Given(program.startDirectory),
                                  ExternalProgramItem::Given(program.tag));
        }
        return true;
    }
    return false;
}

bool MenuCommands::RunFormulaCommand(UINT id) {
    if (id < kFirstFormula || id > kLastFormula) return false;
    const HandedFormula& handed = kHandedFormulas[id - kFirstFormula];
    HandOverFormula(handed.name, handed.type);
    return true;
}

void MenuCommands::HandOverFormula(const char* name, int type) {
    // Opens no page of its own, unlike ShowIndicatorPopup: the formula goes to the page already
    // active, or nowhere.
    if (CExpression* formula = GetPublicFormulaObjects().FindFormula(name, type)) SendFormulaToActivePage(formula);
}

// The first matching test wins. The star field axes and the first group id come before the region
// range that contains them; after it, the page would get their updates and the lists would not be
// built.
void MenuCommands::Update(CCmdUI* pCmdUI) {
    const UINT id = pCmdUI->m_nID;
    if (id >= kFirstMarketShortcut && id <= kLastMarketShortcut) {
        if (IsMenuItem(pCmdUI)) EnableForMarketClass(pCmdUI, kMarketShortcuts[id - kFirstMarketShortcut].marketClass);
    } else if (id >= kFirstRankingCommand && id <= kLastRankingCommand) {
        EnableForMarketClass(pCmdUI, id == kHongKongRanking ? kHongKongClass : kStockClass);
    } else if (id == kZoomOut || id == kZoomIn) {
        // Enabled while the limit check for its direction, 1 for in and 0 for out, returns 0.
        pCmdUI->Enable(GetPublicData()->IsFontZoomAtLimit(id == kZoomIn ? 1 : 0) == 0);
    } else if (id == kFontSchemePlaceholder || id == kColourSchemePlaceholder) {
        BuildSchemeMenu(pCmdUI, id);
    } else if (id >= kFirstColourScheme && id <= kLastColourScheme) {
        TickScheme(pCmdUI, id - kFirstColourScheme, true);
    } else if (id >= kFirstFontScheme && id <= kLastFontScheme) {
        // The list is made once; the tick follows the style's font scheme.
        TickScheme(pCmdUI, id - kFirstFontScheme, false);
    } else if (id == kExternalProgramSetupItem) {
        BuildExternalProgramMenu(pCmdUI);
    } else if (id == PageListMenu::kUpdateCommand || id == PageListMenu::kFirstPage) {
        PageListMenu::Build(pCmdUI);
    } else if (id == WindowListMenu::kUpdateCommand || id == WindowListMenu::kFirstPage) {
        WindowListMenu::Build(pCmdUI);
    } else if (id >= kFirstMarketClassMenu && id <= kLastMarketClassMenu) {
        UpdateMarketClassMenu(pCmdUI);
    } else if (id == kFavouriteSettings || id == kFirstMaGroup) {
        UpdateIndicatorList(pCmdUI);
    } else if (id == kStarFieldAxisX || id == kStarFieldAxisY) {
        UpdateStarFieldAxis(pCmdUI);
    } else if (id == HongKongIndexMenu::kPlaceholder) {
        HongKongIndexMenu::Build(pCmdUI);
    } else if (id >= kFirstRegionCommand && id <= kLastRegionCommand) {
        if (PageViewCommands* page = ActivePageCommands()) page->UpdateRegionCommand(pCmdUI);
    }
}

void MenuCommands::UpdateMarketClassMenu(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    // Needed before the emptying below, which would otherwise clear the parent menu or use a null
    // one.
    if (!IsMenuItem(pCmdUI)) return;
    const int marketClass = kMarketClassMenus[pCmdUI->m_nID - kFirstMarketClassMenu];
    while (menu->GetMenuItemCount() > 0) menu->DeleteMenu(0, MF_BYPOSITION);
    // The last argument is false because the menu has just been emptied, so there is no earlier
    // class to set this one apart from.
    GetFrameServices().appendMarketClassMenu(menu, marketClass, false, marketClass != kForeignMarketClass, false);
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    // Leaves the walk on the last item. If nothing was added, the unsigned 0 - 1 wraps, and the
    // walk's next step brings it back to 0, which is not below the maximum of 0, so it ends.
    pCmdUI->m_nIndex = pCmdUI->m_nIndexMax - 1;
}

void MenuCommands::UpdateIndicatorList(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    PageViewCommands* page = ActivePageCommands();
    if (!IsMenuItem(pCmdUI) || page == nullptr) return;
    if (pCmdUI->m_nID == kFavouriteSettings) {
        // Old favourites, 28827 to 28856, are taken out first so that the page's present ones do
        // not double them. Ids that are not in the menu are simply not found.
        for (UINT id = kFavouriteSettings + 1; id <= kLastFavourite; ++id) menu->DeleteMenu(id, MF_BYCOMMAND);
        page->AppendFavouriteIndicators(menu);
    } else {
        // Items after this one mean the list is already filled. At index 2 of three items, 3 > 3
        // is false and the page fills it; with five more added, 8 > 3 leaves it alone.
        if (menu->GetMenuItemCount() > pCmdUI->m_nIndex + 1) return;
        page->FillMaGroupMenu(menu);
    }
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    pCmdUI->m_nIndex = pCmdUI->m_nIndexMax - 1;
}

void MenuCommands::UpdateStarFieldAxis(CCmdUI* pCmdUI) {
    CMenu* menu = pCmdUI->m_pMenu;
    CWinApp* app = AfxGetApp();
    if (!IsMenuItem(pCmdUI) || app == nullptr) return;
    const UINT base = pCmdUI->m_nID;
    const char* section = base == kStarFieldAxisX ? "星空图X" : "星空图Y";
    menu->DeleteMenu(base, MF_BYCOMMAND);
    // -1 stands for no stored choice. It cannot match by accident, because fields below 0 are
    // skipped before the comparison.
    const int current = app->GetProfileInt(section, kStarFieldCurrentKey, -1);
    UINT position = 0;
    int marked = -1;
    for (int i = 0; i < kStarFieldAxisFields; ++i) {
        CString key;
        // Keys are command numbers in decimal: "29190" to "29209" for X, "29211" to "29230" for Y.
        key.Format("%u", base + static_cast<UINT>(i));
        const int field = app->GetProfileInt(section, key, -1);
        const CString title = field >= 0 ? GetFrameServices().fieldTitle(static_cast<WORD>(field)) : CString();
        // A skipped field leaves no gap in the menu, but later ids still follow i: if only field 3
        // is missing, field 4 stands at position 3 with id base + 4.
        if (title.IsEmpty()) continue;
        const UINT id = base + static_cast<UINT>(i);
        const UINT flags = MF_BYPOSITION | MF_STRING | (i == kStarFieldColumnBreak ? MF_MENUBREAK : 0);
        if (field == current) marked = static_cast<int>(position);
        menu->InsertMenu(position++, flags, id, title);
    }
    // Marks one item and clears the others from 0 to position - 1, the ones just inserted. A
    // marked item implies that position is at least 1.
    if (marked >= 0) menu->CheckMenuRadioItem(0, position - 1, static_cast<UINT>(marked), MF_BYPOSITION);
    pCmdUI->m_nIndexMax = menu->GetMenuItemCount();
    // Stops at the last inserted item and not at the menu's end, so items that stood after the
    // placeholder still get their updates.
    pCmdUI->m_nIndex = position > 0 ? position - 1 : 0;
}

void MenuCommands::EnableForMarketClass(CCmdUI* pCmdUI, WORD marketClass) {
    std::vector<CMarketTable*> tables;
    CollectMarketTables(marketClass, tables);
    // One table of the class is enough to enable the item, whatever its type within the class.
    pCmdUI->Enable(!tables.empty());
}
