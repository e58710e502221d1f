#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "chart/core/IndicatorGroupEntry.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/ExRightsData.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/RequestIndexApi.h"
#include "disk/files/KLineRecord.h"
#include "chart/core/CKxView.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/CZelMainLink.h"
#include "formula/FormulaDataContext.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaValue.h"
#include "formula/FormulaSystemFormulas.h"
#include "formula/PublicFormulaObjects.h"
#include "chart/figure/CCutPageBox.h"
#include "foundation/CPublicData.h"
#include "foundation/ViewFlagBits.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/controls/DialogConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ModalHook.h"
#include "platform/win/Backend.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/WinStyles.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/CompleteAnswer.h"
#include "tests/support/OneShareMarket.h"
#include "tests/support/MemorySurface.h"
#include "tests/support/QuotePushPacket.h"
#include "tests/support/PacketHeaders.h"

namespace klinebench {

// Ten years of day bars.
constexpr int kDayBars = 2500;
constexpr int kPushes = 1000;
constexpr int kLiveBars = 5;
constexpr WORD kShares = 0x1101;

// A deterministic random walk of weekday bars from 2015 on, in thousandths.
KLineArray MakeDays(int count) {
    KLineArray bars;
    std::int32_t close = 10000;
    unsigned seed = 7;
    std::int32_t date = 20150105;
    int weekday = 0;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        KLineRecord bar{};
        bar.time = date;
        bar.open = close;
        close = std::max<std::int32_t>(1000, close + static_cast<std::int32_t>((seed >> 16) % 401) - 200);
        bar.close = close;
        bar.high = std::max(bar.open, close) + static_cast<std::int32_t>((seed >> 8) % 150);
        bar.low = std::min(bar.open, close) - static_cast<std::int32_t>((seed >> 4) % 150);
        bar.volume = 100000 + seed % 50000;
        bar.amount = static_cast<std::int32_t>(bar.volume / 10);
        bars.push_back(bar);
        // Weekdays of a calendar of 28-day months: enough for dates.
        weekday = (weekday + 1) % 5;
        date += weekday == 0 ? 3 : 1;
        if (date % 100 > 28) date = date - date % 100 + 101;
        if (date / 100 % 100 > 12) date = (date / 10000 + 1) * 10000 + 101;
    }
    return bars;
}

// The bars as a server's 0x0402 answer keyed to the region.
PacketWriter BarAnswer(const CCutTechAnalysis& region, const StockCode& code, const KLineArray& bars) {
    PacketWriter out(testsupport::AnswerHeaderOf(kPacketBars, region.GetRequestKey(), code));
    out.Put(historylayout::kBarCountAt, static_cast<std::int32_t>(bars.size()));
    for (const KLineRecord& bar : bars) out.Put(HistoryBarOf(bar));
    return out;
}

void Deliver(CCutTechAnalysis& region, CKxView& view, const std::string& packet) {
    const CommEvent event = testsupport::CompleteAnswerEvent(packet);
    region.ReceiveAnswer(&event, &view);
}

// The answer to the request just sent: a switch asks anew, and an answer
// to an older request is dropped.
void Answer(CCutTechAnalysis& region, CKxView& view, PacketWriter& packet) {
    packet.Put(offsetof(RequestHeader, requestIndex), static_cast<BYTE>(GetCurrentRequestIndex()));
    Deliver(region, view, packet.Data());
}

// The answers come from the local provider, as on the sample market: a
// server's bars would also be written to the bar files, disk work none of
// the goals counts.
class LocalMainData : public CZelMainLink {
public:
    BOOL IsOfflineAnswer(const CommEvent*) override { return TRUE; }
};

