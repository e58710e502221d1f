#pragma once
// The system commands the page frame's dispatcher and its menu updates
// both name, and the chart flag bits of the settings they switch.

#include <cstdint>

#include "foundation/CPublicData.h"
#include "platform/base/WinTypes.h"
#include "shell/PageTypeApi.h"

namespace syscmd {

enum Id : UINT {
    kMainToolBar = 29796,
    kLineToolBar = 29797,
    // 跑马灯: the news ticker under the status window.
    kNewsTicker = 29798,
    kStatusBar = 29799,
    kCrosshair = 29801,
    kAlarmSwitch = 29812,
    kPageTabs = 29802,
    kAutoPageTurn = 29803,
    kStockMemo = 29804,
    kTypeSwitch = 29806,
    kPageRecordKey = 29843,
    kFirstPeriodCommand = 29844,
    kLastPeriodCommand = 29853,
    kMultiStockPage = kPageTypeMulti,
    kMultiPeriodPage = 29857,
    kTodayTrend = 29858,
    kTradeSystemRating = 29873,
    // 信息地雷 (Shift+Enter on a chart): the information split bar.
    kInfoSplitBar = 29875,
    kGannSquare = 29877,
    kChartDefinitions = 29883,
    kNavigator = 29884,
    kReloadData = 29894,
    kExRightsForward = 29925,
    kExRightsBackward = 29926,
    kExRightsNone = 29928,
    kExRightsCycle = 29929,
    kFirstTrendDays = 29937,
    kLastTrendDays = 29947,
    kRightInfoBar = 29974,
    kPan = 29981,
    // The split page's unit operations: insert left, above, right, below,
    // delete and zoom.
    kInsertUnitLeft = 29982,
    kInsertUnitAbove = 29983,
    kInsertUnitRight = 29984,
    kInsertUnitBelow = 29985,
    kDeleteUnit = 29986,
    kZoomUnit = 29987,
    kFirstUnitCommand = kInsertUnitLeft,
    kLastUnitCommand = kZoomUnit,
    // Expanding the panes around the view, splitting it into columns or rows.
    kExpandPanes = 30001,
    kSplitColumns = 30002,
    kSplitRows = 30003,
    kFirstSplitCommand = kExpandPanes,
    kLastSplitCommand = kSplitRows,
    kIndexBarSettings = 29992,
    kFontSettings = 29993,
    kFullScreen = 29996,
    kReconnect = 30004,
    // 研报检索: the research reports of the page's stock.
    kResearchReports = 30124,
    kDisconnect = 30005,
    kFormulaManager = 30006,
    kGoBack = 30009,
    kTechnicalPage = 30012,
    kTrendPage = 30013,
    // 成交明细 and 分价表: the page's trade details and price table.
    kTradeDetails = 28402,
    kPriceTable = 28407,
    kStockFile = 30014,
    kPreviousPage = 30017,
    kTipOfTheDay = 30020,
    kCommunicationOptions = 30022,
    kPacketTiming = 29933,
    kStarField = 30024,
    // 10%分时图坐标: the intraday chart's axis fixed at +-10 %.
    kFixedTrendAxis = 29881,
    kFuturesCategories = 30036,
    // The category lists of every market class.
    kAllCategories = 30037,
    // 沪深排名项: the report's ranking orders.
    kRankingItems = 30047,
    kTickChart = 30038,
    kExport = 30040,
    kSearchPage = 30054,
    // 特色资料浏览: the id is the special page's page type.
    kSpecialPage = kPageTypeSpecial,
    kReconnectLater = 30046,
    kExchangeCategories = 30048,
    kHongKongCategories = 30049,
    kChangePassword = 30057,
    kSelfSelectToggle = 29997,
    // 闪电买入, 闪电卖出, 买入, 卖出 of the panel menu.
    kFirstTradeClick = 29820,
    kLastTradeClick = 29823,
    kSystemSettings = 30000,
    kImportBlock = 30066,
    kRestoreDefaults = 30063,
    kReplay = 30070,
    kPredictedBars = 30071,
    kGannHexagon = 30074,
    kGannHexagonAlt = 30075,
};

// The commands the dispatcher takes and does nothing with. Their menu
// items stay grey.
bool IsNoActionCommand(UINT id);

// The analysis reports and their grids' commands, which open the report
// page from any page view.
bool IsAnalysisReportCommand(UINT id);

// The hosted grid's automatic page turning: off (-1), or the scroll code
// of every tick (0 a row up, 1 a row down, 2 a page up, 3 a page down).
struct GridPageTurn {
    UINT command;
    int mode;
};
inline constexpr GridPageTurn kGridPageTurns[] = {{30027, -1}, {30028, 0}, {30029, 1}, {30031, 2}, {30032, 3}};

// The period code a period command stands for is its id less this.
inline constexpr UINT kPeriodBase = 29843;

inline std::uint32_t ChartFlags() { return GetPublicData()->ChartFlags()[0]; }

}  // namespace syscmd
