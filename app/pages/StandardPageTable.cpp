#include "app/pages/StandardPageTable.h"

#include "frame/SystemCommandIds.h"
#include "shell/PageTypeApi.h"

namespace {

// "适用风格": the picture style's names, the page style's, and every style.
constexpr std::int32_t kPictureStyle = 4;
constexpr std::int32_t kPageStyle = 2;
constexpr std::int32_t kEveryStyle = 0xFFFF;

// "打开类型" of the markets: a market class in the high four bits, an
// exchange in the next four, a kind in the low byte; 0 matches any.
constexpr char kStocks[] = "4096";
constexpr char kHongKong[] = "8192";
constexpr char kHongKongWarrants[] = "8195";
constexpr char kHongKongIndexes[] = "8960";
constexpr char kFutures[] = "16384,20480";
constexpr char kForeignExchange[] = "32768";
constexpr char kStockIndexFutures[] = "17665";
constexpr char kGoldFutures[] = "17409";
constexpr char kAnyMarket[] = "";

// The grid command of the multi-period page.

// The page record of a layout: its page type and flags word, without a
// stock (the stock comes with the command that opens the page).
PageInfo Record(std::uint32_t pageType, std::uint32_t flags) {
    PageInfo record;
    record.pageWord = pageType;
    record.secondWord = flags;
    return record;
}

// A split page's content record: the market and code the unit's content
// items carry.
PageInfo ContentRecord(std::uint32_t pageType, std::uint32_t flags) {
    PageInfo record = Record(pageType, flags);
    record.stockCode.marketType = 0x1101;
    record.stockCode.SetCode("000001");
    return record;
}

// A multi-chart page's record: the stocks of the Shanghai A shares.
PageInfo MarketRecord(std::uint32_t pageType, std::uint32_t flags) {
    PageInfo record = Record(pageType, flags);
    record.stockCode.marketType = 0x1101;
    return record;
}

}  // namespace

std::span<const StandardPage> StandardPages() {
    using enum StandardPageLayout;
    static constexpr StandardPage pages[] = {
        {"港股指数", kTrend, kHongKongIndexes, kEveryStyle, "GGZS"},
        {"报价图", kReport, kAnyMarket, kPictureStyle, ""},
        {"成交明细图", kTickDetails, kAnyMarket, kPictureStyle, ""},
        {"分价图", kPriceTable, kAnyMarket, kPictureStyle, ""},
        {"个股资料图", kInformation, kAnyMarket, kPictureStyle, ""},
        {"技术分析图", kTechnical, kAnyMarket, kPictureStyle, ""},
        {"股证大利市", kTrend, kHongKongWarrants, kPictureStyle, ""},
        {"港股大利市", kTrend, kHongKong, kPictureStyle, ""},
        {"期货大利市", kTrend, kFutures, kPictureStyle, ""},
        {"外汇大利市", kTrend, kForeignExchange, kPictureStyle, ""},
        {"股票大利市", kTrend, kAnyMarket, kPictureStyle, ""},
        {"报价页", kReport, kAnyMarket, kPageStyle, ""},
        {"成交明细页", kTickDetails, kAnyMarket, kPageStyle, ""},
        {"分价页", kPriceTable, kAnyMarket, kPageStyle, ""},
        {"个股资料页", kInformation, kAnyMarket, kPageStyle, ""},
        {"股证技术页", kTechnical, kHongKongWarrants, kPageStyle, ""},
        {"港股技术页", kTechnical, kHongKong, kPageStyle, ""},
        {"股票技术页", kTechnical, kStocks, kPageStyle, ""},
        {"外汇技术页", kTechnical, kForeignExchange, kPageStyle, ""},
        {"期货技术页", kTechnical, kAnyMarket, kPageStyle, ""},
        {"股证分时页", kTrend, kHongKongWarrants, kPageStyle, ""},
        {"港股分时页", kTrend, kHongKong, kPageStyle, ""},
        {"股票分时页", kTrend, kStocks, kPageStyle, ""},
        {"外汇分时页", kTrend, kForeignExchange, kPageStyle, ""},
        {"期货分时页", kTrend, kAnyMarket, kPageStyle, ""},
        {"报价", kReport, kAnyMarket, kEveryStyle, "BJ"},
        {"成交明细", kTickDetails, kAnyMarket, kEveryStyle, "CJMX"},
        {"分价", kPriceTable, kAnyMarket, kEveryStyle, "FJ"},
        {"资料", kInformation, kAnyMarket, kEveryStyle, "ZL"},
        {"股指期货技术", kTechnical, kStockIndexFutures, kEveryStyle, "GZQHJS"},
        {"港股技术", kTechnical, kHongKong, kEveryStyle, "GGJS"},
        {"股票技术", kTechnical, kStocks, kEveryStyle, "GPJS"},
        {"外汇技术", kTechnical, kForeignExchange, kEveryStyle, "WHJS"},
        {"期货技术", kTechnical, kAnyMarket, kEveryStyle, "QHJS"},
        {"黄金期货分时", kTrend, kGoldFutures, kEveryStyle, "HJQHFS"},
        {"股证实时", kTrend, kHongKongWarrants, kEveryStyle, "GZSS"},
        {"港股实时", kTrend, kHongKong, kEveryStyle, "GGSS"},
        {"股指期货分时", kTrend, kStockIndexFutures, kEveryStyle, "GZQHFS"},
        {"期货分时", kTrend, kFutures, kEveryStyle, "QHFS"},
        {"外汇分时", kTrend, kForeignExchange, kEveryStyle, "WHFS"},
        {"股票分时", kTrend, kAnyMarket, kEveryStyle, "GPFS"},
        {"多股票组合", kMultiStock, kAnyMarket, kEveryStyle, "DGPZH"},
        {"多周期组合", kMultiPeriod, kAnyMarket, kEveryStyle, "DZQZH"},
        {"文字主菜单", kMainMenu, kAnyMarket, kEveryStyle, "WZZCD"},
        {"套利分析", kArbitrage, kAnyMarket, kEveryStyle, ""},
    };
    return pages;
}