// A day page of a share with MA, VOL and MACD, the system formulas in the
// settings' table, an ex-rights record in the middle of the bars.
class Page {
public:
    Page() : bars_(MakeDays(kDayBars)) {
        static const int items = GetPublicData()->InitDefaultItems();
        (void)items;
        FillSettingsFormulaTable();
        stock_.code.marketType = kShares;
        stock_.code.SetCode("600000");
        other_.code.marketType = kShares;
        other_.code.SetCode("600001");
        third_.code.marketType = kShares;
        third_.code.SetCode("600002");
        testsupport::RegisterShareMarket({stock_.code, other_.code, third_.code}, bars_.back().time);
        EmptyExRightsData();
        GetOrCreateExRights(&stock_.code)
            ->push_back(std::make_unique<ExRightsRecord>(
                MakeExRightsRecord(bars_[kDayBars / 2].time, 0.5f, 0, 0, 0.2f)));
        GetPublicData()->ChartFlags()[0] |= chartflag::kExRightsOn;
        view_.SetMainData(&main_);
        region_ = std::make_unique<CCutTechAnalysis>(CRect(0, 0, 800, 600), &view_, &stock_, 3, 6, 0, 0, nullptr);
        answer_ = BarAnswer(*region_, stock_.code, bars_);
        otherAnswer_ = BarAnswer(*region_, other_.code, bars_);
    }

    // The page switched to the second stock, or back, with its bars; false
    // when the region did not take them.
    bool SwitchStock(bool second) {
        const CStockInfo& stock = second ? other_ : stock_;
        region_->SetStock(&stock);
        Answer(*region_, view_, second ? otherAnswer_ : answer_);
        const KLineDataBlock* main = region_->GetMainBlock();
        return main->stock == stock.code && main->GetBarCount() >= kDayBars - 1;
    }

    // The answer merged into an empty page, adjusted, fed and calculated.
    void TakeAnswer() {
        CCutTechAnalysis::FreeBars(*region_->GetMainBlock());
        Answer(*region_, view_, answer_);
    }
    void Paint() {
        for (CKxBase* child : region_->m_arrChildren) {
            auto* figure = dynamic_cast<CDrawTechKLine*>(child);
            if (figure != nullptr && figure->IsVisible()) figure->Draw(surface_.Dc(), figure->GetRect());
        }
    }
    // The second and third shares overlaid with the page's bars.
    void OverlayTwoStocks() {
        plat::ModalHook::Scope noPercentScale([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDNO; });
        for (const CStockInfo* stock : {&other_, &third_}) {
            region_->AddOverlayStock(stock, CCutTechAnalysis::kMainFigureId, "KLINE", FALSE, nullptr);
        }
        for (std::size_t i = 1; i < region_->GetBlocks().size(); ++i) {
            region_->GetBlocks()[i]->working = region_->GetMainBlock()->working;
        }
    }
    const CStockInfo& Stock() const { return stock_; }
    ~Page() { DestroyAllMarketTables(); }

    CCutTechAnalysis& Region() { return *region_; }
    CKxView& View() { return view_; }
    const KLineArray& Bars() const { return bars_; }

private:
    KLineArray bars_;
    // The shares 600000 and 600001 of a market trading on the day of the
    // last bar.
    CStockInfo stock_;
    CStockInfo other_;
    CStockInfo third_;
    LocalMainData main_;
    CKxView view_;
    std::unique_ptr<CCutTechAnalysis> region_;
    PacketWriter answer_;
    PacketWriter otherAnswer_;
    testsupport::MemorySurface surface_{800, 600};
};

// The lines of the formulas (MA, VOL and MACD unless named) over the
// region's data source: from the given bar to the last.
class Formulas {
public:
    explicit Formulas(CCutTechAnalysis& region, std::initializer_list<const char*> names = {"MA", "VOL", "MACD"})
        : source_(region.GetDataSource()) {
        for (const char* name : names) {
            CExpression* formula = GetPublicFormulaObjects().FindFormula(name, CExpression::kTechnical);
            for (CObject* symbol : formula->Variables()->Order()) {
                symbols_.push_back(static_cast<CValue*>(symbol));
                lines_.push_back(std::make_unique<FormulaLineResult>());
                lines_.back()->Resize(source_.Count(), 0);
            }
        }
    }
    void Calculate(int from) {
        SetFormulaDataSource(&source_);
        for (std::size_t i = 0; i < symbols_.size(); ++i) {
            symbols_[i]->CalculateLine(lines_[i].get(), from, source_.Count(), nullptr);
        }
        benchmark::DoNotOptimize(lines_.back()->values[source_.Count() - 1]);
    }

private:
    CKxDataSource& source_;
    std::vector<CValue*> symbols_;
    std::vector<std::unique_ptr<FormulaLineResult>> lines_;
};

