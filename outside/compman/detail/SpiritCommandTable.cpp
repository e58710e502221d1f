/*
 * Builds the entries of the keyboard search that are not securities. The constructor turns two
 * fixed tables into commands once, AddPage and RemovePage maintain the registered pages, block
 * entries are read anew at each call, and Generated makes a command from typed text without
 * storing it. A command with a market carries only its own text until Resolved puts the category
 * name in front, so its caption is not ready to show before that.
 */
#include "outside/compman/detail/SpiritCommandTable.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "comm/MarketCategoryNames.h"
#include "formula/ViewParamBlock.h"
#include "foundation/CPublicData.h"

namespace compman {
namespace {

// Market 0 marks a caption that is complete; otherwise the caption is what follows the category
// name, and may be empty as for "1".
struct ShortcutRow {
    const char* key;
    WORD market;
    const char* caption;
};

// The numeric shortcuts the pages understand: market reports, rankings,
// information items and the two-digit page keys.
constexpr ShortcutRow kShortcutRows[] = {
    {"1", 0x1101, ""},          {"2", 0x1102, ""},          {"3", 0x1201, ""},
    {"4", 0x1202, ""},          {"5", 0x1103, ""},          {"6", 0x1203, ""},
    {"7", 0x1208, ""},          {"9", 0x1206, ""},          {"01", 0, "成交明细"},
    {"02", 0, "分价表"},        {"03", 0, "上证领先"},      {"04", 0, "深证领先"},
    {"05", 0, "分时走势与技术分析切换"}, {"06", 0, "自选股"}, {"07", 0, "日线周期-操作"},
    {"08", 0, "日线周期+操作"}, {"09", 0, "画线工具"},      {"10", 0, "个股资料"},
    {"15", 0, "交易所信息"},
    {"31", 0x120E, "涨幅排名"}, {"60", 0x1141, "涨幅排名"}, {"61", 0x1101, "涨幅排名"},
    {"62", 0x1102, "涨幅排名"}, {"63", 0x1201, "涨幅排名"}, {"64", 0x1202, "涨幅排名"},
    {"65", 0x1103, "涨幅排名"}, {"66", 0x1203, "涨幅排名"}, {"67", 0x1104, "涨幅排名"},
    {"68", 0x1204, "涨幅排名"}, {"69", 0x1206, "涨幅排名"}, {"71", 0, "上证信息"},
    {"72", 0, "深证信息"},      {"73", 0, "券商信息1"},     {"74", 0, "券商信息2"},
    {"75", 0, "财经信息"},      {"76", 0, "紧急公告"},      {"80", 0x1141, "综合排名"},
    {"81", 0x1101, "综合排名"}, {"82", 0x1102, "综合排名"}, {"83", 0x1201, "综合排名"},
    {"84", 0x1202, "综合排名"}, {"85", 0x1103, "综合排名"}, {"86", 0x1203, "综合排名"},
    {"87", 0x1208, "综合排名"}, {"89", 0x1206, "综合排名"},
};

struct PeriodRow {
    const char* key;
    const char* caption;
    // A comma, the unit letter and the count; Generated formats the same shape.
    const char* period;
};

constexpr PeriodRow kPeriodRows[] = {
    {"FB", "分笔", ",M0"},      {"1FZ", "1分钟", ",M1"},    {"5FZ", "5分钟", ",M5"},
    {"15FZ", "15分钟", ",M15"}, {"30FZ", "30分钟", ",M30"}, {"60FZ", "60分钟", ",M60"},
    {"RX", "日线", ",D1"},      {"ZX", "周线", ",D7"},      {"YX", "月线", ",D30"},
};

// The unit words of typed periods, each with its period letter and name.
struct PeriodUnit {
    std::string_view word;
    char letter;
    // A printf format that takes the count as its one int.
    const char* caption;
};

// Keys 51 to 58 fall between the fixed keys "31" and "60", so a block shares its key with no table
// row.
constexpr int kFirstListedBlock = 51;
constexpr int kListedBlockCount = 8;

constexpr PeriodUnit kPeriodUnits[] = {{"RX", 'D', "%d日线"}, {"FZ", 'M', "%d分钟"}, {"MZ", 'S', "%d秒钟"}};

// The markets of the four-digit ranking codes, by the first two digits.
WORD RankingMarket(int group) {
    switch (group) {
        case 80: return 0x1141;
        case 81: return 0x1101;
        case 82: return 0x1102;
        case 83: return 0x1201;
        case 84: return 0x1202;
        case 85: return 0x1103;
        case 86: return 0x1203;
        case 89: return 0x1206;
        // 0 tells Generated that the code names no ranking.
        default: return 0;
    }
}

SpiritCommand ShortcutCommand(const CString& key, const CString& caption, WORD market) {
    SpiritCommand command;
    command.match.key = key;
    command.match.caption = caption;
    command.match.category = "功能";
    command.match.dragCode = kDragStock;
    // A shortcut uses the drag code of securities, so the key in dragName is what identifies it.
    command.match.dragName = key;
    command.market = market;
    return command;
}

SpiritCommand PeriodCommand(const CString& key, const CString& caption, const CString& period) {
    SpiritCommand command;
    command.match.key = key;
    command.match.caption = caption;
    command.match.category = "周期";
    command.match.dragCode = kDragPeriod;
    // The period text goes out, not the key: "5FZ" is handed over as ",M5".
    command.match.dragName = period;
    return command;
}

// The number of a text of digits only (at most four), else -1.
int SpiritDigitsValue(std::string_view text) {
    if (text.empty() || text.size() > 4) return -1;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
    }
    // The view need not end in a null, so atoi gets a string of its own. Four digits cannot
    // overflow an int.
    return std::atoi(std::string(text).c_str());
}

}  // namespace

