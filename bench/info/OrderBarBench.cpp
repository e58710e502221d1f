// A push of 300 quote records forwarded by the order bar to the business
// window against copying the same bytes once into a buffer of their own,
// the two timed in turns (AlternatingRatio) and printed as
// "forward_over_copy"; goal at most 1.2.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "foundation/CPublicData.h"
#include "info/CDlgToolBarInfoXiaDan.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/ControlBarStyles.h"
#include "platform/base/CRect.h"
#include "platform/core/LibraryRegistry.h"
#include "platform/net/CommEvent.h"
#include "platform/sys/Clock.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "shell/CBizContnrLib.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/PacketHeaders.h"

namespace orderbarbench {

constexpr int kQuoteRecords = 300;
// Each timed job does its work so many times, far above the clock's cost.
constexpr int kRepeats = 50;
constexpr char kBusinessClass[] = "BenchBusinessWindow";

// The business window reads the first byte of what it gets, as a window
// that looks at the records would.
LRESULT BusinessProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgVormtek) {
        benchmark::DoNotOptimize(*reinterpret_cast<const BYTE*>(lParam));
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeBusinessWindow(HWND parent) {
    return CreateWindowEx(0, kBusinessClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, HMENU(), HINSTANCE(),
                          nullptr);
}
LONG BusinessLogin() { return 1; }

const plat::LibraryRegistry::EntryRegistrar kBusinessWindow("BenchBusiness.dll", "DLLBizContnr", &MakeBusinessWindow);
const plat::LibraryRegistry::EntryRegistrar kBusinessLogin("BenchBusiness.dll", "Login", &BusinessLogin);

std::string QuotePush() {
    PacketWriter packet(testsupport::HeaderOf(kPacketCodeList));
    packet.Put(quotelayout::kPushCountAt, std::int32_t{kQuoteRecords});
    for (int i = 0; i < kQuoteRecords; ++i) {
        packet.Bytes(std::string(CDlgToolBarInfoXiaDan::kQuoteRecordSize, static_cast<char>(i)));
    }
    return packet.Take();
}

void ForwardQuotePush(benchmark::State& state) {
    plat::Clock::InstallVirtual(0, 1700000000);
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1280, 900}));
    {
        CWinApp app;
        GetPublicData()->InitDefaultItems();
        WNDCLASS business{};
        business.lpfnWndProc = &BusinessProc;
        business.lpszClassName = kBusinessClass;
        RegisterClass(&business);
        GetBizContnrLib().Load("BenchBusiness.dll");
        auto* frame = new CFrameWnd;
        frame->Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700));
        frame->EnableDocking(CBRS_ALIGN_ANY);
        CDlgToolBarInfoXiaDan* bar = CDlgToolBarInfoXiaDan::CreateOnFrame(frame);
        if (!bar || !IsWindow(bar->BusinessWindow())) {
            state.SkipWithError("no business window");
            return;
        }
        const std::string packet = QuotePush();
        CommEvent event;
        event.eventCode = CommEvent::kAnswerData;
        event.state = CommEvent::kComplete;
        event.packet = reinterpret_cast<const BYTE*>(packet.data());
        event.totalLength = event.receivedLength = static_cast<LONG>(packet.size());
        const std::size_t bytes = packet.size() - quotelayout::kPushRecordsAt;
        constexpr std::size_t kHead = sizeof(CDlgToolBarInfoXiaDan::BusinessRecordHead);
        auto forward = [&] {
            for (int i = 0; i < kRepeats; ++i) bar->SendMessage(g_msgCommData, 0, reinterpret_cast<LPARAM>(&event));
        };
        // The floor: the records copied once into a buffer of their own.
        auto copy = [&] {
            for (int i = 0; i < kRepeats; ++i) {
                const auto buffer = std::make_unique_for_overwrite<BYTE[]>(kHead + bytes);
                std::memcpy(buffer.get() + kHead, packet.data() + quotelayout::kPushRecordsAt, bytes);  // not a packet
                benchmark::DoNotOptimize(buffer.get());
            }
        };
        testsupport::AlternatingRatio ratio;
        for (auto _ : state) {
            for (int i = 0; i < 20; ++i) ratio.Run(forward, copy);
        }
        state.counters["forward_over_copy"] = ratio.Median();
        state.counters["forward_over_copy_min"] = ratio.Min();
        frame->DestroyWindow();
        GetBizContnrLib().Free();
    }
    plat::Backend::Install(nullptr);
    plat::Clock::InstallReal();
}
BENCHMARK(ForwardQuotePush)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace orderbarbench