// Pushed quote records of the share's last bar, each with a new price.
std::vector<std::string> MakePushes(const StockCode& code, std::int32_t close) {
    std::vector<std::string> pushes;
    for (int i = 0; i < kPushes; ++i) {
        const std::int32_t last = close + (i % 2 == 0 ? i : -i) % 500;
        pushes.push_back(testsupport::QuotePushPacket(code, i % 240, close, close + 600, close - 600, last,
                                                      1000000 + 100 * static_cast<std::uint32_t>(i),
                                                      1.0e7f + static_cast<float>(i)));
    }
    return pushes;
}

// "ratio": the page (answer merged, adjusted, fed, three series
// calculated and painted on 800 x 600) over the three formulas alone over
// the same bars and the same painting of the page.
void BM_DayPageOverItsFormulas(benchmark::State& state) {
    Page page;
    page.TakeAnswer();
    Formulas formulas(page.Region());
    auto whole = [&page] {
        page.TakeAnswer();
        page.Paint();
    };
    auto alone = [&formulas, &page] {
        formulas.Calculate(0);
        page.Paint();
    };
    whole();
    alone();
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(whole, alone);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
}

// "ratio": 1000 pushed quotes on the last bar over 1000 evaluations of the
// three formulas' last 5 bars.
void BM_PushesOverLastBars(benchmark::State& state) {
    Page page;
    page.TakeAnswer();
    Formulas formulas(page.Region());
    const std::vector<std::string> pushes = MakePushes(page.Region().GetMainBlock()->stock, page.Bars().back().close);
    auto pushed = [&page, &pushes] {
        for (const std::string& push : pushes) Deliver(page.Region(), page.View(), push);
    };
    const int from = page.Region().GetDataSource().Count() - kLiveBars;
    auto evaluated = [&formulas, from] {
        for (int i = 0; i < kPushes; ++i) formulas.Calculate(from);
    };
    pushed();
    evaluated();
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(pushed, evaluated);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
}

// The parts of the page alone: the answer taken into the figures, the
// painting, and the three formulas.
void BM_DayPageAnswer(benchmark::State& state) {
    Page page;
    for (auto _ : state) page.TakeAnswer();
}

void BM_DayPagePainting(benchmark::State& state) {
    Page page;
    page.TakeAnswer();
    for (auto _ : state) page.Paint();
}

void BM_ThreeFormulas(benchmark::State& state) {
    Page page;
    page.TakeAnswer();
    Formulas formulas(page.Region());
    for (auto _ : state) formulas.Calculate(0);
}

// "ratio": a set of four panes and six formulas (KLINE among them)
// applied to the page's bars (figures made, bound and calculated) over
// binding and calculating the same six formulas alone.
void BM_IndicatorSetOverItsFormulas(benchmark::State& state) {
    Page page;
    page.TakeAnswer();
    const std::vector<IndicatorGroupEntry> set = ParseIndicatorSet("KLINE,MA;VOL;MACD;KDJ,RSI");
    auto applied = [&page, &set] { page.Region().GetIndicatorPanes().ApplyIndicatorSet(0, &set); };
    auto alone = [&page] {
        Formulas formulas(page.Region(), {"KLINE", "MA", "VOL", "MACD", "KDJ", "RSI"});
        formulas.Calculate(0);
    };
    applied();
    alone();
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(applied, alone);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
}

