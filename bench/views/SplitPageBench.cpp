// Split analysis pages: switching the shown tab of a unit of twenty tabs,
// and a page of eight units of four tabs each written and read again,
// per stored byte, against the same units showing one view each.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/views/PageProgram.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/core/CArchive.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/sys/CMemFile.h"
#include "shell/CKxDoc.h"
#include "shell/PageTypeApi.h"
#include "tests/support/AlternatingRatio.h"
#include "views/CKxSplitViewBase.h"

namespace splitpagebench {

using benchviews::PageProgram;

// Gives null for a null document, a page without a view and a first view of another class alike,
// so callers need a single test.
CKxSplitViewBase* TopUnit(CKxDoc* document) {
    return document ? dynamic_cast<CKxSplitViewBase*>(PageProgram::FirstView(*document)) : nullptr;
}

// Tabs of intraday charts of the market's first stock.
void AddChartTabs(CKxSplitViewBase& unit, int count) {
    PageInfo record;
    record.pageWord = 96;
    record.secondWord = 48;
    record.stockCode.marketType = 0x1201;
    record.stockCode.SetCode("000001");
    // The class is looked up once for all tabs. The record names a stock of the market that
    // PageProgram sets up by default.
    CRuntimeClass* quote = CRuntimeClass::FromName("CViewQuote");
    for (int tab = 0; tab < count; ++tab) {
        CViewCutPage* view = unit.AddTab(quote, "走势图", TRUE, -1);
        // A tab that could not be added is skipped, which leaves the unit with fewer tabs than
        // asked for.
        if (view) view->ShowRecord(record, TRUE);
    }
}

// Eight leaf units, each with the tabs.
CKxDoc* EightUnitPage(PageProgram& program, int tabsPerUnit) {
    CKxDoc* document = program.Open("CKxSplitViewBase", kPageTypeSplit);
    CKxSplitViewBase* top = TopUnit(document);
    if (top == nullptr) return nullptr;
    top->GetParentFrame()->MoveWindow(0, 0, 1200, 800);
    // Each round splits every current leaf and goes on with the two panes it got, so three rounds
    // lead from 1 to 2, 4 and 8 leaves. A unit that has been split is no longer a leaf and drops
    // out of the list.
    std::vector<CViewCutPage*> leaves{top};
    for (const int kind : {CViewCutPage::kSplitColumns, CViewCutPage::kSplitRows, CViewCutPage::kSplitColumns}) {
        std::vector<CViewCutPage*> next;
        for (CViewCutPage* leaf : leaves) {
            leaf->SplitView(kind);
            next.push_back(leaf->GetPane1());
            next.push_back(leaf->GetPane2());
        }
        leaves = next;
    }
    for (CViewCutPage* leaf : leaves) {
        if (auto* unit = dynamic_cast<CKxSplitViewBase*>(leaf)) AddChartTabs(*unit, tabsPerUnit);
    }
    return document;
}

std::string Written(CKxDoc& document) {
    CMemFile file;
    {
        // The archive has to be gone before the length is taken, because its last buffered bytes
        // only reach the file when it closes.
        CArchive ar(&file, CArchive::store);
        document.Serialize(ar);
    }
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void Read(CKxDoc& document, const std::string& bytes) {
    CMemFile file(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    document.Serialize(ar);
}

void BM_TabSwitchInTwentyTabUnit(benchmark::State& state) {
    PageProgram program;
    CKxDoc* document = program.Open("CKxSplitViewBase", kPageTypeSplit);
    CKxSplitViewBase* unit = TopUnit(document);
    if (unit == nullptr) {
        state.SkipWithError("no split page");
        return;
    }
    unit->GetParentFrame()->MoveWindow(0, 0, 1200, 800);
    AddChartTabs(*unit, 20);
    int tab = 0;
    for (auto _ : state) {
        // 7 and 20 share no divisor, so the steps 7, 14, 1, 8 and so on reach all twenty indexes
        // before one repeats, and each iteration switches to a different tab.
        tab = (tab + 7) % 20;
        unit->ActivateTab(tab);
        // Painting is forced to happen here, children included. A plain invalidation would leave
        // it to a later message, outside the measured work.
        unit->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    PageProgram::Close(document);
}
BENCHMARK(BM_TabSwitchInTwentyTabUnit)->Unit(benchmark::kMillisecond);

// The time per stored byte of the tabbed page over that of the page whose
// units show one view each (goal: at most 1.3).
void BM_TabbedPageSavedAndReopened(benchmark::State& state) {
    PageProgram program;
    CKxDoc* tabbed = EightUnitPage(program, 4);
    CKxDoc* single = EightUnitPage(program, 1);
    // A third page takes all the loads, so the two sources keep their layout and their byte
    // counts. It is filled in turn from either source, replacing what the last load left.
    CKxDoc* reader = program.Open("CKxSplitViewBase", kPageTypeSplit);
    if (tabbed == nullptr || single == nullptr || reader == nullptr) {
        state.SkipWithError("no split page");
        return;
    }
    const double tabbedBytes = static_cast<double>(Written(*tabbed).size());
    const double singleBytes = static_cast<double>(Written(*single).size());
    testsupport::AlternatingRatio ratio;
    auto tabs = [&] { Read(*reader, Written(*tabbed)); };
    auto views = [&] { Read(*reader, Written(*single)); };
    for (auto _ : state) ratio.Run(tabs, views);
    // The median compares whole runs, tabbed over single. Multiplying by single bytes over tabbed
    // bytes turns it into time per byte: a run 3 times as long for 4 times the bytes gives 3 * 1 /
    // 4 = 0.75.
    state.counters["per_byte_ratio"] = ratio.Median() * singleBytes / tabbedBytes;
    state.counters["tabbed_bytes"] = tabbedBytes;
    state.counters["single_bytes"] = singleBytes;
    for (CKxDoc* document : {reader, single, tabbed}) PageProgram::Close(document);
}
BENCHMARK(BM_TabbedPageSavedAndReopened)->Unit(benchmark::kMillisecond);

}  // namespace splitpagebench
