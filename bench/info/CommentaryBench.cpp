#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "foundation/CPublicData.h"
#include "foundation/DateTime.h"
#include "info/CKxFloatWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/TextConstants.h"
#include "platform/sys/Clock.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "tests/support/AlternatingRatio.h"

// 1000 pushed commentary items taken into the commentary window (parsed,
// formatted, measured, appended) against measuring the same strings with
// DrawText alone.
namespace commentarybench {

constexpr int kCommentaryItems = 1000;

std::string CommentaryAnswer(std::vector<CString>& texts) {
    std::string packet(20, '\0');
    const WORD type = kPacketCommentary;
    const std::int16_t count = kCommentaryItems;
    std::memcpy(packet.data(), &type, sizeof type);
    std::memcpy(packet.data() + 18, &count, sizeof count);
    for (int i = 0; i < kCommentaryItems; ++i) {
        const std::string text = "第" + std::to_string(i) + "条解盘: 大盘早盘震荡走高, 成交温和放大, 板块轮动明显。";
        std::string head(76, '\0');
        const std::int32_t date = 20240315, time = 93000 + i % 60;
        const auto length = static_cast<WORD>(text.size());
        std::memcpy(head.data(), &date, 4);
        std::memcpy(head.data() + 4, &time, 4);
        std::memcpy(head.data() + 8, "解盘", 4);
        std::memcpy(head.data() + 74, &length, 2);
        packet += head + text;
        texts.push_back(FormatDateTimeText(date, time) + "\r\n" + text.c_str() + "\r\n");
    }
    return packet;
}

void TakeCommentary(benchmark::State& state) {
    plat::Clock::InstallVirtual(0, 1700000000);
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1280, 900}));
    {
        CWinApp app;
        GetPublicData()->InitDefaultItems();
        std::vector<CString> texts;
        const std::string packet = CommentaryAnswer(texts);
        const PacketReader answer(packet.data(), static_cast<int>(packet.size()));
        const auto fresh = [] {
            if (CKxFloatWnd* window = CKxFloatWnd::Instance()) window->DestroyWindow();
            CKxFloatWnd::Make(nullptr);
        };
        const auto take = [&] {
            if (CKxFloatWnd::Give(answer) != 1) std::abort();
        };
        const auto measure = [&] {
            CCommentaryList& list = CKxFloatWnd::Instance()->List();
            for (const CString& text : texts) {
                CommentaryEntry entry;
                entry.text = text;
                benchmark::DoNotOptimize(list.MeasureEntry(entry));
            }
        };
        testsupport::AlternatingRatio ratio;
        for (auto _ : state) ratio.Run(take, measure, fresh);
        state.counters["vs_drawtext"] = ratio.Median();
        state.counters["vs_drawtext_min"] = ratio.Min();
        if (CKxFloatWnd* window = CKxFloatWnd::Instance()) window->DestroyWindow();
    }
    plat::Backend::Install(nullptr);
    plat::Clock::InstallReal();
}
BENCHMARK(TakeCommentary)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace commentarybench
