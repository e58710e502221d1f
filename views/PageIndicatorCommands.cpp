/*
 * Fills three submenus of a page menu at run time and carries out the commands of their items. An
 * item's id is the start of its range plus a number, and the handlers subtract that start again to
 * find the formula or favourite name. Common indicators are run by the active page's region, while
 * groups and favourites are sent to the active child frame as g_msgCompileDragData. Formulas and
 * names are looked up afresh for each menu and each command, so no list is kept here.
 */
#include "views/PageIndicatorCommands.h"

#include <algorithm>
#include <vector>

#include "chart/core/CKxDrawObj.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "comm/CStockInfo.h"
#include "formula/CExpression.h"
#include "formula/CValue.h"
#include "formula/CommonIndicatorList.h"
#include "formula/FavoriteEntryApi.h"
#include "formula/PublicFormulaObjects.h"
#include "frame/CKxChildFrame.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageMap.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/CViewCutPage.h"
#include "views/MenuTextApi.h"

namespace {

// AddIndicatorMenus finds the submenus by these texts, so they have to agree with those of the
// page menu; a submenu that is not found is passed over.
constexpr char kCommonIndicatorMenu[] = "常用指标";
constexpr char kMaGroupMenu[] = "均线组切换";
constexpr char kCombinationMenu[] = "指标图选择";
constexpr UINT kFirstCommonIndicator = 28827;
// The page view's common-indicator commands end here; the favourites'
// follow.
constexpr UINT kLastCommonIndicator = 28856;
// Sits one below the first indicator so that a single map range, 28826 to 28856, covers the
// settings and the indicators.
constexpr UINT kCommonIndicatorSettings = 28826;
constexpr int kCommonIndicatorSettingsPage = 30849;
// 28857 opens no combination; the combinations follow.
constexpr UINT kNoCombination = 28857;
constexpr UINT kFirstCombination = 28858;
// The combination commands end here; the scheme commands follow.
constexpr UINT kLastCombination = 28877;
constexpr UINT kFirstMaGroup = 29233;
// The ten groups take 29233 to 29242; this id belongs to the "无均线" item.
constexpr UINT kNoMaGroup = 29244;
constexpr int kMaGroupCount = 10;
constexpr char kDefaultCombination[] = "缺省";
constexpr char kDefaultCombinationValue[] = "VOL;MACD";
// A menu column holds this many items; the next starts a new one.
constexpr int kItemsPerColumn = 15;
// The code tells the frame how to read the message's data: a CExpression pointer with 0x1002, a
// pointer to the favourite's name with 0x1006.
constexpr WPARAM kApplyFormulaGroup = 0x1002;
constexpr WPARAM kOpenFavourite = 0x1006;
constexpr std::uint8_t kTechnicalFormula = 1;

// The formula of the moving-average group: "MA", "MA1" ... "MA9".
CString MaGroupFormulaName(int group) {
    CString name = "MA";
    if (group > 0) name.AppendFormat("%d", group);
    return name;
}

// Numbered like MaGroupFormulaName, so the item "均线组3" stands for the formula "MA3", and group 0
// has no number in either.
CString MaGroupText(int group) {
    CString text = "均线组";
    if (group > 0) text.AppendFormat("%d", group);
    return text;
}

// Index 0 starts no new column, index 15 (the sixteenth item) does. The thirty common indicators
// thus fill two columns, and twenty combinations split into fifteen and five.
UINT ColumnFlags(int index) { return MF_STRING | (index > 0 && index % kItemsPerColumn == 0 ? MF_MENUBREAK : 0); }

// Has to be a send and not a post: the data may point into a list local to the caller, which lives
// just until the call returns. Without an active frame nothing is sent.
void SendDragToActiveFrame(WPARAM code, LPARAM data) {
    if (PageFrame* frame = GetActiveChildFrame()) frame->GetFrameWnd()->SendMessage(g_msgCompileDragData, code, data);
}

}  // namespace

BEGIN_MESSAGE_MAP(PageIndicatorCommands, CCmdTarget)
    ON_COMMAND_RANGE(kCommonIndicatorSettings, kLastCommonIndicator, &PageIndicatorCommands::OnCommonIndicatorCommand)
    ON_COMMAND_RANGE(kNoCombination, kLastCombination, &PageIndicatorCommands::OnFavouriteCommand)
    ON_COMMAND_RANGE(kFirstMaGroup, kNoMaGroup, &PageIndicatorCommands::OnMaGroupCommand)
END_MESSAGE_MAP()

void PageIndicatorCommands::AddIndicatorMenus(CMenu* menu) {
    if (m_view.GetCurrentRegion() == nullptr) return;
    if (CMenu* common = FindSubMenuByText(menu, kCommonIndicatorMenu)) FillIndicatorMenu(common);
    if (CMenu* groups = FindSubMenuByText(menu, kMaGroupMenu)) FillMaGroupMenu(groups);
    if (CMenu* combinations = FindSubMenuByText(menu, kCombinationMenu)) FillCombinationMenu(combinations);
}

