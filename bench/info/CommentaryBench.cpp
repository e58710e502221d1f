/*
 * Compares the cost of taking a large commentary answer with the cost of measuring its text.
 * CommentaryAnswer builds the packet and, alongside it, the matching display strings.
 * TakeCommentary gives the packet to the window as one job and passes the strings to the list's
 * MeasureEntry as the other, with a third job that replaces the window. The virtual clock and
 * headless backend go in before the app and its windows exist and come out after they are gone.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestHeader.h"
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
#include "tests/support/PacketHeaders.h"

// 1000 pushed commentary items taken into the commentary window (parsed,
// formatted, measured, appended) against measuring the same strings with
// DrawText alone.
namespace commentarybench {

constexpr int kCommentaryItems = 1000;

std::string CommentaryAnswer(std::vector<CString>& texts) {
    RequestHeader header = testsupport::HeaderOf(kPacketCommentary);
    // The item count travels in the header's option field; the items follow as a head and then its
    // text, with the length in the head.
    header.option = kCommentaryItems;
    PacketWriter packet(header);
    for (int i = 0; i < kCommentaryItems; ++i) {
        const std::string text = "第" + std::to_string(i) + "条解盘: 大盘早盘震荡走高, 成交温和放大, 板块轮动明显。";
        CommentaryItemHead head{};
        head.date = 20240315;
        // Stays within one minute, from 93000 to 93059: item 61 gets 93001.
        head.time = 93000 + i % 60;
        std::copy_n("解盘", 4, head.title);
        head.length = static_cast<std::uint16_t>(text.size());
        packet.Put(head);
        packet.Bytes(text);
        texts.push_back(FormatDateTimeText(head.date, head.time) + "\r\n" + text.c_str() + "\r\n");
    }
    return packet.Take();
}

void TakeCommentary(benchmark::State& state) {
    plat::Clock::InstallVirtual(0, 1700000000);
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1280, 900}));
    {
        // Lives in an inner block so that it is destroyed before the backend is uninstalled.
        CWinApp app;
        GetPublicData()->InitDefaultItems();
        std::vector<CString> texts;
        const std::string packet = CommentaryAnswer(texts);
        const PacketReader answer(packet.data(), static_cast<int>(packet.size()));
        const auto fresh = [] {
            // Dropping the old window first keeps items from piling up over the runs.
            if (CKxFloatWnd* window = CKxFloatWnd::Instance()) window->DestroyWindow();
            CKxFloatWnd::Make(nullptr);
        };
        const auto take = [&] {
            if (CKxFloatWnd::Give(answer) != 1) std::abort();
        };
        // Needs the window that the fresh job makes, because it uses Instance without a null
        // check.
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
