/*
 * Takes a received answer and stores its data by packet type. InstallReceivedData checks the
 * descriptor and keeps two kinds of exception from its caller; InstallPacket sends the packet on,
 * types tied to one stock going through InstallStockData once the stock is known. The record
 * installers read a count, check with Fits that the records lie in the answer, and then write.
 * Those here that write quotes or ask for the trading date hold the market table lock until they
 * have written.
 */
#include "disk/install/ReceivedDataInstaller.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "disk/install/CommentaryInstall.h"
#include "disk/offline/FileAnswers.h"
#include "disk/install/InfoFileInstall.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/files/MarketRecordFiles.h"
#include "disk/files/MassDataStorage.h"
#include "disk/files/NowDataEnd.h"
#include "disk/install/ReceivedFiles.h"
#include "disk/files/StockHistoryFiles.h"
#include "disk/install/TrendStore.h"
#include "foundation/DateTime.h"
#include "platform/sys/CException.h"

namespace receivedinstall {

// Bytes of an entry before its body: the code and the quote's head. The second pass of
// InstallQuoteEntries slices entries on that footing.
constexpr std::size_t kQuoteEntryHead = quotelayout::kBodyAt;

// Whether count entries of size bytes from offset lie in the answer; an
// answer they do not fit is logged.
bool Fits(const PacketReader& packet, std::size_t offset, int count, std::size_t size) {
    if (packet.HoldsEntries(offset, count, size)) return true;
    packet.LogMalformed();
    return false;
}

// A quote of the packet: its head, then the body of its market.
void WriteQuote(const StockCode& code, const PacketReader& quote) {
    // Runs under the market table lock, which both callers take before the call.
    const int bodyLength = GetNowDataEnd(&code);
    WriteRecordPart(code, quote.Slice(kQuoteHeadSize, quote.Length()).Data(), kPayloadBody, bodyLength);
    WriteRecordPart(code, quote.Data(), kPayloadHead, kQuoteHeadSize);
}

// The entries are code, head and the market's body; the walk ends at a
// market without a body. Nothing is written unless every entry fits.
void InstallQuoteEntries(const PacketReader& packet) {
    // Offsets of the entries that passed the check. An entry's length depends on its market, so
    // the place of the next one is known only after walking the ones before.
    std::vector<std::size_t> entries;
    std::size_t offset = kRequestHeaderSize;
    for (int i = 0; i < packet.Count(); ++i) {
        const StockCode code = packet.CodeAt(offset);
        const int bodyLength = GetNowDataEnd(&code);
        // Ends the list but keeps the entries before it; an entry that overruns the answer returns
        // instead, and drops them.
        if (bodyLength == 0) break;
        if (!Fits(packet, offset, 1, kQuoteEntryHead + static_cast<std::size_t>(bodyLength))) return;
        entries.push_back(offset);
        offset += kQuoteEntryHead + static_cast<std::size_t>(bodyLength);
    }
    // One lock spans the loop, so no other holder of it comes in between two quotes.
    const MarketTableLock lock = LockMarketTables();
    for (const std::size_t entry : entries) {
        const StockCode code = packet.CodeAt(entry);
        WriteQuote(code, packet.Slice(entry + sizeof(StockCode), kQuoteHeadSize + GetNowDataEnd(&code)));
    }
}

void Install81File(const PacketReader& packet) {
    const std::int16_t mask = packet.Count();
    const std::int16_t rows = packet.Get<std::int16_t>(rankinglayout::kCountAt);
    if (mask < 1 || rows < 1) return;
    // Each set bit of the mask stands for one record per row: mask 5 has two bits set, so 10 rows
    // make 20 cells. The mask is at least 1 here, so the cast has no sign to extend.
    const int cells = rows * std::popcount(static_cast<unsigned>(mask));
    if (!Fits(packet, rankinglayout::kRecordsAt, cells, sizeof(RankingRecord))) return;
    const std::size_t length = rankinglayout::kRecordsAt + static_cast<std::size_t>(cells) * sizeof(RankingRecord);
    // The content starts at byte 0, so the answer's header is kept in the file; bytes after the
    // last record are left out.
    const std::string content(packet.Bytes(0, length));
    WriteReceivedFile(Get81FilePath(packet.Get<WORD>(8), packet.Get<std::int16_t>(rankinglayout::kMinutesAt)), content,
                      "打开81文件失败");
}

// Writes a day of the stock's records of the type into its history file.
void WriteStockDay(const PacketReader& packet, const BYTE* records, int count, const void* entry, int date) {
    // Tested first, so that a bad date does not get as far as opening a history file.
    if (!IsValidDate(date)) {
        packet.LogMalformed();
        return;
    }
    HisDataBaseFile file;
    if (OpenStockHistory(file, packet.CodeAt(8), packet.Type())) file.WriteDay(records, count, entry, date);
}

void InstallTrendDay(const PacketReader& packet) {
    HisTrendEntry entry{};
    entry.block = packet.Get<TrendDayRecord>(trendlayout::kDayRecordAt);
    const int count = entry.block.minuteCount;
    // A day without points ends silently; points that overrun the answer are logged by Fits.
    if (count < 1 || !Fits(packet, trendlayout::kDayPointsAt, count, trendlayout::kDayPointSize)) return;
    const PacketReader points = packet.Slice(trendlayout::kDayPointsAt, count * trendlayout::kDayPointSize);
    WriteStockDay(packet, points.Data(), count, &entry, entry.block.date);
}

// 0x0305 (a quote, then ticks), 0x0601 ticks and 0x0605 records, of today.
void InstallTodayRecords(const PacketReader& packet) {
    const StockCode code = packet.CodeAt(8);
    const bool quoted = packet.Type() == kPacketQuoteTicks;
    // A quoted answer has its count and ticks after the quote; the others have the count at 16 and
    // the records right after the request header.
    const std::size_t countOffset = quoted ? trendlayout::kTickCountAt : 16;
    const std::size_t recordsOffset = quoted ? trendlayout::kTicksAt : kRequestHeaderSize;
    const std::size_t recordSize = packet.Type() == kPacketTick16Records ? tick16layout::kRecordSize : kTickSize;
    const int count = packet.Get<std::int16_t>(countOffset);
    if (count < 1 || !Fits(packet, recordsOffset, count, recordSize)) return;
    int today = 0;
    // Taken before the date is read and held through the writes, so quote and ticks go in under
    // the same trading date.
    const MarketTableLock lock = LockMarketTables();
    // A market without a trading date has no today to store.
    if (!GetMarketTradeDate(code, today) || !IsValidDate(today)) return;
    if (quoted) {
        WriteQuote(code, packet.Slice(trendlayout::kQuoteAt, trendlayout::kTickCountAt - trendlayout::kQuoteAt));
    }
    WriteStockDay(packet, packet.Slice(recordsOffset, count * recordSize).Data(), count, nullptr, today);
}

// A day of 0x0602 records; an answer for today never replaces a longer day.
void InstallBsoDay(const PacketReader& packet) {
    const std::int32_t count = packet.Get<std::int32_t>(bsolayout::kCountAt);
    if (count < 1 || !Fits(packet, bsolayout::kRecordsAt, count, bsolayout::kRecordSize)) return;
    const StockCode code = packet.CodeAt(8);
    int today = 0;
    const MarketTableLock lock = LockMarketTables();
    if (!GetMarketTradeDate(code, today)) return;
    int date = packet.Get<std::int32_t>(bsolayout::kDateAt);
    // A date of 0 means today.
    if (date == 0) date = today;
    // With 300 records stored for today, an answer of 250 is dropped, while one of 300 or more
    // goes on to be written. Other days skip this comparison, whatever their length.
    if (date == today) {
        HisDataBaseFile file;
        std::vector<BYTE> stored;
        if (OpenStockHistory(file, code, packet.Type()) &&
            file.ReadDay(&stored, nullptr, date, -1, 0, today) && stored.size() / bsolayout::kRecordSize > static_cast<std::size_t>(count)) {
            return;
        }
    }
    // The date may come straight from the answer; WriteStockDay checks it.
    WriteStockDay(packet, packet.Slice(bsolayout::kRecordsAt, count * bsolayout::kRecordSize).Data(), count, nullptr, date);
}

void InstallFinanceRecords(const PacketReader& packet) {
    const int count = packet.Count();
    if (!Fits(packet, kRequestHeaderSize, count, sizeof(FinanceReportRecord))) return;
    const StockCode code = packet.CodeAt(8);
    // The records without the request header are the file's content.
    const std::string_view records = packet.BytesFrom(kRequestHeaderSize).substr(0, count * sizeof(FinanceReportRecord));
    WriteReceivedFile(GetLocalDataFilePath(&code, kPacketFinance, kPathModeCodeText, nullptr, 0), std::string(records));
}

void InstallMassRecords(const PacketReader& packet) {
    // Read as WORD, so counts up to 65535 are possible, unlike the signed 16-bit counts above.
    const int count = packet.Get<WORD>(masslayout::kCountAt);
    if (Fits(packet, masslayout::kRecordsAt, count, kMassDataRecordSize)) {
        InstallMassData(packet.Slice(masslayout::kRecordsAt, count * kMassDataRecordSize).Data(), count);
    }
}

// Types whose data belongs to one stock, which must be known.
bool IsStockData(WORD type) {
    // A type listed here needs its own case in InstallStockData too, or it falls to
    // InstallTodayRecords.
    switch (type) {
        case kPacketTrendDay:
        case kPacketAverageTrendDay:
        case kPacketQuoteTicks:
        case kPacketTicks:
        case kPacketTick16Records:
        case kPacketBsoRecords:
        case kPacketFinance: return true;
        default: return false;
    }
}

void InstallStockData(const PacketReader& packet) {
    switch (packet.Type()) {
        case kPacketTrendDay:
        case kPacketAverageTrendDay: InstallTrendDay(packet); break;
        case kPacketBsoRecords: InstallBsoDay(packet); break;
        case kPacketFinance: InstallFinanceRecords(packet); break;
        default: InstallTodayRecords(packet); break;
    }
}

}  // namespace receivedinstall