// "ratio": the page switched between two stocks of 2500 bars (the switch,
// the answer, the recalculation and the paint) over feeding the same bars
// to the data source, evaluating the page's formulas and the same paint.
void BM_StockSwitchOverFeeding(benchmark::State& state) {
    Page page;
    page.TakeAnswer();
    Formulas formulas(page.Region());
    bool second = false;
    bool taken = true;
    auto switched = [&page, &second, &taken] {
        second = !second;
        taken = page.SwitchStock(second) && taken;
        page.Paint();
    };
    const KLineArray bars = page.Region().GetMainBlock()->working;
    auto fed = [&page, &formulas, &bars] {
        page.Region().GetDataSource().SetKLineData(bars.data(), static_cast<int>(bars.size()), 1, 0, 1000, 2, false);
        formulas.Calculate(0);
        page.Paint();
    };
    switched();
    fed();
    if (!taken) {
        state.SkipWithError("the region did not take the second stock's bars");
        return;
    }
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(switched, fed);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
}

// Shows at least the count of bars: the zoom steps down from the first
// zoom level until the main figure shows them.
void ShowBars(Page& page, int count) {
    CCutTechAnalysis& region = page.Region();
    region.ApplyZoomLevel(0, &page.View(), TRUE);
    // Level 0 is the last: stepping below it lands on it again.
    while (region.GetZoomLevel() > 0 && region.GetMainFigure()->GetShownCount() < count) {
        region.ApplyZoomLevel(-1, &page.View(), FALSE);
    }
}

// The data box's texts of the bar, as the cursor shows them.
std::vector<CString> BarTexts(const KLineArray& bars, int bar) {
    static const CCutTechAnalysis::CursorTextMarket market{kShares, 1000, 2, 0.0};
    CCutTechAnalysis::CursorValueRecord record;
    const KLineRecord& at = bars[static_cast<std::size_t>(bar)];
    record.time = at.time, record.open = at.open, record.high = at.high, record.low = at.low;
    record.close = at.close, record.amount = at.amount, record.volume = at.volume;
    record.previousClose = bars[static_cast<std::size_t>(bar) - 1].close;
    return CCutTechAnalysis::CursorValueTexts(record, market, CString(), nullptr);
}

// "ratio": the cross cursor walked over 500 shown bars (every figure's
// cursor, the data box's texts, the XOR draws) over the same XOR draws and
// data-box texts alone.
void BM_CrossCursorWalkOverItsParts(benchmark::State& state) {
    constexpr int kWalkedBars = 500;
    Page page;
    page.TakeAnswer();
    ShowBars(page, kWalkedBars);
    CCutTechAnalysis& region = page.Region();
    CDrawTechKLine* main = region.GetMainFigure();
    const int first = main->GetFirstBar();
    const int y = main->GetRect().CenterPoint().y;
    region.SetCrossState(1);
    testsupport::MemorySurface surface(800, 600);
    const KLineArray& bars = region.GetMainBlock()->working;
    auto walked = [&] {
        for (int bar = first; bar < first + kWalkedBars; ++bar) {
            region.DrawCrossCursor(surface.Dc());
            region.MoveCursor(bar, y, &page.View());
            region.DrawCrossCursor(surface.Dc());
        }
    };
    auto parts = [&] {
        for (int bar = first; bar < first + kWalkedBars; ++bar) {
            region.DrawCrossCursor(surface.Dc());
            benchmark::DoNotOptimize(BarTexts(bars, bar));
            region.DrawCrossCursor(surface.Dc());
        }
    };
    walked();
    parts();
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(walked, parts);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
}

