#pragma once
// Field ids of report columns that comm/FieldIds.h does not name: the
// columns outside the quote, the marker columns, the futures columns and
// the position-increase columns.

#include "comm/FieldIds.h"

inline constexpr int kFieldName = 10047;               // "名称"
inline constexpr int kFieldCode = 10058;               // "代码"
inline constexpr int kFieldSerial = 10073;             // "序"
inline constexpr int kFieldReportInfo = 10075;         // "雷"
inline constexpr int kFieldDirectionMark = 10076;      // "+", "-" or " " by the last price
inline constexpr int kFieldReciprocal = 10077;         // one over the last price

// Buy and sell marks of answer 0x0509 kind 101 ("买入箭头" ... "机构&减").
inline constexpr int kFieldBuyArrow = 10128;
inline constexpr int kFieldInstitutionDecrease = 10137;
// Position increases of answer 0x0509 kind 100.
inline constexpr int kFieldMainIncrease = 10138;       // "主力增仓比"
inline constexpr int kFieldMainIncrease3 = 10141;      // "主力增仓比&3"
inline constexpr int kFieldMainIncrease5 = 10144;      // "主力增仓比&5"

// Futures and foreign-market columns.
inline constexpr int kFieldFuturesOpen = 10154;        // "开盘"
inline constexpr int kFieldFuturesHigh = 10156;        // "最高"
inline constexpr int kFieldFuturesLow = 10157;         // "最低"
inline constexpr int kFieldFuturesBidPrice = 10158;    // "买价"
inline constexpr int kFieldFuturesAskPrice = 10159;    // "卖价"
inline constexpr int kFieldFuturesBidVolume = 10160;   // "买量"
inline constexpr int kFieldFuturesAskVolume = 10161;   // "卖量"
inline constexpr int kFieldLatestPrice = 10170;        // "最新价"
inline constexpr int kFieldDealVolume = 10171;         // "成交量"
inline constexpr int kFieldOpenInterest = 10176;       // "总持仓"
inline constexpr int kFieldFuturesChange = 10177;      // "涨跌"
inline constexpr int kFieldFuturesChangePercent = 10178;  // "涨幅%"
inline constexpr int kFieldPreviousSettlement = 10180; // "昨结算"
inline constexpr int kFieldHistoricHigh = 10186;       // "史最高"
inline constexpr int kFieldHistoricLow = 10187;        // "史最低"
inline constexpr int kFieldUpperLimit = 10188;         // "涨停板"
inline constexpr int kFieldLowerLimit = 10189;         // "跌停板"
inline constexpr int kFieldSecondChange = 10190;       // "涨跌值2"
inline constexpr int kFieldSecondChangePercent = 10191;  // "涨跌幅2"

// The finance and share-capital fields that grids show and sort locally.
inline constexpr bool IsFinanceColumnField(int fieldId) {
    return (fieldId >= kFieldTotalShares && fieldId <= kFieldA2Shares) ||
           (fieldId >= kFieldTotalAssets && fieldId <= kFieldReturnOnEquity);
}
