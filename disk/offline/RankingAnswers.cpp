#include "disk/offline/RankingAnswers.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <numeric>

#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/files/RequestPayload.h"
#include "disk/offline/SortKeys.h"
#include "foundation/RunLog.h"

namespace rankinganswers {

constexpr RowSelection kFieldSelection{fieldquotelayout::kSelectorAt, fieldquotelayout::kListedAt,
                                       fieldquotelayout::kCodesAt, fieldquotelayout::kBlockNameAt};
constexpr RowSelection kRankingSelection{sortedreportlayout::kSelectorAt, sortedreportlayout::kListedAt,
                                         sortedreportlayout::kCodesAt, sortedreportlayout::kBlockNameAt};
// Room per row of a ranking answer, and for its header.
constexpr std::size_t kRankingEntryRoom = 296;
// Bits of mask 1 that stand for reserved slots (12-15, 22-25, 27); bits
// from 28 on and mask 2 bits from 6 on take room but write nothing.
constexpr DWORD kReservedSlots = 0x0BC0F000;
constexpr int kMask1Slots = 28;
constexpr int kMask2Slots = 6;

std::size_t FieldRowSize(DWORD mask1, DWORD mask2) {
    return sizeof(StockCode) + sizeof(std::int32_t) * static_cast<std::size_t>(std::popcount(mask1) + std::popcount(mask2));
}

bool BuildFieldQuotes(const PacketReader& request, PacketWriter& answer) {
    if (!HasPayload(request.Data(), 20, 0)) return false;
    const auto asked = request.Get<FieldQuoteRequest>(fieldquotelayout::kRequestAt);
    std::vector<QuoteRow> rows;
    if (!CollectQuoteRows(request, kFieldSelection, 0, rows)) return false;
    const std::size_t rowSize = FieldRowSize(asked.mask1, asked.mask2);
    const std::size_t rowsSize = rowSize * rows.size();
    if (fieldquotelayout::kEntriesAt + rowsSize > INT32_MAX) {
        WriteErrorLine(kLogModuleDisk, ".\\KxDisk", __LINE__, "memeroy out");
        return false;
    }
    answer = AnswerTo(request);
    answer.Put(fieldquotelayout::kMask1At, asked.mask1);
    answer.Put(fieldquotelayout::kMask2At, asked.mask2);
    answer.Put(fieldquotelayout::kLengthAt, static_cast<std::int32_t>(rowsSize));
    for (const QuoteRow& row : rows) {
        const std::size_t rowAt = answer.Size();
        answer.Put(row.code);
        PutQuoteFields(answer, row, asked.mask1, asked.mask2);
        answer.PadTo(rowAt + rowSize);
    }
    return true;
}

// The ranking of a market type takes the growth board's rows after the
// market's own where the report lists them (a combined selector does
// not).
bool RanksWithGrowthBoard(WORD selector) {
    return selector < kFirstLooseSelector && SortsWithGrowthBoard(selector);
}

// The slice [first, first + number) of the rows sorted by the column.
struct RankingSlice {
    int first;
    int number;
    bool descending;
    int column;
};

bool BuildRanking(const PacketReader& request, PacketWriter& answer) {
    if (!HasPayload(request.Data(), 24, 0)) return false;
    const auto asked = request.Get<SortedReportRequest>(sortedreportlayout::kRequestAt);
    // The column is the field's lower 16 bits.
    const RankingSlice slice{asked.first, asked.rows, asked.descending != 0, static_cast<std::int16_t>(asked.field)};
    if (slice.first < 0 || slice.number <= 0) return false;
    std::vector<QuoteRow> rows;
    if (!CollectQuoteRows(request, kRankingSelection, slice.column, rows)) return false;
    if (RanksWithGrowthBoard(asked.selector)) AppendMarketTypeRows(kGrowthBoardMarket, slice.column, rows);
    // The sort moves 16-bit row numbers.
    if (rows.size() > INT16_MAX) rows.resize(INT16_MAX);
    const int end = std::min(slice.first + slice.number, static_cast<int>(rows.size()));
    const int count = end - slice.first;
    if (count <= 0) return false;
    // Rows without a value sort last either way.
    const std::int32_t invalid = slice.descending ? INT32_MIN : INT32_MAX;
    std::vector<std::int32_t> keys;
    if (!ComputeSortKeys(slice.column, rows, keys, invalid)) return false;
    std::vector<std::int16_t> index(rows.size());
    std::iota(index.begin(), index.end(), 0);
    const int last = static_cast<int>(rows.size()) - 1;
    if (slice.descending) {
        SortIndexDescending(0, last, index.data(), keys.data());
    } else {
        SortIndexAscending(0, last, index.data(), keys.data());
    }
    const auto valued = std::count_if(keys.begin(), keys.end(), [&](std::int32_t key) { return key != invalid; });
    RequestHeader header = AnswerHeader(request);
    // The private key names the first row collected.
    header.code = rows.front().code;
    header.count = static_cast<std::int16_t>(count);
    answer = PacketWriter(header);
    for (int position = slice.first; position < end; ++position) {
        const QuoteRow& row = rows[static_cast<std::size_t>(index[static_cast<std::size_t>(position)])];
        PutQuoteEntry(answer, row, position < valued);
    }
    // The answer keeps the room of a full entry per row and one more.
    answer.PadTo((static_cast<std::size_t>(count) + 1) * kRankingEntryRoom + sortedreportlayout::kEntriesAt);
    return true;
}

}  // namespace rankinganswers

void PutQuoteFields(PacketWriter& answer, const QuoteRow& row, DWORD mask1, DWORD mask2) {
    if ((mask1 == 0 && mask2 == 0) || MarketClassOf(row.code.marketType) == kMarketClassFutures) return;
    for (int bit = 0; bit < rankinganswers::kMask1Slots; ++bit) {
        if ((mask1 & (1u << bit)) == 0) continue;
        const bool reserved = (rankinganswers::kReservedSlots & (1u << bit)) != 0;
        answer.Put(reserved ? 0 : row.body[bit]);
    }
    for (int bit = 0; bit < rankinganswers::kMask2Slots; ++bit) {
        if ((mask2 & (1u << bit)) == 0) continue;
        answer.Put(bit == 0 ? row.head[0] & 0xFFFF : row.head[bit]);
    }
}

void AnswerFieldMaskQuotes(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session,
                          [&](PacketWriter& answer) { return rankinganswers::BuildFieldQuotes(request, answer); });
}

void AnswerSortedReport(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session, [&](PacketWriter& answer) { return rankinganswers::BuildRanking(request, answer); });
}