// "ratio": the cross cursor walked over 500 shown bars with the floating
// data box over the main window taking each bar's texts and repainting,
// over the walk without the box; "ms_per_move" with the box.
void BM_CursorMovesWithTheDataBox(benchmark::State& state) {
    constexpr int kWalkedBars = 500;
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
    {
        CWinApp app;
        // The frame deletes itself when its window goes.
        auto* main = new CFrameWnd;
        if (!main->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700))) {
            state.SkipWithError("no main window");
            return;
        }
        app.m_pMainWnd = main;
        std::unique_ptr<CWnd> box(CCutPageBox::MakeFrameBox(main));
        auto* pageBox = dynamic_cast<CCutPageBox*>(box.get());
        if (pageBox == nullptr) {
            state.SkipWithError("no data box");
            return;
        }
        Page page;
        page.TakeAnswer();
        ShowBars(page, kWalkedBars);
        CCutTechAnalysis& region = page.Region();
        CDrawTechKLine* figure = region.GetMainFigure();
        const int first = figure->GetFirstBar();
        const int y = figure->GetRect().CenterPoint().y;
        region.SetCrossState(1);
        testsupport::MemorySurface surface(800, 600);
        const KLineArray& bars = region.GetMainBlock()->working;
        CStockInfo stock;
        auto move = [&](int bar) {
            region.DrawCrossCursor(surface.Dc());
            region.MoveCursor(bar, y, &page.View());
            region.DrawCrossCursor(surface.Dc());
        };
        auto withBox = [&] {
            for (int bar = first; bar < first + kWalkedBars; ++bar) {
                move(bar);
                const std::vector<CString> texts = BarTexts(bars, bar);
                pageBox->SetRows(&texts, &stock, CCutPageBox::kBarKind, main);
                pageBox->UpdateWindow();
            }
        };
        auto alone = [&] {
            for (int bar = first; bar < first + kWalkedBars; ++bar) move(bar);
        };
        withBox();
        alone();
        testsupport::AlternatingRatio ratio;
        timespec start{};
        timespec end{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        for (auto _ : state) ratio.Run(withBox, alone);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9;
        const double ratioMedian = ratio.Median();
        // Each iteration walks both ways: the box's share of the time.
        const double moves = static_cast<double>(state.iterations()) * kWalkedBars;
        state.counters["ratio"] = ratioMedian;
        state.counters["ms_per_move"] = seconds * 1000.0 / moves * ratioMedian / (1.0 + ratioMedian);
        box.reset();
        main->DestroyWindow();
        app.m_pMainWnd = nullptr;
    }
    plat::Backend::Install(nullptr);
}

// "ratio": the panes and the time axis of 2500 shown bars over the panes
// alone.
void BM_TimeAxisOverPanes(benchmark::State& state) {
    Page page;
    page.TakeAnswer();
    ShowBars(page, kDayBars);
    testsupport::MemorySurface surface(800, 600);
    auto withAxis = [&] {
        page.Paint();
        page.Region().DrawTimeAxis(surface.Dc());
    };
    auto panes = [&page] { page.Paint(); };
    withAxis();
    panes();
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(withAxis, panes);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
}

// The K-line figures of the page's region.
std::vector<CDrawTechKLine*> Figures(Page& page) {
    std::vector<CDrawTechKLine*> figures;
    for (CKxBase* child : page.Region().m_arrChildren) {
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(child)) figures.push_back(figure);
    }
    return figures;
}

// "ratio": a replay of the 2500 bars step by step, each step drawing the
// window through DrawReplay, over painting the same windows from plain
// bars (the figures scrolled where the replay scrolls).
void BM_ReplayOverPlainWindows(benchmark::State& state) {
    Page page;
    page.TakeAnswer();
    const std::vector<CDrawTechKLine*> figures = Figures(page);
    testsupport::MemorySurface surface(800, 600);
    auto replay = [&] {
        for (CDrawTechKLine* figure : figures) figure->BeginReplay();
        for (int step = 0; step < kDayBars; ++step) {
            for (CDrawTechKLine* figure : figures) {
                figure->ReplayStep(1);
                figure->DrawReplay(surface.Dc(), figure->GetRect());
            }
        }
        for (CDrawTechKLine* figure : figures) figure->EndReplay();
    };
    // The windows the replay shows: its first bar at each step.
    std::vector<int> windows;
    CDrawTechKLine* main = figures.front();
    main->BeginReplay();
    for (int step = 0; step < kDayBars; ++step) {
        main->ReplayStep(1);
        windows.push_back(main->GetReplayFirst());
    }
    main->EndReplay();
    auto plain = [&] {
        // The replay's pitch, stepped to its end: a plain paint then draws
        // every bar of the window (at position 0 it would draw none).
        for (CDrawTechKLine* figure : figures) {
            figure->BeginReplay();
            figure->ReplayStep(kDayBars);
        }
        int shown = -1;
        for (const int first : windows) {
            for (CDrawTechKLine* figure : figures) {
                if (first != shown) figure->ScrollTo(&page.View(), first);
                figure->Draw(surface.Dc(), figure->GetRect());
            }
            shown = first;
        }
        for (CDrawTechKLine* figure : figures) figure->EndReplay();
    };
    replay();
    plain();
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(replay, plain);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
}

