// Pushed answers fanned out by a chart page's frame (to the page's view
// and its right-hand pane, the history window and ten push receivers)
// against the same answers sent to those windows directly.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/views/PageProgram.h"
#include "chart/core/ChartModeParams.h"
#include "comm/StockLookup.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "frame/PushReceivers.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinStyles.h"
#include "shell/CKxDoc.h"
#include "shell/PageTypeApi.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/CompleteAnswer.h"
#include "views/CHisFrameWnd.h"
#include "views/CHisMainWnd.h"
#include "views/CViewCutPage.h"
#include "widgets/HistoryWindowApi.h"

namespace fanoutbench {

// The benchmark opens a quote page and the history window, registers this many bare child windows
// as push receivers, and then delivers one prepared event over and over. One side hands it to the
// frame's FanOutPushData; the other calls SendMessage for the view, the history window and each
// receiver. Setup has to be complete before the first turn, and the teardown takes the receivers
// away before the page that parents them.
constexpr int kReceivers = 10;

void BM_PushFannedOutByTheFrame(benchmark::State& state) {
    benchviews::PageProgram program;
    CKxDoc* document = program.Open("CViewQuote", kPageTypeQuote);
    auto* view = ViewOfPage(PageOfWindow(benchviews::PageProgram::FirstView(*document)));
    auto* frame = view != nullptr ? dynamic_cast<CKxChildFrame*>(view->GetParentFrame()) : nullptr;
    // Without the pane the frame would have fewer windows to serve and the ratio would describe
    // another case, so the run is skipped.
    if (frame == nullptr || frame->GetRightPaneView() == nullptr) {
        state.SkipWithError("the chart page with its right-hand pane did not open");
        return;
    }
    ChartModeParams day;
    day.request = CHisFrameWnd::kHistoryRequest;
    day.date = 20240312;
    day.stock = FindStock("000001", 0, kFindByCode, FALSE);
    CHisFrameWnd* history = CHisMainWnd::GetHistoryMainWindow(TRUE);
    if (history == nullptr) {
        state.SkipWithError("the history window did not open");
        return;
    }
    history->ShowHistoryDay(CHisFrameWnd::kHistoryRequest, day);
    // This hook lives in services shared beyond this function, which is why they are reset to
    // their defaults at the end.
    GetFrameServices().historyFrameWindow = &CHisMainWnd::HistoryFrameWindow;
    std::vector<std::unique_ptr<CWnd>> receivers;
    for (int i = 0; i < kReceivers; ++i) {
        receivers.push_back(std::make_unique<CWnd>());
        // The receivers are children of the frame, created without WS_VISIBLE, so they add message
        // traffic but no painting.
        receivers.back()->Create(nullptr, "", WS_CHILD, CRect(0, 0, 1, 1), frame, 0);
        RegisterPushReceiver(receivers.back().get());
    }

    const std::string packet(20, '\x7f');
    CommEvent event = testsupport::CompleteAnswerEvent(packet);
    // The message carries the address of the event, not a copy. That works because SendMessage
    // returns only after the window has handled it, and the event outlives both lambdas.
    const auto lParam = reinterpret_cast<LPARAM>(&event);
    const int answers = static_cast<int>(state.range(0));
    auto fannedOut = [&] {
        for (int i = 0; i < answers; ++i) frame->FanOutPushData(event);
    };
    // Each answer costs twelve sends here: view, history window and ten receivers. At 10000
    // answers that is 120000 sends a turn.
    auto direct = [&] {
        for (int i = 0; i < answers; ++i) {
            view->SendMessage(g_msgCommData, 0, lParam);
            history->SendMessage(g_msgCommData, 0, lParam);
            for (auto& receiver : receivers) receiver->SendMessage(g_msgCommData, 0, lParam);
        }
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(fannedOut, direct);
    state.counters["fanout_over_direct"] = ratio.Median();

    // A receiver is unregistered while its window still exists, so the registry never holds a
    // destroyed one. Closing the page first would destroy these child windows along with their
    // parent.
    for (auto& receiver : receivers) {
        UnregisterPushReceiver(receiver.get());
        receiver->DestroyWindow();
    }
    GetFrameServices() = FrameServices();
    DestroyHistoryWindow();
    benchviews::PageProgram::Close(document);
}
BENCHMARK(BM_PushFannedOutByTheFrame)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace fanoutbench
