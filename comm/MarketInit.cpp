/*
 * Rebuilds a market table from one block of raw server bytes. The block is measured first, and the
 * later steps read it by plain offsets on the strength of that result. A scratch table then tries
 * the header, the table's image is overwritten, and the securities are refilled in list order,
 * reusing records matched by code. From the table lookup to the swap of the list, the market-table
 * lock is held.
 */
#include "comm/MarketInit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PinyinInitials.h"
#include "comm/StockVisibility.h"
#include "foundation/RunLog.h"
#include "platform/base/ByteReader.h"

namespace {

constexpr std::size_t kSubMarketRecordSize = sizeof(SubMarketRecord);
constexpr std::size_t kRecordCountSize = 4;
// Sub-market names are kept cut to 19 bytes, then stored in at most 18.
constexpr std::size_t kSubMarketNameCut = 19;
constexpr std::size_t kSubMarketNameStored = 18;

// A negative count must give 0 here: cast straight to size_t it would become a huge length.
std::size_t SubMarketBytes(SHORT count) { return count > 0 ? kSubMarketRecordSize * static_cast<std::size_t>(count) : 0; }

// The name cut and trimmed of spaces; entries that trim to nothing stay.
void TidySubMarketName(char* name) {
    // The field may fill its bytes without a terminator, so strnlen bounds the read.
    std::string_view text(name, strnlen(name, kSubMarketNameCut));
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Zero-filled, and at most 18 of its 20 bytes are written, so the name copied back is
    // terminated and no tail of the old one remains.
    char tidy[kSubMarketNameLength] = {};
    std::memcpy(tidy, text.data(), std::min(text.size(), kSubMarketNameStored));
    std::memcpy(name, tidy, sizeof tidy);
}

// The 32 bytes ahead of the sub-market records.
void ReadBlockHead(plat::ByteReader& in, MarketInitHeader& header) {
    // The block sends the sub-market count and date before the check value, unlike MarketHeader,
    // so the fields are read one by one instead of copied whole.
    in.Bytes(header.name, sizeof header.name);
    header.marketType = in.U16();
    header.subMarketCount = in.I16();
    header.tradeDate = in.I32();
    header.crc = in.U32();
}

// The header seen on a scratch table: a trading date, 1 to 59
// sub-markets and securities described.
bool IsUsableHeader(const BYTE* block) {
    // A scratch table takes the copy, so a rejected header leaves the live image untouched.
    auto scratch = std::make_unique<CMarketTable>();
    CopyMarketHeader(*scratch, block);
    const MarketHeader& header = scratch->marketImage.header;
    if (header.tradeDate <= 0 || header.subMarketCount < 1 || header.subMarketCount >= kMaxSubMarkets) return false;
    const SubMarketRecord& last = scratch->marketImage.subMarkets[header.subMarketCount - 1];
    return last.firstIndex + last.stockCount > 0;
}

CMarketTable* FindOrRegisterTable(WORD marketType) {
    if (CMarketTable* table = GetMarketTable(marketType)) return table;
    auto table = std::make_unique<CMarketTable>(marketType);
    if (CMarketTable* registered = RegisterMarketTable(std::move(table))) return registered;
    CString description;
    description.Format("服务器端无效的市场类别%s！", "");
    WriteErrorLine(kLogModuleFoundation, ".\\StockManager", __LINE__, description);
    return nullptr;
}

bool IsHiddenStock(const StockCode& code) {
    const CString text = code.GetCode();
    return LookupMarketSetting(code.marketType) || IsFilteredByCheckParams(code.marketType, "") ||
           IsFilteredByCheckParams(code.marketType, text);
}

// Fills the record from a 32-byte security record of the block.
void FillStock(CStockInfo& stock, const BYTE* record, BOOL keepExtra) {
    plat::ByteReader in(record, kStockInitRecordSize);
    char name[CStockInfo::kNameLength];
    in.Bytes(name, sizeof name);
    in.Bytes(&stock.code, sizeof stock.code);
    stock.referencePrice = in.I32();
    const std::int32_t extra = in.I32();
    stock.extraValue = keepExtra ? extra : 0;
    std::memcpy(stock.name, name, sizeof name);
    BuildPinyinInitials(name, stock.initials, CStockInfo::kInitialsLength);
    // A hidden security is blanked but keeps its place: sub-markets address the list by position,
    // and dropping an entry would shift those behind it.
    if (IsHiddenStock(stock.code)) {
        stock.code.Clear();
        std::memset(stock.name, 0, sizeof stock.name);
    }
}

}  // namespace

