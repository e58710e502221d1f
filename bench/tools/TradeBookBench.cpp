// The floating-profit calculator's book against hand-written loops over
// the same data, timed in turns (AlternatingRatio, processor time) and
// printed as "ratio" (goal: under 1.2 for both):
// - a quote answer of every stock taken into the book, the totals summed;
// - the book saved as ".ykh" and loaded again, against a plain archive
//   writing and reading the same values to the same file. Neither side
//   flushes to disk (the ".ykh" save's sync before its rename is left out,
//   as a plain archive has none).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
#include "platform/core/CArchive.h"
#include "platform/sys/CFile.h"
#include "platform/sys/UnsyncedWrites.h"
#include "tests/support/AlternatingRatio.h"
#include "tools/calculators/TradeBook.h"

namespace tradebookbench {
namespace {

// Two benchmarks run over the same kind of synthetic book, which MakeBook fills with stocks coded
// by ShareCode. The first has QuoteAnswer build one packet, then values the book from it both
// through TradeBook and through a hand loop that walks the packet in steps of this record size.
// The second writes the book to a temporary file and reads it into a fresh book, again in both
// ways. Each side adds to a running total that ends in DoNotOptimize, so its work cannot be
// dropped as unused.
constexpr std::size_t kQuoteRecord = sizeof(QuoteRecordHead) + sizeof(StockQuoteBody);

// Index 0 gives "600000" and 499 gives "600499". Codes stay distinct and six characters long up to
// index 99999, which matters because the hand loop and the plain archive handle exactly six code
// bytes.
StockCode ShareCode(int index) {
    StockCode code;
    code.marketType = 0x1101;
    char text[16];
    std::snprintf(text, sizeof text, "6%05d", index);
    code.SetCode(text);
    return code;
}

// Stocks of 200 lots each: bought, taken back, sold, sold taken back.
TradeBook MakeBook(int stocks) {
    TradeBook book;
    book.totalCapital = 1e9;
    for (int i = 0; i < stocks; ++i) {
        TradeRecord record;
        record.stock = ShareCode(i);
        record.code = record.stock.GetCode();
        record.name = "股票";
        record.date = "2026/12/14";
        // The quantities set below agree with these lots: 100 x 1000 bought less 50 x 100 taken
        // back is 95000, and 30 x 500 sold less 20 x 100 taken back is 13000. They are assigned
        // rather than computed, so changing a lot count means changing them too.
        for (int lot = 0; lot < 100; ++lot) record.buyLots.push_back({10.0f + 0.01f * lot, 1000});
        for (int lot = 0; lot < 50; ++lot) record.buyReturns.push_back({10.5f, 100});
        for (int lot = 0; lot < 30; ++lot) record.sellLots.push_back({11.0f, 500});
        for (int lot = 0; lot < 20; ++lot) record.sellReturns.push_back({11.0f, 100});
        record.buyAverage = 10.5f;
        record.buyQuantity = 95000;
        record.sellAverage = 11.0f;
        record.sellQuantity = 13000;
        book.records.push_back(record);
    }
    return book;
}

std::string QuoteAnswer(int stocks) {
    std::vector<StockCode> codes;
    for (int i = 0; i < stocks; ++i) codes.push_back(ShareCode(i));
    // A request for no stocks supplies the header and whatever bytes it has from kPayloadAt on;
    // only requestIndex and count are then changed. The count is cast to 16 signed bits, so stocks
    // must not exceed 32767.
    const std::string request = TradeBook::QuoteRequest({});
    RequestHeader header = PacketReader(request.data(), static_cast<int>(request.size())).Header();
    header.requestIndex = static_cast<BYTE>(TradeBook::kQuoteSequence);
    header.count = static_cast<std::int16_t>(stocks);
    PacketWriter packet(header);
    packet.Bytes(std::string_view(request).substr(kPayloadAt));
    for (int i = 0; i < stocks; ++i) {
        StockQuoteBody body{};
        // Prices are in thousandths and differ by stock: stock 0 gets 11000, read as 11.0, and
        // stock 5 gets 11005, read as 11.005.
        body.last = 11000 + i;
        packet.Put(QuoteRecordHead{codes[static_cast<std::size_t>(i)], {}});
        packet.Put(body);
    }
    return packet.Take();
}

// Arguments: stocks in the book and in the answer.
void QuoteAnswerAgainstHandLoop(benchmark::State& state) {
    const int stocks = static_cast<int>(state.range(0));
    TradeBook book = MakeBook(stocks);
    const std::string answer = QuoteAnswer(stocks);
    float sums = 0;
    // Both lambdas work on the same book and the same answer bytes. The reader is made anew in
    // each call, so every turn parses from the front of the packet.
    auto viaBook = [&] {
        const std::vector<int> changed = book.TakeQuotes(PacketReader(answer.data(), static_cast<int>(answer.size())));
        sums += book.TotalRealised() + book.TotalFloating() + static_cast<float>(changed.size());
    };
    auto byHand = [&] {
        WORD count = 0;
        std::memcpy(&count, answer.data() + offsetof(RequestHeader, count), sizeof count);
        std::vector<int> changed;
        // The walk ends at the header's count or where a whole record no longer fits, whichever
        // comes first, so a short answer is not read past its end.
        for (std::size_t item = 0, at = kRequestHeaderSize; item < count && at + kQuoteRecord <= answer.size();
             ++item, at += kQuoteRecord) {
            std::int32_t price = 0;
            std::memcpy(&price, answer.data() + at + quotelayout::kLastAt, sizeof price);
            // The scan goes on after a match, so two records of the same stock would both be
            // revalued. With 500 stocks in book and answer this makes 250000 comparisons a turn.
            for (std::size_t i = 0; i < book.records.size(); ++i) {
                TradeRecord& record = book.records[i];
                // Only the six code bytes are compared, past the two bytes at the front of the
                // record. The market type plays no part in the match; ShareCode gives every stock
                // the same one.
                if (std::memcmp(record.stock.code, answer.data() + at + 2, 6) != 0) continue;
                // Stock 0 gives (11000 x 0.001 - 10.5) x (95000 - 13000) = 0.5 x 82000 = 41000,
                // the gain on the shares still held.
                record.floating = static_cast<float>((price * 0.001 - record.buyAverage) *
                                                     (record.buyQuantity - record.sellQuantity));
                changed.push_back(static_cast<int>(i));
            }
        }
        // The totals take a pass of their own over the whole book, so records that got no quote
        // still count with the values they hold.
        float realised = 0;
        float floating = 0;
        for (const TradeRecord& record : book.records) {
            realised += record.realised;
            floating += record.floating;
        }
        sums += realised + floating + static_cast<float>(changed.size());
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(viaBook, byHand);
    benchmark::DoNotOptimize(sums);
    state.counters["ratio"] = ratio.Median();
}
BENCHMARK(QuoteAnswerAgainstHandLoop)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(21);

// The count goes first so the loader can size its vector before reading. Quantity precedes price,
// and LoadLotsPlainly must read them in that order, as the archive stores no field names.
void StoreLotsPlainly(CArchive& archive, const std::vector<TradeLot>& lots) {
    archive << static_cast<DWORD>(lots.size());
    for (const TradeLot& lot : lots) archive << static_cast<LONG>(lot.quantity) << lot.price;
}

void LoadLotsPlainly(CArchive& archive, std::vector<TradeLot>& lots) {
    DWORD count = 0;
    archive >> count;
    lots.resize(count);
    for (TradeLot& lot : lots) {
        // The quantity is read through a LONG because that is what was stored; reading into a
        // member of another width would shift everything after it.
        LONG quantity = 0;
        archive >> quantity >> lot.price;
        lot.quantity = quantity;
    }
}

// Arguments: stocks in the book.
void BookFileAgainstPlainArchive(benchmark::State& state) {
    const TradeBook book = MakeBook(static_cast<int>(state.range(0)));
    const plat::UnsyncedWrites unsynced;
    // The process id keeps two runs at the same time from overwriting each other's files.
    const std::string bookPath = "/tmp/tradebookbench-" + std::to_string(::getpid()) + ".ykh";
    const std::string plainPath = "/tmp/tradebookbench-" + std::to_string(::getpid()) + ".plain";
    // The file classes get the path with "Z:" in front, while std::remove at the end takes the
    // same path without it. Keep both forms built from one string.
    const CString bookFile = CString("Z:") + CString(bookPath.c_str());
    const CString plainFile = CString("Z:") + CString(plainPath.c_str());
    std::size_t read = 0;
    auto viaBook = [&] {
        book.SaveFile(bookFile);
        TradeBook loaded;
        loaded.LoadFile(bookFile);
        read += loaded.records.size();
    };
    auto plainly = [&] {
        {
            // The inner block closes the written file before it is opened again for reading.
            // Closing the archive first pushes its buffered bytes into the file while that is
            // still open.
            CFile file(plainFile, CFile::modeCreate | CFile::modeWrite);
            CArchive archive(&file, CArchive::store);
            archive << book.totalCapital << book.remainingCapital << book.taxRate
                    << static_cast<DWORD>(book.records.size());
            for (const TradeRecord& record : book.records) {
                // The code is written as six raw bytes without a length, so the load side has to
                // read exactly six as well.
                archive.Write(record.stock.code, 6);
                archive << record.stock.marketType << record.code << record.name << record.buyAverage
                        << static_cast<LONG>(record.buyQuantity) << record.sellAverage
                        << static_cast<LONG>(record.sellQuantity) << record.date << record.realised << record.floating;
                for (const auto* lots : {&record.buyLots, &record.buyReturns, &record.sellLots, &record.sellReturns})
                    StoreLotsPlainly(archive, *lots);
            }
            archive.Close();
        }
        CFile file(plainFile, CFile::modeRead);
        CArchive archive(&file, CArchive::load);
        TradeBook loaded;
        DWORD count = 0;
        archive >> loaded.totalCapital >> loaded.remainingCapital >> loaded.taxRate >> count;
        loaded.records.resize(count);
        for (TradeRecord& record : loaded.records) {
            archive.Read(record.stock.code, 6);
            LONG buyQuantity = 0;
            LONG sellQuantity = 0;
            archive >> record.stock.marketType >> record.code >> record.name >> record.buyAverage >> buyQuantity >>
                record.sellAverage >> sellQuantity >> record.date >> record.realised >> record.floating;
            record.buyQuantity = buyQuantity;
            record.sellQuantity = sellQuantity;
            // The four lists must come in the order they were stored: each is just a count and its
            // lots, so a swap would go unnoticed and put lots in the wrong list.
            for (auto* lots : {&record.buyLots, &record.buyReturns, &record.sellLots, &record.sellReturns})
                LoadLotsPlainly(archive, *lots);
        }
        read += loaded.records.size();
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(viaBook, plainly);
    benchmark::DoNotOptimize(read);
    state.counters["ratio"] = ratio.Median();
    std::remove(bookPath.c_str());
    std::remove(plainPath.c_str());
}
BENCHMARK(BookFileAgainstPlainArchive)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(21);

}  // namespace
}  // namespace tradebookbench