// Appends below what the menu holds and removes nothing, so filling the same menu twice would list
// the indicators twice.
void PageIndicatorCommands::FillIndicatorMenu(CMenu* menu) {
    const std::vector<CValue*>& entries = GetFormulaMap().Order();
    if (entries.empty()) return;
    menu->AppendMenu(MF_SEPARATOR);
    int index = 0;
    for (CValue* entry : entries) {
        const CExpression* formula = entry != nullptr ? entry->GetExpression() : nullptr;
        if (formula == nullptr) continue;
        const UINT command = kFirstCommonIndicator + static_cast<UINT>(index);
        // Index 29 takes 28856; index 30 would give 28857, which the map sends to
        // OnFavouriteCommand.
        if (command > kLastCommonIndicator) break;
        CString text;
        text.Format("%s %s", formula->GetName().GetString(), formula->GetDescription().GetString());
        menu->AppendMenu(ColumnFlags(index), command, text);
        ++index;
    }
}

void PageIndicatorCommands::FillMaGroupMenu(CMenu* menu) {
    // One item is removed, by position and before the groups are added, so that the submenu's
    // first entry gives way to them.
    menu->DeleteMenu(0, MF_BYPOSITION);
    auto* region = dynamic_cast<CCutTechAnalysis*>(m_view.GetCurrentRegion());
    bool any = false;
    for (int group = 0; group < kMaGroupCount; ++group) {
        const CString name = MaGroupFormulaName(group);
        // A missing group is left out without moving the others: when "MA1" does not exist, "MA2"
        // still has 29235, the id OnMaGroupCommand turns back into group 2.
        if (GetPublicFormulaObjects().FindFormula(name, kTechnicalFormula) == nullptr) continue;
        const UINT command = kFirstMaGroup + group;
        menu->AppendMenu(MF_STRING, command, MaGroupText(group));
        if (region != nullptr && region->IsIndicatorShown(name)) {
            // The range holds just this one item, so marking it does not clear the mark of another
            // group that is shown too.
            menu->CheckMenuRadioItem(command, command, command, MF_BYCOMMAND);
        }
        any = true;
    }
    if (!any) menu->AppendMenu(MF_STRING, kNoMaGroup, "无均线");
}

void PageIndicatorCommands::FillCombinationMenu(CMenu* menu) {
    std::vector<CString> names;
    GetFavoriteEntryNames(names);
    if (std::find(names.begin(), names.end(), CString(kDefaultCombination)) == names.end()) {
        WriteFavoriteEntry(kDefaultCombination, kDefaultCombinationValue);
        names.clear();
        // Read again rather than patched, so that the new entry stands where the store returns it;
        // OnFavouriteCommand indexes the list from the same call.
        GetFavoriteEntryNames(names);
    }
    if (!names.empty()) menu->AppendMenu(MF_SEPARATOR);
    int index = 0;
    for (const CString& name : names) {
        if (name.IsEmpty()) continue;
        // Index 19 takes 28877, the last id; further names get no item, since the next ids belong
        // to the scheme commands.
        if (kFirstCombination + index > kLastCombination) break;
        menu->AppendMenu(ColumnFlags(index), kFirstCombination + index, name);
        ++index;
    }
}

void PageIndicatorCommands::OnMaGroupCommand(UINT id) {
    if (id == kNoMaGroup) return;
    CExpression* formula =
        GetPublicFormulaObjects().FindFormula(MaGroupFormulaName(static_cast<int>(id - kFirstMaGroup)), kTechnicalFormula);
    if (formula != nullptr) SendDragToActiveFrame(kApplyFormulaGroup, reinterpret_cast<LPARAM>(formula));
}

void PageIndicatorCommands::OnCommonIndicatorCommand(UINT id) {
    // The indicator goes to the technical page of the active page's stock.
    CViewCutPage* target = m_view.ActivePageViewOfFrame();
    if (target != nullptr && !target->IsPageKind(viewkind::kStockKLine) &&
        !target->IsPageKind(viewkind::kIndexKLine)) {
        // Without a stock there is nothing to switch to, and the command goes to the page as it
        // is.
        if (CStockInfo* stock = target->GetCurrentStockInfo()) {
            target->SwitchToTechPage(stock);
            PageFrame* frame = GetActiveChildFrame();
            // The switch can put another view in front, so the target is asked for again and may
            // now be null.
            target = frame != nullptr ? dynamic_cast<CViewCutPage*>(frame->GetActivePageView()) : nullptr;
        }
    }
    // Tested before the null check on the target, because the settings need the frame and not a
    // page view.
    if (id == kCommonIndicatorSettings) {
        if (auto* frame = dynamic_cast<CKxChildFrame*>(GetActiveChildFrame())) {
            frame->ShowSystemSettings(kCommonIndicatorSettingsPage);
        }
        return;
    }
    if (target == nullptr) return;
    target->RunRegionCommand(id);
    // The indicator tab strip follows the chart.
    const std::vector<CValue*>& entries = GetFormulaMap().Order();
    // The settings id has returned above, so the subtraction cannot wrap: 28827 gives 0 and 28830
    // gives 3.
    const std::size_t index = id - kFirstCommonIndicator;
    if (index < entries.size() && entries[index] != nullptr) {
        target->BottomTabs().MarkFormula(entries[index]->GetExpression());
    }
}

void PageIndicatorCommands::OnFavouriteCommand(UINT id) {
    std::vector<CString> names;
    GetFavoriteEntryNames(names);
    // Computed as signed so that 28857 becomes -1 and is turned away below, as is an index past
    // the end of the list.
    const int index = static_cast<int>(id) - static_cast<int>(kFirstCombination);
    if (index < 0 || index >= static_cast<int>(names.size())) return;
    SendDragToActiveFrame(kOpenFavourite, reinterpret_cast<LPARAM>(names[static_cast<std::size_t>(index)].GetString()));
}