BOOL ReadMarketInitHeader(const BYTE* data, std::size_t size, MarketInitHeader& header) {
    if (data == nullptr) return FALSE;
    plat::ByteReader in(data, size);
    ReadBlockHead(in, header);
    in.Skip(SubMarketBytes(header.subMarketCount));
    header.stockRecordCount = in.I16();
    // Only two of the count field's four bytes were read above; the other two must be there too.
    return in.Ok() && in.Has(kRecordCountSize - 2) ? TRUE : FALSE;
}

std::size_t MeasureMarketInitBlock(const BYTE* data, std::size_t size) {
    MarketInitHeader header;
    if (!ReadMarketInitHeader(data, size, header)) return 0;
    const std::size_t records = header.stockRecordCount > 0 ? static_cast<std::size_t>(header.stockRecordCount) : 0;
    // With 2 sub-markets and 3 securities: 32 + 160 + 4 + 96 = 292 bytes.
    const std::size_t bytes =
        kMarketInitHeaderSize + SubMarketBytes(header.subMarketCount) + kRecordCountSize + records * kStockInitRecordSize;
    return bytes <= size ? bytes : 0;
}

std::size_t CopyMarketHeader(CMarketTable& table, const BYTE* block) {
    MarketInitHeader read;
    plat::ByteReader in(block, kMarketInitHeaderSize);
    ReadBlockHead(in, read);

    MarketImage& image = table.marketImage;
    std::memcpy(image.header.name, read.name, sizeof read.name);
    image.header.marketType = read.marketType;
    image.header.crc = read.crc;
    image.header.tradeDate = read.tradeDate;
    image.header.subMarketCount = std::min<SHORT>(read.subMarketCount, kMaxSubMarkets);
    const BYTE* records = block + kMarketInitHeaderSize;
    for (int i = 0; i < image.header.subMarketCount; ++i) {
        std::memcpy(&image.subMarkets[i], records + i * kSubMarketRecordSize, kSubMarketRecordSize);
        // This second copy of the name is the one ApplyMarketInit tidies; the one inside the
        // record stays as sent.
        std::memcpy(image.subMarketNames[i], records + i * kSubMarketRecordSize, kSubMarketNameLength);
    }
    // The uncapped count is used so that the offset passes the records left uncopied: 61
    // sub-markets give 32 + 4880 = 4912.
    return kMarketInitHeaderSize + SubMarketBytes(read.subMarketCount);
}

BOOL ApplyMarketInit(const BYTE* block, std::size_t size, int count, CMarketTable** table, BOOL keepExtra) {
    if (table != nullptr) *table = nullptr;
    const std::size_t measured = MeasureMarketInitBlock(block, size);
    if (measured == 0) return FALSE;
    MarketInitHeader header;
    ReadMarketInitHeader(block, size, header);

    const MarketTableLock lock = LockMarketTables();
    CMarketTable* target = FindOrRegisterTable(header.marketType);
    if (target == nullptr || !IsUsableHeader(block)) return FALSE;
    const std::size_t headerBytes = CopyMarketHeader(*target, block);
    for (auto& name : target->marketImage.subMarketNames) TidySubMarketName(name);

    const SubMarketRecord& last = target->marketImage.subMarkets[target->GetSubMarketCount() - 1];
    const int listed = static_cast<int>((measured - headerBytes - kRecordCountSize) / kStockInitRecordSize);
    // The last sub-market's end bounds the list: with first index 1200, 300 securities, 1400
    // records and a count of 5000, n is 1400 unless kMaxStockPositions is lower.
    const int n = std::min({count, last.firstIndex + last.stockCount, listed, kMaxStockPositions});
    // The header and sub-markets are already updated here, while the old list stays and the
    // caller's table remains null.
    if (n <= 0) return TRUE;
    if (!target->ResizeStocks(static_cast<WORD>(n))) return FALSE;

    std::vector<std::unique_ptr<CStockInfo>> stocks;
    stocks.reserve(static_cast<std::size_t>(n));
    const BYTE* records = block + headerBytes + kRecordCountSize;
    for (int i = 0; i < n; ++i) {
        const BYTE* record = records + static_cast<std::size_t>(i) * kStockInitRecordSize;
        StockCode code;
        std::memcpy(&code, record + CStockInfo::kNameLength, sizeof code);
        // Looked up by the code as sent, before FillStock, which may clear it.
        std::unique_ptr<CStockInfo> stock = target->FindAndTakeStock(code);
        if (!stock) stock = std::make_unique<CStockInfo>();
        FillStock(*stock, record, keepExtra);
        // Keys are added from the filled record, with the index it gets in the list handed over
        // below.
        target->AddStockKeys(stock->code.GetCode(), stock->GetName(), stock->GetInitialsText(), i);
        stocks.push_back(std::move(stock));
    }
    if (table != nullptr) *table = target;
    target->ReplaceStocks(std::move(stocks));
    return TRUE;
}
