#pragma once
// Field ids: a quote, finance or report field is named by the string-table
// id of its caption (resources/strings/fields.txt), the same id that names
// its grid column.

// Stock quotes.
inline constexpr int kFieldOpen = 10048;                // "开盘"
inline constexpr int kFieldPrice = 10049;               // "现价"
inline constexpr int kFieldChange = 10050;              // "涨跌"
inline constexpr int kFieldTotalVolume = 10051;         // "总手"
inline constexpr int kFieldCurrentVolume = 10052;       // "现手"
inline constexpr int kFieldHigh = 10053;                // "最高"
inline constexpr int kFieldLow = 10054;                 // "最低"
inline constexpr int kFieldBuy = 10055;                 // "买入"
inline constexpr int kFieldSell = 10056;                // "卖出"
inline constexpr int kFieldChangePercent = 10057;       // "涨幅%"
inline constexpr int kFieldPreviousClose = 10059;       // "昨收"
inline constexpr int kFieldVolumeRatio = 10060;         // "量比"
inline constexpr int kFieldBidPrice = 10061;            // "委买价"
inline constexpr int kFieldBidVolume = 10062;           // "委买量"
inline constexpr int kFieldAskPrice = 10063;            // "委卖价"
inline constexpr int kFieldAskVolume = 10064;           // "委卖量"
inline constexpr int kFieldInnerVolume = 10065;         // "内盘"
inline constexpr int kFieldOuterVolume = 10066;         // "外盘"
inline constexpr int kFieldAmount = 10067;              // "金额"
inline constexpr int kFieldAveragePrice = 10069;        // "均价"
inline constexpr int kFieldAmplitude = 10070;           // "振幅"
inline constexpr int kFieldBidAskRatio = 10071;         // "委比"
inline constexpr int kFieldBidAskDifference = 10072;    // "委差"

// The five bid levels, price and volume alternating, then the five ask
// levels: "买一价" 10102 to "卖五量" 10121.
inline constexpr int kFieldBidPrice1 = 10102;           // "买一价"
inline constexpr int kFieldBidVolume1 = 10103;          // "买一量"
inline constexpr int kFieldBidVolume5 = 10111;          // "买五量"
inline constexpr int kFieldAskPrice1 = 10112;           // "卖一价"
inline constexpr int kFieldAskVolume1 = 10113;          // "卖一量"
inline constexpr int kFieldAskVolume5 = 10121;          // "卖五量"
inline constexpr int kFieldTurnoverRate = 10122;        // "换手率"
inline constexpr int kFieldAverageVolume5 = 10123;      // "5日均量"
inline constexpr int kFieldPriceEarnings = 10124;       // "市盈率"
// Two captionless columns showing a row's extra value in ten-thousandths
// and in hundredths.
inline constexpr int kFieldExtraValue10000 = 10126;
inline constexpr int kFieldExtraValue100 = 10127;

// Futures quotes.
inline constexpr int kFieldFuturesPreviousClose = 10155;  // "昨收盘"
inline constexpr int kFieldFuturesCurrentVolume = 10175;  // "现量"

// Share data ("总股本(万)" 11151 to "A2转配股" 11159; the group reserves
// ids up to 11170) and finance figures ("总资产(千)" 11172 to "净资收益率%"
// 11199; the group reserves ids up to 11221).
inline constexpr int kFieldTotalShares = 11151;         // "总股本(万)"
inline constexpr int kFieldBShares = 11155;             // "B股"
inline constexpr int kFieldHShares = 11156;             // "H股"
inline constexpr int kFieldCirculatingAShares = 11157;  // "流通A股"
inline constexpr int kFieldA2Shares = 11159;            // "A2转配股"
inline constexpr int kLastShareGroupField = 11170;
inline constexpr int kFieldTotalAssets = 11172;         // "总资产(千)"
inline constexpr int kFieldEarningsPerShare = 11195;    // "每股收益(元)"
inline constexpr int kFieldReturnOnEquity = 11199;      // "净资收益率%"
inline constexpr int kLastFinanceGroupField = 11221;
