// The classified-index page on 900 x 600: six indices of one exchange,
// each fed a complete answer of 241 minutes and then a day of pushes
// (241 minutes, each minute one push of 2000 index records among which
// the six), the page painted after every answer and push. The plain side
// fills and updates the same six series in arrays from the same packets
// and paints the same page; both sides paint alike, so the ratio is what
// the region's answer and push handling costs over plain arrays.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/chart/trend/PaintRegionChildren.h"
#include "chart/core/CKxView.h"
#include "chart/trend/CCutMulIndex.h"
#include "comm/CMarketTable.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/MemorySurface.h"
#include "tests/support/PacketHeaders.h"

namespace classindexbench {
namespace {

constexpr WORD kIndexes = 0x1100;
constexpr int kWidth = 900;
constexpr int kHeight = 600;
constexpr int kMinutes = 241;
constexpr int kRecordsPerPush = 2000;
constexpr int kIndexCount = 6;
// The lead indices before the classified ones.
constexpr int kLeadIndices = 3;
constexpr std::int32_t kReference = 2000000;

// Gives each index its own level, 1000 apart, with a sawtooth from -2000 to +1999 around it. Index
// 2 at minute 10 is 2000000 + 2000 + 370 - 2000 = 2000370. The answers and the pushes both draw on
// it, so their series follow the same curve.
std::int32_t ValueAt(int index, int minute) { return kReference + index * 1000 + (minute * 37) % 4000 - 2000; }

// The Shanghai market with its indices: three lead ones, then the six.
CStockInfo* RegisterIndexMarket() {
    auto table = std::make_unique<CMarketTable>(kIndexes);
    table->marketImage.header.marketType = kIndexes;
    table->marketImage.header.tradeDate = 20240503;
    table->marketImage.header.subMarketCount = 1;
    SubMarketRecord& indices = table->marketImage.subMarkets[0];
    indices.subMarketType = kIndexes;
    indices.stockCount = kLeadIndices + kIndexCount;
    indices.priceUnit = 1000;
    // One less than the number of points, as a day of 240 minutes has a point at both ends. The
    // two periods below are 120 long each and add up to the same 240.
    indices.tradeMinutes = kMinutes - 1;
    indices.volumeUnit = 1;
    indices.tradingPeriods[0] = {570, 690};
    indices.tradingPeriods[1] = {780, 900};
    table->ResizeStocks(kLeadIndices + kIndexCount);
    for (int i = 0; i < kLeadIndices + kIndexCount; ++i) {
        CStockInfo* stock = table->GetStock(i);
        stock->code.marketType = kIndexes;
        // Gives 1B0001 to 1B0009; the code keeps its six characters only while there are at most
        // nine stocks.
        const std::string code = "1B000" + std::to_string(i + 1);
        stock->code.SetCode(code);
        stock->SetName("指数" + code);
        stock->referencePrice = kReference;
        table->AddStockKeys(code.c_str(), code.c_str(), "", i);
    }
    // Fetched before the move, which leaves table null.
    CStockInfo* first = table->GetStock(0);
    RegisterMarketTable(std::move(table));
    return first;
}

// Owns the region under test, the market it shows, the packets fed to it and the surface it paints
// on. The packets are built once in the constructor, so the timed code only delivers and paints.
class ClassIndexPage {
public:
    ClassIndexPage() {
        // The benchmark function may be entered several times, building a new page each time; the
        // static runs this set-up only on the first.
        static const int items = GetPublicData()->InitDefaultItems();
        (void)items;
        first_ = RegisterIndexMarket();
        view_.SetMainData(&main_);
        region_ = std::make_unique<CCutMulIndex>(CRect(0, 0, kWidth, kHeight), first_, &view_);
        region_->Layout(CRect(0, 0, kWidth, kHeight), &view_, 0);
        // The packets come after the region because they copy the keys and codes it gave its six
        // indices.
        for (int i = 0; i < kIndexCount; ++i) answers_.push_back(Answer(i));
        for (int minute = 0; minute < kMinutes; ++minute) pushes_.push_back(Push(minute));
    }
    ~ClassIndexPage() {
        // The region goes first: it was built on a stock that belongs to the market table
        // destroyed on the next line.
        region_.reset();
        DestroyAllMarketTables();
    }
    ClassIndexPage(const ClassIndexPage&) = delete;
    ClassIndexPage& operator=(const ClassIndexPage&) = delete;

