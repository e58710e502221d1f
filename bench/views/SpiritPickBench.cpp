// A stock picked in the keyboard spirit reaching a K-line page through its
// page frame ("Compile Drag Data" 0x1000: classified, the page that shows
// the stock found, the record handed to the view with the spirit's Enter)
// against the page view's own Enter for the same choice. Both alternate
// between two stocks, so each pick opens the page again.

#include <benchmark/benchmark.h>

#include "bench/views/PageProgram.h"
#include "formula/DragDataRecord.h"
#include "frame/CKxChildFrame.h"
#include "frame/FrameServices.h"
#include "frame/KeyboardSpiritText.h"
#include "messages/RegisteredMessages.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxDoc.h"
#include "shell/PageTypeApi.h"
#include "tests/support/AlternatingRatio.h"
#include "views/CViewCutPage.h"

namespace spiritpickbench {

// The page that shows a picked stock is the page it was picked on.
PageFrame* g_pickPage = nullptr;
PageFrame* PickPage(CStockInfo*) { return g_pickPage; }

StockCode Code(const char* text) {
    StockCode code;
    code.marketType = 0x1201;
    code.SetCode(text);
    return code;
}

void BM_SpiritPickThroughTheFrame(benchmark::State& state) {
    benchviews::PageProgram program;
    CKxDoc* document = program.Open("CViewQuote", kPageTypeQuote);
    auto* view = ViewOfPage(PageOfWindow(benchviews::PageProgram::FirstView(*document)));
    auto* frame = view != nullptr ? dynamic_cast<CKxChildFrame*>(view->GetParentFrame()) : nullptr;
    if (frame == nullptr) {
        state.SkipWithError("the K-line page did not open");
        return;
    }
    PageInfo record;
    record.pageWord = 105;
    record.secondWord = 6;
    record.stockCode = Code("000001");
    view->ShowRecord(record, TRUE);
    g_pickPage = frame;
    GetFrameServices().openStockInPage = &PickPage;
    const StockCode codes[] = {Code("000001"), Code("000002")};
    int pick = 0;
    DragDataRecord picked;
    auto throughFrame = [&] {
        picked.SetStockCode(&codes[++pick % 2]);
        frame->SendMessage(g_msgCompileDragData, 0x1000, reinterpret_cast<LPARAM>(&picked));
    };
    auto ownEnter = [&] {
        picked.SetStockCode(&codes[++pick % 2]);
        RememberDragRecord(picked);
        view->SendMessage(WM_KEYDOWN, VK_RETURN, MAKELPARAM(kSpiritKeyRepeat, 0));
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(throughFrame, ownEnter);
    state.counters["frame_over_view"] = ratio.Median();
    GetFrameServices() = FrameServices();
    benchviews::PageProgram::Close(document);
}
BENCHMARK(BM_SpiritPickThroughTheFrame)->Unit(benchmark::kMicrosecond);

}  // namespace spiritpickbench
