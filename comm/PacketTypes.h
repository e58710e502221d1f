#pragma once
// Packet types: the 16-bit type at offset 0 of every request and answer.
// An answer carries the type of its request, so one name serves both. Every
// type the program sends, answers or reads is named here and nowhere else
// (scripts/check-packet-types refuses a type number elsewhere); the layouts
// are described where the packets are built and read.

#include "platform/base/WinTypes.h"

// Class 0x01: the market list, logins, notices and account requests.
// The market list, asked after a login: answered with the markets'
// initialisation blocks (the offline provider: the main indexes' summary).
inline constexpr WORD kPacketMarketInit = 0x0101;
// The login of each channel, by server kind.
inline constexpr WORD kPacketLoginQuotes = 0x0102;
inline constexpr WORD kPacketLoginHongKong = 0x0107;
inline constexpr WORD kPacketLoginFutures = 0x0108;
inline constexpr WORD kPacketLoginForex = 0x0109;
inline constexpr WORD kPacketLoginForeign = 0x010A;
inline constexpr WORD kPacketLoginInfo = 0x010B;
inline constexpr WORD kPacketAccountNotice = 0x0103;
inline constexpr WORD kPacketTextNotice = 0x0104;
inline constexpr WORD kPacketStockUpdates = 0x0105;
inline constexpr WORD kPacketPasswordChange = 0x010C;
inline constexpr WORD kPacketChannelTextNotice = 0x010E;
// Answers the program neither reads nor stores.
inline constexpr WORD kPacketUnstored010F = 0x010F;

// Class 0x02: quotes and reports.
inline constexpr WORD kPacketQuotes = 0x0201;
inline constexpr WORD kPacketFieldQuotes = 0x0202;
inline constexpr WORD kPacketSortedReport = 0x0203;
// A market's "81" ranking file.
inline constexpr WORD kPacketRanking81 = 0x0205;
// A channel's status, its login type at 16; to a chart's own bar request:
// no older bars.
inline constexpr WORD kPacketChannelStatus = 0x0206;
inline constexpr WORD kPacketPriceLimits = 0x0207;
// A history position: the bars a chart holds, at 16.
inline constexpr WORD kPacketHistoryPosition = 0x020C;
// The codes of the futures markets, asked for their order books.
inline constexpr WORD kPacketMarketCodeList = 0x0209;

// Class 0x03: the day's minutes and trades.
inline constexpr WORD kPacketTrendMinutes = 0x0301;
inline constexpr WORD kPacketOverlayMinutes = 0x0302;
inline constexpr WORD kPacketBuySellMinutes = 0x0303;
inline constexpr WORD kPacketTrendDay = 0x0304;
// Today's trades after the stock's quote.
inline constexpr WORD kPacketQuoteTicks = 0x0305;
inline constexpr WORD kPacketEtfLinesA = 0x0306;
// A trend answer after which the name-and-code line only repaints.
inline constexpr WORD kPacketTrend0307 = 0x0307;
inline constexpr WORD kPacketEtfLinesB = 0x0308;
// A trend day of the two main indexes, with the special average.
inline constexpr WORD kPacketAverageTrendDay = 0x0309;

// Class 0x04: bars, blocks and the forced configuration.
// Bars: a 32-bit count at 16 and 32-byte bars from 20 (0x0400, 0x0402),
// or the count, the history position at 20 and the bars from 24 (0x0409).
inline constexpr WORD kPacketBarsFromStart = 0x0400;
inline constexpr WORD kPacketBars = 0x0402;
inline constexpr WORD kPacketBarsWithPosition = 0x0409;
// The download dialogs' requests and answers (download, delete, correct,
// market list; DownloadPacket.h), never stored.
inline constexpr WORD kPacketDownload = 0x0403;
inline constexpr WORD kPacketForcedConfig = 0x0405;
// A download answer forwarded to another quote server (server maintenance).
inline constexpr WORD kPacketRelayAnswer = 0x0406;
inline constexpr WORD kPacketBlockFile = 0x0408;

// The end of a background request batch, and its acknowledgement: four
// bytes, the type and two bytes not set.
inline constexpr WORD kPacketBatchEnd = 0x1905;

// Class 0x05: information.
inline constexpr WORD kPacketInfoPrivateIndex = 0x0501;
inline constexpr WORD kPacketInfoIndex = 0x0502;
inline constexpr WORD kPacketInfoContent = 0x0503;
inline constexpr WORD kPacketInfoUserDefined = 0x0504;
// A configuration, tree or data file, by name.
inline constexpr WORD kPacketFileTransfer = 0x0505;
// A text of the page frames or the information tree's selection.
inline constexpr WORD kPacketText = 0x0506;
inline constexpr WORD kPacketInfoBrowserContent = 0x0507;
// Report records: buy and sell marks, position increases.
inline constexpr WORD kPacketReportRecords = 0x0509;

// Class 0x06: trades, order queues and statistics.
inline constexpr WORD kPacketTicks = 0x0601;
inline constexpr WORD kPacketBsoRecords = 0x0602;
inline constexpr WORD kPacketRecentTicks = 0x0603;
inline constexpr WORD kPacketTickRange = 0x0604;
inline constexpr WORD kPacketTick16Records = 0x0605;
inline constexpr WORD kPacketDayFigures = 0x0606;
inline constexpr WORD kPacketOrderQueue = 0x0607;
inline constexpr WORD kPacketOrderQueueDetail = 0x0608;
inline constexpr WORD kPacketHongKongStatistics = 0x0609;
inline constexpr WORD kPacketHighLowStatistics = 0x060A;
inline constexpr WORD kPacketOpenInterest = 0x060B;