    CCutMulIndex& Region() { return *region_; }
    const std::vector<std::string>& Answers() const { return answers_; }
    const std::vector<std::string>& Pushes() const { return pushes_; }
    // Passes the packet straight to the region as a complete answer. It serves for pushes as well
    // as for answers.
    void Deliver(const std::string& packet) {
        const CommEvent event = testsupport::CompleteAnswerEvent(packet);
        region_->ReceiveAnswer(&event, &view_);
    }
    void Paint() { trendbench::PaintRegionChildren(*region_, surface_.Dc(), RECT{0, 0, kWidth, kHeight}); }

private:
    // A 0x0703 answer of the index's day, keyed with its figure.
    std::string Answer(int i) const {
        const CCutIndexGroup::Index& index = region_->IndexAt(i);
        // The header carries the key and code of the region's own index, so each of the six
        // answers is addressed to one figure.
        PacketWriter out(testsupport::AnswerHeaderOf(kPacketIndexMinutes, index.key, index.stock.code));
        IndexQuoteBody body{};
        body.open = ValueAt(i, 0);
        out.Put(indextrendlayout::kBodyAt, body);
        out.Put(indextrendlayout::kCountAt, static_cast<std::int16_t>(kMinutes));
        // Fills the gap up to the fixed offset where the points start, so that the first Put below
        // lands there.
        out.PadTo(indextrendlayout::kPointsAt);
        for (int minute = 0; minute < kMinutes; ++minute) {
            out.Put(IndexMinutePoint{ValueAt(i, minute), 1000 + static_cast<std::uint32_t>(minute) * 10});
        }
        return out.Take();
    }

    // A 0x0A01 push of 2000 index records, the six spread among them.
    std::string Push(int minute) const {
        PacketWriter out(testsupport::AnswerHeaderOf(kPacketCodeList));
        out.Put(quotelayout::kPushCountAt, static_cast<std::uint32_t>(kRecordsPerPush));
        // Reserves the whole packet up front, so adding 2000 records need not regrow the buffer.
        out.Reserve(quotelayout::kPushRecordsAt + kRecordsPerPush * quotelayout::kIndexRecordSize);
        for (int r = 0; r < kRecordsPerPush; ++r) {
            // The step is 2000 / 6 = 333, so records 0, 333, 666, 999, 1332 and 1665 carry indices
            // 0 to 5. Record 1998 also divides evenly and gives 6, which the range check below
            // turns into a filler record.
            const int index = r % (kRecordsPerPush / kIndexCount) == 0 ? r / (kRecordsPerPush / kIndexCount) : -1;
            QuoteRecordHead head{};
            head.code.marketType = kIndexes;
            if (index >= 0 && index < kIndexCount) {
                head.code = region_->IndexAt(index).stock.code;
            } else {
                // A code that none of the market's stocks has, so a filler record costs a search
                // but matches nothing.
                head.code.SetCode("9Z9999");
            }
            head.values.minute = static_cast<std::uint16_t>(minute);
            IndexQuoteBody body{};
            // Ordinary filler records have index -1 and borrow the value of index 0. The extra 5
            // makes a pushed value differ from the one the answer gave for that minute, so the
            // update really changes the series.
            body.last = ValueAt(std::max(index, 0), minute) + 5;
            body.volume = static_cast<std::uint32_t>(5000 + minute * 20);
            out.Put(head);
            out.Put(body);
        }
        return out.Take();
    }