void InstallReceivedData(const LocalSendDescriptor& descriptor) {
    // The length must agree with the option, and must fit an int for the cast below.
    if (descriptor.kind != kPacketInstallAnswer || descriptor.packet == nullptr ||
        descriptor.length == 0 || descriptor.length > INT_MAX || descriptor.length != descriptor.option) {
        return;
    }
    try {
        InstallPacket(PacketReader(descriptor.packet, static_cast<int>(descriptor.length)));
    } catch (CException* error) {
        // Caught by pointer, so it is deleted here or it would leak. What was left to install is
        // dropped, and the caller is not told.
        error->Delete();
    } catch (const std::exception&) {
    }
}

void InstallPacket(const PacketReader& packet) {
    const WORD type = packet.Type();
    if (receivedinstall::IsStockData(type)) {
        // An unknown stock drops the answer; the return keeps stock types out of the switch below.
        if (FindPushedStock(&packet) != nullptr) receivedinstall::InstallStockData(packet);
        return;
    }
    switch (type) {
        case kPacketQuotes:
        case kPacketSortedReport: receivedinstall::InstallQuoteEntries(packet); break;
        case kPacketFieldQuotes: StoreQuoteUpdates(packet.Data(), static_cast<int>(packet.Length())); break;
        case kPacketRanking81: receivedinstall::Install81File(packet); break;
        case kPacketTrendMinutes:
        case kPacketOverlayMinutes:
        case kPacketBuySellMinutes:
        case kPacketRecentTicks:
        case kPacketOpenInterest:
        case kPacketIndexLead:
        case kPacketIndexMinutes:
        case kPacketIndexIndicatorA:
        case kPacketIndexIndicatorB:
        case kPacketIndexIndicatorC: StoreTrendAnswer(packet); break;
        case kPacketInfoPrivateIndex:
        case kPacketInfoIndex:
        case kPacketInfoContent:
        case kPacketInfoUserDefined:
        case kPacketFileTransfer: InstallInfoFile(packet); break;
        case kPacketMassData: receivedinstall::InstallMassRecords(packet); break;
        case kPacketCommentary: InstallCommentary(packet); break;
        default: break;
    }
}
