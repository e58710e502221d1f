/*
 * Fills menus with block names and turns a chosen command back into its block. BuildBlockMenu does
 * both: given a menu it appends items numbered from a base command, given none it looks the
 * command up and fills the record. Each direction reads the lists afresh, so a command keeps its
 * meaning only while the lists and their order are unchanged. User blocks come from the public
 * data, system blocks by category from a definition file.
 */
#include "views/BlockMenuApi.h"

#include <climits>
#include <cstdlib>

#include "comm/MarketType.h"
#include "formula/FormulaText.h"
#include "formula/ViewParamBlock.h"
#include "foundation/BlockFolder.h"
#include "foundation/BlockLists.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/base/CString.h"
#include "shell/MenuBuilderApi.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/ReportTabFilesApi.h"
#include "widgets/CZelMenu.h"

namespace {

// Counted from 0, so the third field of a tab definition.
constexpr int kReportTabMarketField = 2;

// Where the commands of a listing run.
struct BlockCommandRange {
    // The command the next item takes; last is the highest one allowed, itself included.
    int next;
    int last;
};

bool IsBlockGroupPlaceholder(int base) { return base >= kFirstBlockGroupPlaceholder && base <= kLastBlockGroupPlaceholder; }

// The group files' items run in one range, whichever placeholder they
// replace; only the first "block.def" listing has an end.
BlockCommandRange SystemBlockRange(int base, BOOL alternate) {
    // The alternate range is as long as the normal one: a range of 100 to 199 has a span of 99,
    // and an alternate base of 500 then ends at 599.
    constexpr int kSpan = kLastSystemBlockCommand - kSystemBlockCommand;
    if (base == kSystemBlockCommand && alternate) return {kSystemBlockAlternateCommand, kSystemBlockAlternateCommand + kSpan};
    if (base == kSystemBlockCommand) return {base, kLastSystemBlockCommand};
    if (IsBlockGroupPlaceholder(base)) return {kBlockGroupCommand, kLastBlockGroupCommand};
    return {base, INT_MAX};
}

bool IsSystemBlockBase(int base) {
    return base == kSystemBlockCommand || base == kSecondSystemBlockCommand || IsBlockGroupPlaceholder(base);
}

bool IsCheckedBlock(const CString& name, LPCTSTR checkName) { return checkName != nullptr && name == checkName; }

void AppendBlockItem(CMenu* menu, int command, const CString& name, LPCTSTR checkName) {
    const UINT check = IsCheckedBlock(name, checkName) ? MF_CHECKED : MF_UNCHECKED;
    menu->AppendMenu(MF_STRING | check, static_cast<UINT_PTR>(command), name);
}

std::vector<CString> UserBlockNames() {
    std::vector<CString> names;
    GetPublicData()->FillBlockList(UserBlocks, &names);
    return names;
}

int AppendUserBlocks(CMenu* menu, int base, LPCTSTR checkName) {
    const std::vector<CString> names = UserBlockNames();
    // Without user blocks not even the separator is added. The separator is not part of the
    // returned count.
    if (names.empty()) return 0;
    menu->AppendMenu(MF_SEPARATOR);
    int appended = 0;
    for (; appended < static_cast<int>(names.size()) && appended < kMaxUserBlockItems; ++appended) {
        AppendBlockItem(menu, base + appended, names[appended], checkName);
    }
    return appended;
}

// The categories of a definition file but the user's own.
std::vector<CString> BlockCategories(const CString& file) {
    std::vector<CString> sections;
    GetPublicData()->ReadSectionKeys(nullptr, sections, file);
    // Building and resolving both take their categories from here. Filtering in only one of them
    // would shift the command numbers of the blocks that follow.
    std::erase_if(sections, [](const CString& section) { return section.CompareNoCase(kUserBlockSection) == 0; });
    return sections;
}

std::vector<CString> CategoryBlocks(const CString& category, const CString& file) {
    std::vector<CString> blocks;
    GetPublicData()->ReadSectionKeys(category, blocks, file);
    return blocks;
}

// Appends the category's blocks while the range lasts; the number appended.
int AppendCategoryBlocks(CMenu* menu, const CString& category, const CString& file, BlockCommandRange& range,
                         LPCTSTR checkName) {
    int appended = 0;
    for (const CString& block : CategoryBlocks(category, file)) {
        // The range is shared by reference, so numbering runs on across categories: three blocks
        // from 100 take 100 to 102 and the next category starts at 103.
        if (range.next > range.last) break;
        AppendBlockItem(menu, range.next++, block, checkName);
        ++appended;
    }
    return appended;
}

int AppendDefinedBlocks(CMenu* menu, BlockCommandRange range, std::vector<std::unique_ptr<CMenu>>* subMenus,
                        LPCTSTR checkName, LPCTSTR category, const CString& file) {
    // A named category is listed flat in the menu itself, without the heading item and the popups.
    if (category != nullptr && category[0] != '\0') return AppendCategoryBlocks(menu, category, file, range, checkName);
    menu->AppendMenu(MF_STRING, kSystemBlocksItem, "系统板块...");
    menu->AppendMenu(MF_SEPARATOR);
    int appended = 0;
    for (const CString& section : BlockCategories(file)) {
        // Checked before the popup is made, so no empty popup appears once the commands have run
        // out.
        if (range.next > range.last) break;
        auto popup = std::make_unique<CZelMenu>();
        popup->CreatePopupMenu();
        appended += AppendCategoryBlocks(popup.get(), section, file, range, checkName);
        menu->AppendMenu(MF_POPUP, static_cast<UINT_PTR>(popup->GetSafeHmenu().value), section);
        // Without a list to keep it, the popup belongs to the menu.
        if (subMenus != nullptr) {
            // The list now owns the popup and must live as long as the menu that shows it.
            subMenus->push_back(std::move(popup));
        } else {
            // The wrapper's destructor would otherwise destroy the popup that was just attached to
            // the menu.
            popup->Detach();
        }
    }
    return appended;
}

// The block the command stands for; empty when it names none.
CString FindBlockOfCommand(int command, int listKind, const CString& file) {
    if (listKind == kResolveUserBlock) {
        const std::vector<CString> names = UserBlockNames();
        // Counts from kUserBlockCommand whatever listing the command came from, so a command from
        // another base has to be converted first.
        const int index = command - kUserBlockCommand;
        return index >= 0 && index < static_cast<int>(names.size()) ? names[index] : CString();
    }
    if (listKind != kResolveSystemBlock) return CString();
    // Counts through categories and blocks in the order the menu was built. With categories of
    // three and two blocks, kSystemBlockCommand + 4 is the second block of the second category.
    int number = kSystemBlockCommand;
    for (const CString& section : BlockCategories(file)) {
        for (const CString& block : CategoryBlocks(section, file)) {
            if (number++ == command) return block;
        }
    }
    return CString();
}

// The report tab section of the page's market: the active page's fixed
// tab section, else the market class in hexadecimal.
CString ReportTabSection(const ViewParamBlock& record) {
    if (PageFrame* frame = GetActiveChildFrame()) {
        if (!frame->GetPageEntry().fixedTabName.IsEmpty()) return frame->GetPageEntry().fixedTabName;
    }
    CString section;
    // Lower-case digits without a prefix: a class of 0x1a gives "1a".
    section.Format("%hx", static_cast<unsigned>(MarketClassOf(record.stockCode.marketType)));
    return section;
}

// The user's tab file when it defines the section, else the delivered one.
CString ReportTabFile(const CString& section) {
    std::vector<CString> keys;
    GetPublicData()->ReadSectionKeys(section, keys, GetReportTabUsrIniPath());
    return keys.empty() ? GetReportTabIniPath() : GetReportTabUsrIniPath();
}

// The market of the block's report tab, else of the self-selected
// block's; kept when neither gives a single market.
void TakeReportTabMarket(ViewParamBlock& record, const CString& block) {
    // The section depends on the record's present market, so it is settled before the last line
    // overwrites that market.
    const CString section = ReportTabSection(record);
    const CString file = ReportTabFile(section);
    CString definition;
    if (!GetPublicData()->ReadIniString(section, block, definition, file) &&
        !GetPublicData()->ReadIniString(section, kSelfBlockName, definition, file)) {
        return;
    }
    std::vector<CString> fields;
    TokenizeToArray(definition, ";", fields);
    if (static_cast<int>(fields.size()) <= kReportTabMarketField) return;
    const CString& market = fields[kReportTabMarketField];
    // A comma means several markets; none of them is picked and the record keeps its own.
    if (market.Find(',') >= 0) return;
    // The field is hexadecimal without needing a prefix: "10" gives 16.
    record.stockCode.marketType = static_cast<WORD>(std::strtoul(market.GetString(), nullptr, 16));
}

int ResolveBlockCommand(ViewParamBlock* record, int command, int listKind, const CString& file) {
    if (record == nullptr) return 0;
    const CString block = FindBlockOfCommand(command, listKind, file);
    // An unknown command leaves the record unchanged.
    if (block.IsEmpty()) return 0;
    record->SetText(block);
    TakeReportTabMarket(*record, block);
    return 1;
}

}  // namespace

// Returns the number of blocks appended when given a menu, else 1 or 0 for a command resolved or
// not. Without a menu, baseCommand is the chosen command itself and listKind tells which list it
// belongs to; with one, record and listKind are not used.
int BuildBlockMenu(ViewParamBlock* record, CMenu* menu, int baseCommand, std::vector<std::unique_ptr<CMenu>>* subMenus,
                   int listKind, BOOL alternate, LPCTSTR checkName, LPCTSTR category, LPCTSTR fileName) {
    const CString file = GetBlockFolderFile(fileName != nullptr ? fileName : kSystemBlockDefinitions);
    if (menu == nullptr) return ResolveBlockCommand(record, baseCommand, listKind, file);
    if (baseCommand == kUserBlockCommand || baseCommand == kAddToBlockCommand) {
        // Only the user block listing has an alternate base; the add-to-block listing ignores the
        // switch.
        const int base = baseCommand == kUserBlockCommand && alternate ? kUserBlockAlternateCommand : baseCommand;
        return AppendUserBlocks(menu, base, checkName);
    }
    if (!IsSystemBlockBase(baseCommand)) return 0;
    return AppendDefinedBlocks(menu, SystemBlockRange(baseCommand, alternate), subMenus, checkName, category, file);
}