SpiritMatch SpiritCommand::Resolved() const {
    // Works on a copy: the stored caption stays bare, and resolving twice does not double the
    // category name.
    SpiritMatch resolved = match;
    if (market != 0) {
        ViewParamBlock page;
        page.stockCode.marketType = market;
        resolved.caption = GetCategoryName(&page) + match.caption;
        // Both parts can be empty, since several market rows have no caption of their own.
        if (resolved.caption.IsEmpty()) resolved.caption = "分类报价";
    }
    return resolved;
}

SpiritCommandTable::SpiritCommandTable() {
    // Shortcuts go in before periods; the search keeps this order within a rank.
    for (const ShortcutRow& row : kShortcutRows) shortcuts_.push_back(ShortcutCommand(row.key, row.caption, row.market));
    for (const PeriodRow& row : kPeriodRows) shortcuts_.push_back(PeriodCommand(row.key, row.caption, row.period));
}

std::vector<SpiritCommand> SpiritCommandTable::ListedBlocks() const {
    std::vector<SpiritCommand> blocks;
    CPublicData* data = GetPublicData();
    const int count = std::min(data->GetSystemBlockCount(), kListedBlockCount);
    for (int k = 0; k < count; ++k) {
        const CString name = data->GetSystemBlockName(k);
        // A nameless block is left out without moving the others up: if the second is empty, the
        // third still gets "53".
        if (name.IsEmpty()) continue;
        CString key;
        key.Format("%d", kFirstListedBlock + k);
        blocks.push_back(ShortcutCommand(key, name, 0));
    }
    return blocks;
}

bool SpiritCommandTable::AddPage(const PageKeyRecord& record) {
    CString key = record.keyboardCode;
    key.Trim();
    // Tested before RemovePage, so an empty code leaves the page's earlier one in place.
    if (key.IsEmpty()) return false;
    key.MakeUpper();
    // Keeps one command per page name; a page registered again moves to the end of the list.
    RemovePage(record);
    SpiritCommand command;
    command.match.key = key;
    command.match.caption = record.pageName;
    command.match.category = "页面";
    command.match.dragCode = kDragPage;
    command.match.dragName = record.pageName;
    pages_.push_back(command);
    return true;
}

bool SpiritCommandTable::RemovePage(const PageKeyRecord& record) {
    const auto gone = std::remove_if(pages_.begin(), pages_.end(), [&](const SpiritCommand& page) {
        // dragName holds the page name. Keys are not compared, so two pages may share a code.
        return page.match.dragName.CompareNoCase(record.pageName) == 0;
    });
    // Has to be read before erase, which invalidates gone.
    const bool removed = gone != pages_.end();
    pages_.erase(gone, pages_.end());
    return removed;
}

// Expects text already in upper case. "45FZ" ends in "FZ", leaves 45 and becomes ",M45"; "8105"
// splits into group 81, market 0x1101, and the caption number 05.
std::optional<SpiritCommand> SpiritCommandTable::Generated(const CString& upperText) const {
    const auto known = std::find_if(shortcuts_.begin(), shortcuts_.end(),
                                    [&](const SpiritCommand& command) { return command.match.key == upperText; });
    // Without this, "5FZ" would be listed twice, from the table and from here.
    if (known != shortcuts_.end()) return std::nullopt;
    const std::string_view text = upperText.str();
    for (const PeriodUnit& unit : kPeriodUnits) {
        // A unit without a count, such as "RX", is left to the table.
        if (text.size() <= unit.word.size() || !text.ends_with(unit.word)) continue;
        const int count = SpiritDigitsValue(text.substr(0, text.size() - unit.word.size()));
        // Drops both a count of 0 and the -1 of a prefix that is not a number.
        if (count <= 0) continue;
        CString caption;
        caption.Format(unit.caption, count);
        CString period;
        period.Format(",%c%d", unit.letter, count);
        return PeriodCommand(upperText, caption, period);
    }
    const int code = text.size() == 4 ? SpiritDigitsValue(text) : -1;
    // Codes below 8000 are ordinary text here; from 8000 up the first two digits still need a
    // group in RankingMarket.
    const WORD market = code >= 8000 ? RankingMarket(code / 100) : 0;
    if (market == 0) return std::nullopt;
    CString caption;
    caption.Format("综合排名%02d", code % 100);
    return ShortcutCommand(upperText, caption, market);
}

}  // namespace compman
