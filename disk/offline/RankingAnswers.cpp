#include "disk/offline/RankingAnswers.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <numeric>

#include "comm/MarketType.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/files/RequestPayload.h"
#include "disk/offline/SortKeys.h"
#include "foundation/RunLog.h"

namespace rankinganswers {

constexpr RowSelection kFieldSelection{28, 30, 32, 36};
constexpr RowSelection kRankingSelection{20, 32, 36, 40};
constexpr std::size_t kFieldRowsOffset = 28;
// Room per row of a ranking answer, and for its header.
constexpr std::size_t kRankingEntryRoom = 296;
// Bits of mask 1 that stand for reserved slots (12-15, 22-25, 27); bits
// from 28 on and mask 2 bits from 6 on take room but write nothing.
constexpr DWORD kReservedSlots = 0x0BC0F000;
constexpr int kMask1Slots = 28;
constexpr int kMask2Slots = 6;

void Put32(BYTE*& out, std::int32_t value) {
    std::memcpy(out, &value, sizeof value);
    out += sizeof value;
}

std::size_t FieldRowSize(DWORD mask1, DWORD mask2) {
    return sizeof(StockCode) + 4 * static_cast<std::size_t>(std::popcount(mask1) + std::popcount(mask2));
}

bool BuildFieldQuotes(const PacketReader& request, CDataBuffer& answer) {
    if (!HasPayload(request.Data(), 20, 0)) return false;
    const DWORD mask1 = request.Get<DWORD>(20);
    const DWORD mask2 = request.Get<DWORD>(24);
    std::vector<QuoteRow> rows;
    if (!CollectQuoteRows(request, kFieldSelection, 0, rows)) return false;
    const std::size_t rowSize = FieldRowSize(mask1, mask2);
    const std::size_t rowsSize = rowSize * rows.size();
    if (!answer.AllocLarge(static_cast<std::int32_t>(kFieldRowsOffset + rowsSize))) {
        WriteErrorLine(kLogModuleDisk, ".\\KxDisk", __LINE__, "memeroy out");
        return false;
    }
    CopyRequestHeader(answer.data, request);
    const auto total = static_cast<std::int32_t>(rowsSize);
    std::memcpy(answer.data + 16, &mask1, sizeof mask1);
    std::memcpy(answer.data + 20, &mask2, sizeof mask2);
    std::memcpy(answer.data + 24, &total, sizeof total);
    BYTE* out = answer.data + kFieldRowsOffset;
    for (const QuoteRow& row : rows) {
        std::memcpy(out, &row.code, sizeof row.code);
        PackQuoteFields(out + sizeof row.code, row, mask1, mask2);
        out += rowSize;
    }
    return true;
}

// The slice [first, first + number) of the rows sorted by the column.
struct RankingSlice {
    int first;
    int number;
    bool descending;
    int column;
};

bool BuildRanking(const PacketReader& request, CDataBuffer& answer) {
    if (!HasPayload(request.Data(), 24, 0)) return false;
    const RankingSlice slice{request.Get<std::int16_t>(22), request.Get<std::int16_t>(24), request.Get<BYTE>(26) != 0,
                             request.Get<std::int16_t>(28)};
    if (slice.first < 0 || slice.number <= 0) return false;
    std::vector<QuoteRow> rows;
    if (!CollectQuoteRows(request, kRankingSelection, slice.column, rows)) return false;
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
    if (!answer.Alloc(static_cast<std::int32_t>((static_cast<std::size_t>(count) + 1) * kRankingEntryRoom +
                                                kRequestHeaderSize))) {
        return false;
    }
    CopyRequestHeader(answer.data, request);
    std::memcpy(answer.data + 8, &rows.front().code, sizeof(StockCode));
    const auto answered = static_cast<std::int16_t>(count);
    std::memcpy(answer.data + 16, &answered, sizeof answered);
    std::size_t offset = kRequestHeaderSize;
    for (int position = slice.first; position < end; ++position) {
        const QuoteRow& row = rows[static_cast<std::size_t>(index[static_cast<std::size_t>(position)])];
        offset += WriteQuoteEntry(answer.data + offset, row, position < valued);
    }
    return true;
}

}  // namespace rankinganswers

int PackQuoteFields(BYTE* out, const QuoteRow& row, DWORD mask1, DWORD mask2) {
    if ((mask1 == 0 && mask2 == 0) || MarketClassOf(row.code.marketType) == kMarketClassFutures) return 0;
    BYTE* next = out;
    for (int bit = 0; bit < rankinganswers::kMask1Slots; ++bit) {
        if ((mask1 & (1u << bit)) == 0) continue;
        const bool reserved = (rankinganswers::kReservedSlots & (1u << bit)) != 0;
        rankinganswers::Put32(next, reserved ? 0 : row.body[bit]);
    }
    for (int bit = 0; bit < rankinganswers::kMask2Slots; ++bit) {
        if ((mask2 & (1u << bit)) == 0) continue;
        rankinganswers::Put32(next, bit == 0 ? row.head[0] & 0xFFFF : row.head[bit]);
    }
    return static_cast<int>(next - out);
}

void AnswerFieldMaskQuotes(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session,
                          [&](CDataBuffer& answer) { return rankinganswers::BuildFieldQuotes(request, answer); });
}

void AnswerSortedReport(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session, [&](CDataBuffer& answer) { return rankinganswers::BuildRanking(request, answer); });
}