// "ratio": a pan drag of 100 one-bar steps over the three panes, each
// repainting them, over 100 plain repaints of the panes.
void BM_PanDragOverRepaints(benchmark::State& state) {
    constexpr int kSteps = 100;
    Page page;
    page.TakeAnswer();
    page.View().SetViewFlags(viewflag::kPanMode, FALSE);
    CDrawTechKLine* main = page.Region().GetMainFigure();
    const BYTE start = CDrawTechKLine::kActionPanStart;
    main->PanBy(2, 0, 0, 0, 0, &start);
    const int y = main->GetRect().CenterPoint().y;
    int direction = -1;
    auto drag = [&] {
        direction = -direction;
        for (int step = 0; step < kSteps; ++step) {
            const int x = static_cast<int>(main->GetBarX(main->GetFirstBar() + main->GetShownCount() / 2));
            main->PanBy(1, x, y, x + direction * static_cast<int>(main->GetBarPitch()), y + direction, nullptr);
            page.Paint();
        }
    };
    auto repaints = [&] {
        for (int step = 0; step < kSteps; ++step) page.Paint();
    };
    drag();
    repaints();
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(drag, repaints);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
}

// The export's lines formatted the plain way: the seven bar cells, the
// series' values and the overlays' bars of the shown range.
std::string PlainExportLines(const CCutTechAnalysis& region, int unit) {
    std::string text;
    char cell[64];
    const auto append = [&text, &cell](int length) { text.append(cell, static_cast<std::size_t>(length)); };
    const auto bar = [&](const KLineRecord& at) {
        append(std::snprintf(cell, sizeof cell, "%u\t", static_cast<unsigned>(at.time)));
        for (const std::int32_t price : {at.open, at.high, at.low, at.close}) {
            append(std::snprintf(cell, sizeof cell, "%-.3f\t", static_cast<double>(price) / unit));
        }
        append(std::snprintf(cell, sizeof cell, "%u\t", at.volume));
        append(std::snprintf(cell, sizeof cell, "%-.3f\t", at.amount * 0.0001));
    };
    const CDrawTechKLine* main = region.GetMainFigure();
    const int first = main->GetFirstBar();
    const int end = first + main->GetShownCount();
    std::vector<const FormulaLineResult*> lines;
    for (CKxBase* child : region.m_arrChildren) {
        const auto* figure = dynamic_cast<CDrawTechKLine*>(child);
        const CTechAnalysisObj* series = figure != nullptr ? figure->GetSeries() : nullptr;
        if (series == nullptr) continue;
        for (int i = 0; i < series->GetLineCount(); ++i) lines.push_back(series->GetLine(i));
    }
    for (int i = first; i < end; ++i) {
        bar(region.GetMainBlock()->working[static_cast<std::size_t>(i)]);
        for (const FormulaLineResult* line : lines) {
            if (IsFormulaValid(line->values[i])) append(std::snprintf(cell, sizeof cell, "%-.3f", line->values[i]));
            text += '\t';
        }
        text += "\r\n";
    }
    for (std::size_t block = 1; block < region.GetBlocks().size(); ++block) {
        for (int i = first; i < end; ++i) {
            bar(region.GetBlocks()[block]->working[static_cast<std::size_t>(i)]);
            text += "\r\n";
        }
    }
    return text;
}