// Class 0x07: index minutes and the external programs' files.
inline constexpr WORD kPacketIndexLead = 0x0702;
inline constexpr WORD kPacketIndexMinutes = 0x0703;
inline constexpr WORD kPacketIndexIndicatorA = 0x0704;
inline constexpr WORD kPacketIndexIndicatorB = 0x0705;
inline constexpr WORD kPacketIndexIndicatorC = 0x0706;
inline constexpr WORD kPacketExternFile = 0x0708;

// Class 0x08: finance, ex-rights, system blocks and files.
inline constexpr WORD kPacketFinanceUpdate = 0x0801;
inline constexpr WORD kPacketFinance = 0x0802;
inline constexpr WORD kPacketExRightsUpdate = 0x0803;
inline constexpr WORD kPacketBrokerSeats = 0x0805;
inline constexpr WORD kPacketSystemBlocks = 0x0806;
// A file of a program folder, by name and stamp.
inline constexpr WORD kPacketNamedFile = 0x0808;
inline constexpr WORD kPacketFinanceFile = 0x0811;
inline constexpr WORD kPacketExRightsFile = 0x0813;

// Class 0x09: mass data, the batch timing entry, information prompts.
inline constexpr WORD kPacketMassData = 0x0901;
// The timing entry a batch request starts with.
inline constexpr WORD kPacketTimedEntry = 0x0904;
inline constexpr WORD kPacketInfoPrompt = 0x0906;

// Class 0x0A: pushes and the requests that subscribe to them. An answer of
// this class is current whatever its request index (PacketReader::IsCurrent).
// The code list of a subscription; pushed back with the codes' quotes.
inline constexpr WORD kPacketCodeList = 0x0A01;
inline constexpr WORD kPacketIndexTickers = 0x0A02;
inline constexpr WORD kPacketTickerPush = 0x0A03;
inline constexpr WORD kPacketUnstored0A04 = 0x0A04;
inline constexpr WORD kPacketBrokerQueue = 0x0A05;
// Pushed minutes and trades (Hong Kong ticks).
inline constexpr WORD kPacketMinutePush = 0x0A06;
inline constexpr WORD kPacketCommentary = 0x0A08;
inline constexpr WORD kPacketUnstored0A09 = 0x0A09;
inline constexpr WORD kPacketDepthPush = 0x0A0A;
// A push a report's subclass reads itself.
inline constexpr WORD kPacketSubclassPush = 0x0AAA;

// Class 0x0B: new-stock lists and base texts, accounts.
inline constexpr WORD kPacketShanghaiNewStocks = 0x0B01;
inline constexpr WORD kPacketShenzhenNewStocks = 0x0B02;
inline constexpr WORD kPacketNewStocksQl = 0x0B03;
inline constexpr WORD kPacketNewStocksQs = 0x0B04;
inline constexpr WORD kPacketBaseText = 0x0B05;
inline constexpr WORD kPacketNewStocksQt = 0x0B06;
inline constexpr WORD kPacketAddAccount = 0x0B30;

// Class 0x0C: the consulting service, the offline provider's descriptors
// and feedback.
// Bars of a stock corrected by the user, sent to the main quote server.
inline constexpr WORD kPacketUploadBars = 0x0C01;
// A relay target's list of its server processes.
inline constexpr WORD kPacketServerProcessList = 0x0C03;
inline constexpr WORD kPacketPublish = 0x0C06;
inline constexpr WORD kPacketPublishReview = 0x0C08;
inline constexpr WORD kPacketInfoService = 0x0C0A;
// Kinds of the send descriptors the offline provider takes: a received
// answer to install, a request with its option, a descriptor it ignores.
inline constexpr WORD kPacketInstallAnswer = 0x0C11;
inline constexpr WORD kPacketRequestWithOption = 0x0C12;
inline constexpr WORD kPacketIgnoredDescriptor = 0x0C13;
inline constexpr WORD kPacketFeedback = 0x0C14;
inline constexpr WORD kPacketInfoServiceNotice = 0x0D04;
inline constexpr WORD kPacketNoticeRequest = 0x0F01;
// An information command asking the site for formulas (the pieces of a
// page's express command), handed to the information site.
inline constexpr WORD kPacketFormulaDownload = 0x0009;

// Packets that carry others.
inline constexpr WORD kPacketCompressed = 0x8001;
inline constexpr WORD kPacketBatch = 0x8FFE;

// The class of a type: its high byte (0x02 for the quotes).
constexpr BYTE PacketClassOf(WORD type) { return static_cast<BYTE>(type >> 8); }
inline constexpr BYTE kPacketClassIndex = 0x01;
inline constexpr BYTE kPacketClassQuotes = 0x02;
inline constexpr BYTE kPacketClassTrend = 0x03;
inline constexpr BYTE kPacketClassHistory = 0x04;
inline constexpr BYTE kPacketClassInfo = 0x05;
inline constexpr BYTE kPacketClassTicks = 0x06;
inline constexpr BYTE kPacketClassIndexTrend = 0x07;
inline constexpr BYTE kPacketClassFinance = 0x08;
inline constexpr BYTE kPacketClassMassData = 0x09;
inline constexpr BYTE kPacketClassPush = 0x0A;
// The class a request is routed by: the bits 0x1F00, so that a type from
// 0x1000 up belongs to no class.
constexpr BYTE RequestClassOf(WORD type) { return static_cast<BYTE>((type & 0x1F00) >> 8); }

// Whether a packet arriving on a channel is an answer at all: classes 0x01
// to 0x8F.
constexpr bool IsAnswerPacketType(WORD type) { return type >= 0x0100 && type <= 0x8FFF; }