    CStockInfo* first_ = nullptr;
    CZelMainLink main_;
    CKxView view_;
    std::unique_ptr<CCutMulIndex> region_;
    std::vector<std::string> answers_;
    std::vector<std::string> pushes_;
    testsupport::MemorySurface surface_{kWidth, kHeight};
};

// The six series in arrays: filled from the answers, updated from the
// records of the pushes found by their codes.
struct PlainIndices {
    // The rows are sized once to 241 minutes and never grow, so the points of an answer and the
    // minute of a push must stay within that.
    std::vector<std::vector<std::int32_t>> values =
        std::vector<std::vector<std::int32_t>>(kIndexCount, std::vector<std::int32_t>(kMinutes));
    std::vector<int> filled = std::vector<int>(kIndexCount);

    void TakeAnswer(const std::string& bytes, int i) {
        const PacketReader answer(bytes.data(), static_cast<int>(bytes.size()));
        const std::int16_t count = answer.Get<std::int16_t>(indextrendlayout::kCountAt);
        const auto points = answer.Records<IndexMinutePoint>(indextrendlayout::kPointsAt, count);
        for (std::size_t k = 0; k < points.size(); ++k) values[i][k] = points[k].price;
        filled[i] = static_cast<int>(points.size());
    }
    // Compares each record's code with the six in turn, about 12000 comparisons a push, with no
    // index to shorten the search. A match overwrites the value of its minute.
    void TakePush(const std::string& bytes, const std::vector<StockCode>& codes) {
        const PacketReader push(bytes.data(), static_cast<int>(bytes.size()));
        const auto count = push.Get<std::uint32_t>(quotelayout::kPushCountAt);
        for (std::uint32_t r = 0; r < count; ++r) {
            const std::size_t at = quotelayout::kPushRecordsAt + r * quotelayout::kIndexRecordSize;
            const auto head = push.Get<QuoteRecordHead>(at);
            for (int i = 0; i < kIndexCount; ++i) {
                if (!(head.code == codes[i])) continue;
                const std::uint16_t minute = head.values.minute;
                values[i][minute] = push.Get<std::int32_t>(at + quotelayout::kLastAt);
                // The filled count only grows: a push for minute 0 needs a count of 1, but after a
                // full answer it stays at 241.
                filled[i] = std::max(filled[i], minute + 1);
            }
        }
        benchmark::DoNotOptimize(values.data());
    }
};

void ClassIndexDay(benchmark::State& state) {
    ClassIndexPage page;
    PlainIndices plain;
    std::vector<StockCode> codes;
    // Taken in the region's order, so position i means the same index in the codes, the answers
    // and the plain arrays.
    for (int i = 0; i < kIndexCount; ++i) codes.push_back(page.Region().IndexAt(i).stock.code);
    testsupport::AlternatingRatio ratio;
    // One run is a whole day: 6 answers and 241 pushes, each followed by a paint, 247 paints in
    // all. The other side makes the same number.
    auto taken = [&] {
        for (const std::string& answer : page.Answers()) {
            page.Deliver(answer);
            page.Paint();
        }
        for (const std::string& push : page.Pushes()) {
            page.Deliver(push);
            page.Paint();
        }
    };
    auto updated = [&] {
        for (int i = 0; i < kIndexCount; ++i) {
            plain.TakeAnswer(page.Answers()[static_cast<std::size_t>(i)], i);
            // Paints the region, not the arrays, so that this side bears the same painting cost.
            page.Paint();
        }
        for (const std::string& push : page.Pushes()) {
            plain.TakePush(push, codes);
            page.Paint();
        }
    };
    for (auto _ : state) ratio.Run(taken, updated);
    // Checks the last index after the runs: only packets the region accepted can have filled its
    // 241 minutes, and a ratio measured on ignored packets would mean nothing.
    if (page.Region().IndexAt(kIndexCount - 1).series.GetFilledCount() != kMinutes) {
        state.SkipWithError("the answers did not reach the region");
    }
    state.counters["taken_over_plain"] = ratio.Median();
}

BENCHMARK(ClassIndexDay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace classindexbench