const LayoutSpec& SpecOf(StandardPageLayout layout) {
    // A stock's intraday trend (96, the price figure 48), its day K-line
    // (105, the day period 6 for the region's third byte 3) and its F10
    // information (80, shown as a trend's 96).
    static const LayoutSpec trend{kPageTypeQuote, Record(96, 48), 3, 1, "分时走势图"};
    static const LayoutSpec technical{kPageTypeQuote, Record(105, 0x30006), 4, 3, "技术分析图"};
    static const LayoutSpec information{kPageTypeInfo, Record(80, 96), 0, 6, "个股资料"};
    // The quote report of the Shanghai A shares (130, the market list
    // 0x8100), which follows the market of the stock it is opened for
    // (group 2); the tick details (97) and the price table (98).
    static const LayoutSpec report{kPageTypeSplit, ContentRecord(130, 0x8100), 0, 2, "行情报价表", "CViewReport",
                                   40591, "沪深报价"};
    static const LayoutSpec tickDetails{kPageTypeSplit, ContentRecord(97, 0), 0, 4, "成交明细表", "CViewDetail",
                                        40584, "成交明细表"};
    static const LayoutSpec priceTable{kPageTypeSplit, ContentRecord(98, 0), 0, 5, "分价表", "CViewDetail", 40585,
                                       "分价表"};
    // The multi-chart pages: the stocks of the Shanghai A shares side by
    // side ("多股同列", 256, the market list 0x8100), and the intraday
    // trend and the K-line periods of one of them.
    static const LayoutSpec multiStock{kPageTypeMulti, MarketRecord(256, 0x8100), 0, 0, "多股票组合"};
    static const LayoutSpec multiPeriod{
        kPageTypeMulti, MarketRecord(105, 0x30006), 0, 0, "多周期组合", nullptr, -1, "", syscmd::kMultiPeriodPage};
    // The keyboard-driven main menu in the one unit of a split page.
    static const LayoutSpec mainMenu{kPageTypeSplit, Record(0, 0), 0, 0, "主菜单", "CViewMenuPage", -1, "主菜单"};
    // The arbitrage set-up's day K-line, in no group, so that no stock's
    // own technical page is ever this one.
    static const LayoutSpec arbitrage{kPageTypeQuote, Record(105, 0x30006), 4, 0, "套利分析"};
    switch (layout) {
    case StandardPageLayout::kArbitrage: return arbitrage;
    case StandardPageLayout::kMainMenu: return mainMenu;
    case StandardPageLayout::kMultiStock: return multiStock;
    case StandardPageLayout::kMultiPeriod: return multiPeriod;
    case StandardPageLayout::kTrend: return trend;
    case StandardPageLayout::kTechnical: return technical;
    case StandardPageLayout::kReport: return report;
    case StandardPageLayout::kTickDetails: return tickDetails;
    case StandardPageLayout::kPriceTable: return priceTable;
    case StandardPageLayout::kInformation: break;
    }
    return information;
}