// "ratio": ten years of day bars with MA, VOL and MACD and two overlaid
// stocks exported to a text file, over formatting the same lines in a
// plain loop.
void BM_ExportOverPlainFormatting(benchmark::State& state) {
    Page page;
    page.TakeAnswer();
    page.OverlayTwoStocks();
    CCutTechAnalysis& region = page.Region();
    // Wide enough for every bar at the smallest zoom.
    region.SetRect(CRect(0, 0, 6000, 600), &page.View());
    ShowBars(page, kDayBars);
    if (region.GetMainFigure()->GetShownCount() < kDayBars - 1) {
        state.SkipWithError("the page does not show the ten years");
        return;
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kline-export-bench.txt";
    const std::string path = plat::ProgramPathOfHost(file);
    auto exported = [&] { benchmark::DoNotOptimize(region.ExportText(path.c_str(), 1, &page.View())); };
    auto plain = [&] { benchmark::DoNotOptimize(PlainExportLines(region, 1000)); };
    exported();
    plain();
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(exported, plain);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
    std::filesystem::remove(file);
}

// The lines of a series copied the plain way: the titles, then for every
// bar its date and each line's value or an empty cell.
std::string PlainCopiedLines(const CTechAnalysisObj& series, const KLineArray& bars) {
    std::string text = " 时  间  \t";
    for (int i = 0; i < series.GetLineCount(); ++i) {
        text += series.GetLine(i)->name.GetString();
        text += '\t';
    }
    text += "\r\n";
    char cell[64];
    for (std::size_t b = 0; b < bars.size(); ++b) {
        text.append(cell, static_cast<std::size_t>(std::snprintf(cell, sizeof cell, "%d\t", bars[b].time)));
        for (int i = 0; i < series.GetLineCount(); ++i) {
            const auto value = series.GetLine(i)->values[b];
            if (IsFormulaValid(value)) {
                text.append(cell, static_cast<std::size_t>(std::snprintf(cell, sizeof cell, "%f", value)));
            }
            text += '\t';
        }
        text += "\r\n";
    }
    return text;
}

// "ratio": ten years of day bars with MACD (three lines) copied to the
// clipboard ("复制数据"), over formatting the same text in a plain loop.
void BM_CopyAllOverPlainFormatting(benchmark::State& state) {
    plat::Backend::Install(std::make_shared<plat::HeadlessBackend>(SIZE{1024, 768}));
    {
        plat::ModalHook::Scope told([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return IDOK; });
        Page page;
        page.TakeAnswer();
        CTechAnalysisObj* macd = nullptr;
        for (CKxBase* child : page.Region().m_arrChildren) {
            auto* figure = dynamic_cast<CDrawTechKLine*>(child);
            CTechAnalysisObj* series = figure != nullptr ? figure->GetSeries() : nullptr;
            if (series != nullptr && series->m_ref.formulaName == "MACD") macd = series;
        }
        if (macd == nullptr || macd->GetLineCount() != 3) {
            state.SkipWithError("no MACD of three lines");
            return;
        }
        const KLineArray& bars = page.Region().GetMainBlock()->working;
        auto copied = [&] { benchmark::DoNotOptimize(macd->CopyAllToClipboard(CTechAnalysisObj::kCopyAllCommand, 0)); };
        auto plain = [&] { benchmark::DoNotOptimize(PlainCopiedLines(*macd, bars)); };
        copied();
        plain();
        testsupport::AlternatingRatio ratio;
        for (auto _ : state) ratio.Run(copied, plain);
        state.counters["ratio"] = ratio.Median();
        state.counters["ratio_min"] = ratio.Min();
    }
    plat::Backend::Install(nullptr);
}

BENCHMARK(BM_DayPageAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DayPagePainting)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeFormulas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DayPageOverItsFormulas)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PushesOverLastBars)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CrossCursorWalkOverItsParts)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CursorMovesWithTheDataBox)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_TimeAxisOverPanes)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ReplayOverPlainWindows)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_IndicatorSetOverItsFormulas)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StockSwitchOverFeeding)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ExportOverPlainFormatting)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PanDragOverRepaints)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CopyAllOverPlainFormatting)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace klinebench
