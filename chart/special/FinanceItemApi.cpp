/*
 * Looks up finance items by number and picks their page order and bar colours from constant
 * tables, and thins a list of reports to yearly ones. A position on the page goes through
 * FinanceItemAtPosition to an item number, and that number through FindFinanceItem to the name,
 * scale and unit. The 0 returned for a bad position is itself no valid item number, so passing it
 * on yields null.
 */
#include "chart/special/FinanceItemApi.h"

#include <array>

namespace {

constexpr std::int32_t kThousands = 1000;
constexpr std::int32_t kTenThousands = 10000;

// The order is the numbering: item n sits at index n - 1, so inserting or moving an entry
// renumbers the items that kFinanceShownOrder names.
constexpr std::array<FinanceItem, kFinanceItemCount> kFinanceItems = {{
    {"应收款", {kThousands, "千元"}},      {"备用", {1000000, "百万"}},
    {"总股本", {kTenThousands, "万股"}},   {"国家股", {kTenThousands, "万股"}},
    {"发起人法人股", {kTenThousands, "万股"}}, {"法人股", {kTenThousands, "万股"}},
    {"B股", {kTenThousands, "万股"}},      {"H股", {kTenThousands, "万股"}},
    {"流通A股", {kTenThousands, "万股"}},  {"职工股", {kTenThousands, "万股"}},
    {"A2转配股", {kTenThousands, "万股"}}, {"总资产", {kThousands, "千元"}},
    {"流动资产", {kThousands, "千元"}},    {"固定资产", {kThousands, "千元"}},
    {"无形资产", {kThousands, "千元"}},    {"长期投资", {kThousands, "千元"}},
    {"流动负债", {kThousands, "千元"}},    {"长期负债", {kThousands, "千元"}},
    {"资本公积金", {kThousands, "千元"}},  {"每股公积金", {1, "元"}},
    {"股东权益", {kThousands, "千元"}},    {"主营收入", {kThousands, "千元"}},
    {"主营利润", {kThousands, "千元"}},    {"其他利润", {kThousands, "千元"}},
    {"营业利润", {kThousands, "千元"}},    {"投资收益", {kThousands, "千元"}},
    {"补贴收入", {kThousands, "千元"}},    {"营业外收支", {kThousands, "千元"}},
    {"上年损益调整", {kThousands, "千元"}}, {"利润总额", {kThousands, "千元"}},
    {"税后利润", {kThousands, "千元"}},    {"净利润", {kThousands, "千元"}},
    {"未分配利润", {kThousands, "千元"}},  {"每股未分配", {1, "元"}},
    {"每股收益", {1, "元"}},               {"每股净资产", {1, "元"}},
    {"调整每股收益", {1, "元"}},           {"股东权益比", {1, "％"}},
    {"资产收益率", {1, "％"}},
}};

// Item numbers from 1, not table indices: position 1 holds 22, which is entry 21, "主营收入".
constexpr std::array<int, kFinanceShownItems> kFinanceShownOrder = {1,  22, 30, 23, 31, 32, 12, 19, 20, 35,
                                                                    36, 37, 21, 26, 38, 39, 16, 17, 18};

constexpr std::array<COLORREF, 11> kFinanceBarPalette = {
    RGB(0, 128, 0),   RGB(58, 110, 212), RGB(192, 192, 0), RGB(128, 0, 192), RGB(0, 128, 128), RGB(255, 0, 255),
    RGB(128, 128, 0), RGB(0, 128, 128),  RGB(255, 128, 64), RGB(128, 9, 9),  RGB(0, 255, 255)};

}  // namespace

const FinanceItem* FindFinanceItem(int number) {
    if (number < 1 || number > kFinanceItemCount) return nullptr;
    return &kFinanceItems[static_cast<std::size_t>(number - 1)];
}

int FinanceItemAtPosition(int position) {
    if (position < 0 || position >= kFinanceShownItems) return 0;
    return kFinanceShownOrder[static_cast<std::size_t>(position)];
}

COLORREF FinanceBarColour(int n) {
    const int size = static_cast<int>(kFinanceBarPalette.size());
    // Adding size before the second modulo keeps negative numbers in range: -1 gives 10, the last
    // colour, and 14 gives 3.
    return kFinanceBarPalette[static_cast<std::size_t>(((n % size) + size) % size)];
}

void KeepYearlyReports(std::vector<FinanceReportRecord>& records) {
    std::vector<FinanceReportRecord> kept;
    for (const FinanceReportRecord& record : records) {
        // Only the last kept report is compared, so reports of one year must be neighbours. From
        // 20230331, 20231231, 20221231 the last two remain; of two equal dates the first stays.
        if (!kept.empty() && kept.back().date / 10000 == record.date / 10000) {
            if (record.date % 10000 > kept.back().date % 10000) kept.back() = record;
            continue;
        }
        kept.push_back(record);
    }
    records = std::move(kept);
}
