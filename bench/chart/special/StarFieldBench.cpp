/*
 * Measures what a star field page costs when it takes a full answer and when it takes a push, each
 * against a minimal loop over the same bytes. StarBenchPage registers a market of 5000 shares,
 * sets up the region and builds both packets from the same list of codes. The answer benchmark
 * receives and draws the stars on each run, while the push benchmark receives the answer once,
 * untimed, and then applies the push repeatedly. The plain sides walk the packets themselves, so
 * they depend on the same record layout as the region.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/special/CCutStarField.h"
#include "chart/special/CDrawTStarField.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/QuoteFields.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockFieldValues.h"
#include "comm/StockLookup.h"
#include "disk/files/NowDataEnd.h"
#include "formula/CZelMainLink.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/net/CommEvent.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/MemorySurface.h"
#include "tests/support/OneShareMarket.h"
#include "tests/support/PacketHeaders.h"

namespace {

constexpr int kBenchStars = 5000;
constexpr int kBenchPushed = 300;
constexpr WORD kBenchShares = 0x1101;
const CRect kBenchSurface(0, 0, 1280, 1024);
// The masks of 流通A股 and 现价 with the price: the price alone.
constexpr DWORD kBenchMask = 0x8;

// Wraps a packet as an answer that has arrived whole, with the received length equal to the total.
// The event only points at the packet's bytes, so the string must outlive it; the benchmarks pass
// strings owned by the page.
CommEvent CompleteEvent(const std::string& packet) {
    CommEvent event;
    event.eventCode = CommEvent::kAnswerData;
    event.state = CommEvent::kComplete;
    event.totalLength = static_cast<LONG>(packet.size());
    event.receivedLength = event.totalLength;
    event.packet = reinterpret_cast<const BYTE*>(packet.data());
    return event;
}

// Codes run from 600000 to 604999, six digits that fit the eight-character buffer with their
// terminator. Being distinct, they can serve as hash keys later.
std::vector<StockCode> BenchCodes() {
    std::vector<StockCode> codes(kBenchStars);
    for (int i = 0; i < kBenchStars; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%06d", 600000 + i);
        codes[static_cast<std::size_t>(i)].marketType = kBenchShares;
        codes[static_cast<std::size_t>(i)].SetCode(text);
    }
    return codes;
}

// The star page of the market's A shares, with its answer and a push.
class StarBenchPage {
public:
    // The order matters: the public data is filled before the shared formula objects are
    // initialised from it, and the market is registered before FindStockByCode looks up its first
    // share. The request has to exist before the answer, which echoes its header.
    StarBenchPage() : codes_(BenchCodes()) {
        GetPublicData()->InitDefaultItems();
        GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
        testsupport::RegisterShareMarket(codes_, 20240315, 10000);
        view_.SetMainData(&main_);
        PageInfo page{};
        page.pageWord = 114;
        page.secondWord = 0x8100;
        page.stockCode = codes_.front();
        region_.SetUpRegion({.rect = kBenchSurface, .view = &view_, .stock = FindStockByCode(&codes_.front(), FALSE)});
        region_.SetPageInfo(page);
        region_.SetRect(kBenchSurface, &view_);
        const std::string request = region_.BuildRequests(NextRequestIndex(1), nullptr);
        answer_ = Answer(request);
        push_ = Push();
    }

    const std::string& AnswerPacket() const { return answer_; }
    const std::string& PushPacket() const { return push_; }
    CCutStarField& Region() { return region_; }
    CKxView& View() { return view_; }

private:
    // Every share at a price of its own.
    std::string Answer(const std::string& request) const {
        PacketWriter out(PacketReader(request.data(), static_cast<int>(request.size())).EchoHeader());
        out.Put(fieldquotelayout::kMask1At, kBenchMask);
        out.Put(fieldquotelayout::kMask2At, DWORD{0});
        // The length covers the entries alone, each a code followed by one 32-bit price, since the
        // mask selects a single value.
        out.Put(fieldquotelayout::kLengthAt, static_cast<std::int32_t>(codes_.size() * (sizeof(StockCode) + sizeof(std::int32_t))));
        for (std::size_t i = 0; i < codes_.size(); ++i) {
            out.Put(codes_[i]);
            // Prices stay between 8000 and 11999 and jump about from share to share: share 0 gets
            // 8000, share 1 gets 8000 + 3919 = 11919, share 2 gets 11838.
            out.Put(static_cast<std::int32_t>(8000 + (i * 7919) % 4000));
        }
        return out.Take();
    }
    // Real-time records of every 17th share, each with its last price.
    std::string Push() const {
        PacketWriter out(testsupport::HeaderOf(kPacketCodeList, kBenchPushed));
        for (int i = 0; i < kBenchPushed; ++i) {
            // The index wraps past the last share: record 294 takes share 4998 and record 295
            // takes 5015 % 5000 = 15. As 17 and 5000 share no factor, the 300 records name 300
            // different shares.
            const StockCode& code = codes_[static_cast<std::size_t>(i * 17 % kBenchStars)];
            const std::size_t at = out.Size();
            out.Put(QuoteRecordHead{code, {}});
            out.Put(at + quotelayout::kLastAt, static_cast<std::int32_t>(9000 + i));
            // Records vary in length with their code, and a reader steps by this same sum. A
            // record padded to any other length would put the reader at a wrong offset for the
            // rest of the packet.
            out.PadTo(at + quotelayout::kBodyAt + static_cast<std::size_t>(GetNowDataEnd(&code)));
        }
        return out.Take();
    }

    std::vector<StockCode> codes_;
    CZelMainLink main_;
    CKxView view_;
    CCutStarField region_;
    std::string answer_;
    std::string push_;
};

// The answer decoded record by record, each star's values computed and its
// image drawn where the painter would put it.
void PlainDecodeAndDraw(const std::string& answer, CDC* dc) {
    CImageList* images = GetPublicFormulaObjects().GetImageList();
    const BYTE* at = reinterpret_cast<const BYTE*>(answer.data()) + fieldquotelayout::kEntriesAt;
    const BYTE* end = reinterpret_cast<const BYTE*>(answer.data()) + answer.size();
    int n = 0;
    while (at < end) {
        FieldQuoteRecord quote;
        std::int32_t values[kMaskedFieldCount] = {};
        std::int32_t extras[kMaskedExtraCount] = {};
        DWORD header[2] = {};
        // Returns the position of the next record, which drives the loop; null ends the walk
        // early.
        at = UnpackMaskedFields(at, static_cast<std::size_t>(end - at), kBenchMask, 0, values, extras, header);
        if (at == nullptr) break;
        std::memcpy(quote.values, values, sizeof quote.values);
        const FieldTradeRecord trade;
        StockCode code;
        // The two header words hold the record's code as raw bytes.
        std::memcpy(&code, header, sizeof code);
        const CStockInfo* stock = FindStockByCode(&code, FALSE);
        const double x = GetStockFieldValue(&quote, &trade, stock, 1000, 11157);
        const double y = GetStockFieldValue(&quote, &trade, stock, 1000, 10049);
        // A price equal to the reference takes image 92, as a lower one does.
        const int image = quote.values[kQuotePrice] > stock->referencePrice ? 91 : 92;
        // The record number shifts x by 0 to 1199 so the images spread over the surface. Larger y
        // values go up: a y of 3 lands at 1000 - 150 = 850.
        images->Draw(dc, image, CPoint(static_cast<int>(x) + n % 1200, 1000 - static_cast<int>(y * 50)), ILD_NORMAL);
        ++n;
    }
}

// The answer turned into stars, sorted and drawn with the axes: within
// 1.3 times the plain decoding and drawing.
void StarFieldAnswerOverPlain(benchmark::State& state) {
    StarBenchPage page;
    testsupport::MemorySurface surface(kBenchSurface.Width(), kBenchSurface.Height());
    CDC* dc = surface.Dc();
    const CommEvent event = CompleteEvent(page.AnswerPacket());
    // Receiving and drawing are timed together, because the plain side also decodes and draws in
    // one pass.
    auto stars = [&] {
        page.Region().ReceiveAnswer(&event, &page.View());
        page.Region().GetFigure()->Draw(dc, kBenchSurface);
    };
    auto plain = [&] { PlainDecodeAndDraw(page.AnswerPacket(), dc); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(stars, plain);
    state.counters["ratio"] = ratio.Median();
    state.counters["min"] = ratio.Min();
    // Shows how many stars the region holds after the runs, so the ratio can be read beside the
    // amount of work done.
    state.counters["stars"] = static_cast<double>(page.Region().GetStars().size());
}
BENCHMARK(StarFieldAnswerOverPlain)->Unit(benchmark::kMillisecond);

// A push of 300 records applied to 5000 stars: within 1.2 times one
// hash-map lookup per record of the same walk.
void StarFieldPushOverLookups(benchmark::State& state) {
    StarBenchPage page;
    const CommEvent answer = CompleteEvent(page.AnswerPacket());
    // Done once outside the timing, so that the push finds stars to update.
    page.Region().ReceiveAnswer(&answer, &page.View());
    std::unordered_map<std::uint64_t, int> index;
    for (int i = 0; i < kBenchStars; ++i) {
        const StarRecord& star = page.Region().GetStars()[static_cast<std::size_t>(i)];
        std::uint64_t key = 0;
        // The code's bytes serve as the key as they stand; the lookup loop must build its key in
        // the same way to match.
        std::memcpy(&key, &star.stock->code, sizeof key);
        index.emplace(key, i);
    }
    const PacketReader push(page.PushPacket().data(), page.PushPacket().size());
    auto applied = [&] { benchmark::DoNotOptimize(page.Region().ApplyPush(push)); };
    auto looked = [&] {
        std::size_t offset = quotelayout::kPushRecordsAt;
        int found = 0;
        for (int i = 0; i < kBenchPushed; ++i) {
            const StockCode code = push.CodeAt(offset);
            std::uint64_t key = 0;
            std::memcpy(&key, &code, sizeof key);
            // Counting the hits and handing the count to DoNotOptimize keeps the compiler from
            // dropping the lookups.
            found += index.count(key) != 0 ? 1 : 0;
            offset += quotelayout::kBodyAt + static_cast<std::size_t>(GetNowDataEnd(&code));
        }
        benchmark::DoNotOptimize(found);
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(applied, looked);
    state.counters["ratio"] = ratio.Median();
    state.counters["min"] = ratio.Min();
}
BENCHMARK(StarFieldPushOverLookups)->Unit(benchmark::kMicrosecond);

}  // namespace
