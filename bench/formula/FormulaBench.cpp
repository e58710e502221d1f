#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CKxDataSource.h"
#include "formula/FormulaDataContext.h"
#include "formula/FormulaLibrary.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaLines.h"
#include "formula/FormulaMarkers.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/MachineLoad.h"

namespace formulabench {

constexpr int kLongSeries = 1000000;
constexpr int kStocks = 5000;
constexpr int kStockBars = 500;

// A deterministic random walk of day bars, prices in hundredths.
std::vector<KLineRecord> MakeBars(int count, unsigned seed) {
    std::vector<KLineRecord> bars(static_cast<std::size_t>(count));
    std::int32_t close = 1000 + static_cast<std::int32_t>(seed % 500);
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const std::int32_t open = close;
        close = std::max<std::int32_t>(100, close + static_cast<std::int32_t>((seed >> 16) % 41) - 20);
        KLineRecord& bar = bars[i];
        bar.time = 20000101 + i;
        bar.open = open;
        bar.close = close;
        bar.high = std::max(open, close) + static_cast<std::int32_t>((seed >> 8) % 15);
        bar.low = std::min(open, close) - static_cast<std::int32_t>((seed >> 4) % 15);
        bar.volume = 100000 + seed % 50000;
        bar.amount = static_cast<std::int32_t>(bar.volume / 100) * close;
    }
    return bars;
}

// The bars of every stock of the screening, made once.
const std::vector<std::vector<KLineRecord>>& ScreenedStocks() {
    static const auto* stocks = [] {
        auto* made = new std::vector<std::vector<KLineRecord>>;
        for (int s = 0; s < kStocks; ++s) made->push_back(MakeBars(kStockBars, s + 1));
        return made;
    }();
    return *stocks;
}

// The library installed and one long series as the current data.
class Engine {
public:
    explicit Engine(int bars) : bars_(MakeBars(bars, 7)) {
        library_.Install();
        SetFormulaDataSource(&source_);
        Feed(bars_.data(), bars);
    }
    ~Engine() { SetFormulaDataSource(nullptr); }

    // As a screening shows each stock's bars.
    void Feed(const KLineRecord* bars, int count) { source_.LendKLineData(bars, count, 1, 1, 100, 2); }
    const double* Series(int id) { return source_.GetSeries(id)->Values(); }
    int Count() const { return source_.Count(); }
    CExpression* Formula(const char* name) {
        return dynamic_cast<CValue*>(library_.Formulas().LookupFormula(name, CExpression::kTechnical))
            ->GetCompiledExpression();
    }

private:
    FormulaLibrary library_;
    CKxDataSource source_;
    std::vector<KLineRecord> bars_;
};

// The lines of a formula sized once, as a chart keeps them, and computed
// over every bar in order.
class ChartLines {
public:
    ChartLines(CExpression& formula, int bars) : bars_(bars) {
        for (CObject* symbol : formula.Variables()->Order()) {
            symbols_.push_back(static_cast<CValue*>(symbol));
            lines_.push_back(std::make_unique<FormulaLineResult>());
            lines_.back()->Resize(bars, 0);
            targets_.push_back(lines_.back().get());
        }
    }
    void Calculate() { FormulaLines::Calculate(symbols_, targets_, 0, bars_); }
    double Last() const { return lines_.back()->values[bars_ - 1]; }

private:
    int bars_;
    std::vector<CValue*> symbols_;
    std::vector<std::unique_ptr<FormulaLineResult>> lines_;
    std::vector<FormulaLineResult*> targets_;
};

// One side of a comparison, set up once on an engine and run once a call.
using Job = std::function<void()>;
using JobMaker = Job (*)(Engine&);

// A formula's lines as a chart computes them; text is a formula's source
// or, with system, the name of a system formula.
Job FormulaJob(Engine& engine, const char* text, bool system = false) {
    auto holder = std::make_shared<std::unique_ptr<CExpression>>();
    if (!system) {
        *holder = std::make_unique<CExpression>();
        (*holder)->SetSource(text);
        (*holder)->CompileAndCount();
    }
    auto lines = std::make_shared<ChartLines>(system ? *engine.Formula(text) : **holder, engine.Count());
    return [holder, lines] {
        lines->Calculate();
        benchmark::DoNotOptimize(lines->Last());
    };
}

// A loop over n values into outputs arrays of n, the last one the result.
template <int Outputs, class Loop>
Job LoopJob(Engine& engine, Loop loop) {
    auto out = std::make_shared<std::vector<std::vector<double>>>(Outputs, std::vector<double>(engine.Count()));
    return [&engine, out, loop] {
        loop(engine, engine.Count(), out->data());
        benchmark::DoNotOptimize(out->back().back());
    };
}

const double* Close(Engine& engine) { return engine.Series(CKxDataSource::kClose); }

// Hand-written loops computing the same results into preallocated arrays.
void MovingAverage(const double* x, int n, int period, double* out) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += x[i];
        if (i >= period) sum -= x[i - period];
        out[i] = i + 1 >= period ? sum / period : kFormulaInvalid;
    }
}

// The same summing exactly, as a hand loop that keeps prices in whole
// ten-thousandths: positive decimals rounded to integers and summed as such.
std::int64_t Units(double x) { return static_cast<std::int64_t>(x * 10000 + 0.5); }

void ExactMovingAverage(const double* x, int n, int period, double* out) {
    std::int64_t sum = 0;
    const double divisor = 10000.0 * period;
    for (int i = 0; i < n; ++i) {
        sum += Units(x[i]);
        if (i >= period) sum -= Units(x[i - period]);
        out[i] = i + 1 >= period ? static_cast<double>(sum) / divisor : kFormulaInvalid;
    }
}

void Recursive(const double* x, int n, double weight, double* out) {
    double y = x[0];
    out[0] = y;
    for (int i = 1; i < n; ++i) out[i] = y = weight * x[i] + (1 - weight) * y;
}

// Plain C indicator loops as C indicator libraries write them: the window
// total kept with a trailing index, EMA seeded with the mean of the first
// period values and stepped as prev + k * (x - prev), MACD from those.
// They give their own values (other seeds); only the time is compared.
void ReferenceSma(const double* in, int n, int period, double* out) {
    double total = 0.0;
    int i = 0;
    for (; i < period - 1 && i < n; ++i) {
        total += in[i];
        out[i] = 0.0;
    }
    for (int trailing = 0; i < n; ++i, ++trailing) {
        total += in[i];
        const double value = total;
        total -= in[trailing];
        out[i] = value / period;
    }
}

void ReferenceEma(const double* in, int n, int period, double* out) {
    const double k = 2.0 / (period + 1);
    double previous = 0.0;
    int i = 0;
    for (; i < period && i < n; ++i) {
        previous += in[i];
        out[i] = 0.0;
    }
    previous /= period;
    if (period <= n) out[period - 1] = previous;
    for (; i < n; ++i) out[i] = previous = (in[i] - previous) * k + previous;
}

Job FormulaMa5(Engine& engine) { return FormulaJob(engine, "MA(C,5);"); }

Job HandMa5(Engine& engine) {
    return LoopJob<1>(engine, [](Engine& e, int n, std::vector<double>* out) {
        MovingAverage(Close(e), n, 5, out[0].data());
    });
}

Job HandExactMa5(Engine& engine) {
    return LoopJob<1>(engine, [](Engine& e, int n, std::vector<double>* out) {
        ExactMovingAverage(Close(e), n, 5, out[0].data());
    });
}

Job ReferenceMa5(Engine& engine) {
    return LoopJob<1>(engine, [](Engine& e, int n, std::vector<double>* out) {
        ReferenceSma(Close(e), n, 5, out[0].data());
    });
}

Job FormulaEma12(Engine& engine) { return FormulaJob(engine, "EMA(C,12);"); }

Job HandEma12(Engine& engine) {
    return LoopJob<1>(engine, [](Engine& e, int n, std::vector<double>* out) {
        Recursive(Close(e), n, 2.0 / 13, out[0].data());
    });
}

Job ReferenceEma12(Engine& engine) {
    return LoopJob<1>(engine, [](Engine& e, int n, std::vector<double>* out) {
        ReferenceEma(Close(e), n, 12, out[0].data());
    });
}

Job FormulaMacd(Engine& engine) { return FormulaJob(engine, "MACD", true); }

Job HandMacd(Engine& engine) {
    return LoopJob<5>(engine, [](Engine& e, int n, std::vector<double>* out) {
        double* fast = out[0].data();
        double* slow = out[1].data();
        double* dif = out[2].data();
        double* dea = out[3].data();
        double* macd = out[4].data();
        Recursive(Close(e), n, 2.0 / 13, fast);
        Recursive(Close(e), n, 2.0 / 27, slow);
        for (int i = 0; i < n; ++i) dif[i] = fast[i] - slow[i];
        Recursive(dif, n, 2.0 / 10, dea);
        for (int i = 0; i < n; ++i) macd[i] = (dif[i] - dea[i]) * 2;
    });
}

Job ReferenceMacd(Engine& engine) {
    return LoopJob<5>(engine, [](Engine& e, int n, std::vector<double>* out) {
        double* macd = out[2].data();
        double* signal = out[3].data();
        double* histogram = out[4].data();
        ReferenceEma(Close(e), n, 12, out[0].data());
        ReferenceEma(Close(e), n, 26, out[1].data());
        for (int i = 0; i < n; ++i) macd[i] = out[0][i] - out[1][i];
        ReferenceEma(macd, n, 9, signal);
        for (int i = 0; i < n; ++i) histogram[i] = macd[i] - signal[i];
    });
}

Job FormulaKdj(Engine& engine) { return FormulaJob(engine, "KDJ", true); }

// KDJ in one pass, the stricter of two hand loops (a loop per series
// took 1.24x this one): the window's extremes, RSV, K, D and J of a bar
// worked out together, only K, D and J stored.
Job HandKdj(Engine& engine) {
    return LoopJob<3>(engine, [](Engine& e, int n, std::vector<double>* out) {
        double* k = out[0].data();
        double* d = out[1].data();
        double* j = out[2].data();
        const double* high = e.Series(CKxDataSource::kHigh);
        const double* low = e.Series(CKxDataSource::kLow);
        const double* close = Close(e);
        constexpr int kPeriod = 9;
        double lastK = 0;
        double lastD = 0;
        for (int i = kPeriod - 1; i < n; ++i) {
            double top = high[i];
            double bottom = low[i];
            for (int w = i + 1 - kPeriod; w < i; ++w) {
                top = std::max(top, high[w]);
                bottom = std::min(bottom, low[w]);
            }
            const double rsv = (close[i] - bottom) / (top - bottom) * 100;
            lastK = i == kPeriod - 1 ? rsv : rsv / 3 + lastK * 2 / 3;
            lastD = i == kPeriod - 1 ? lastK : lastK / 3 + lastD * 2 / 3;
            k[i] = lastK;
            d[i] = lastD;
            j[i] = 3 * lastK - 2 * lastD;
        }
    });
}

// Screening: every stock's bars fed to the data source, then the line.
Job FormulaCrossScreen(Engine& engine) {
    const Job line = FormulaJob(engine, "CROSS(MA(C,5),MA(C,10));");
    return [&engine, line] {
        for (const auto& bars : ScreenedStocks()) {
            engine.Feed(bars.data(), kStockBars);
            line();
        }
    };
}

// The share of the screening that is the data source's conversion of the
// closes, the one series the formula reads.
Job FormulaScreenFeed(Engine& engine) {
    return [&engine] {
        for (const auto& bars : ScreenedStocks()) {
            engine.Feed(bars.data(), kStockBars);
            benchmark::DoNotOptimize(engine.Series(CKxDataSource::kClose)[0]);
        }
    };
}

Job HandCrossScreen(Engine&) {
    auto series = std::make_shared<std::vector<std::vector<double>>>(4, std::vector<double>(kStockBars));
    return [series] {
        double* close = (*series)[0].data();
        double* fast = (*series)[1].data();
        double* slow = (*series)[2].data();
        double* cross = (*series)[3].data();
        int hits = 0;
        for (const auto& bars : ScreenedStocks()) {
            for (int i = 0; i < kStockBars; ++i) close[i] = bars[i].close / 100.0;
            MovingAverage(close, kStockBars, 5, fast);
            MovingAverage(close, kStockBars, 10, slow);
            for (int i = 10; i < kStockBars; ++i) {
                cross[i] = fast[i] > slow[i] && fast[i - 1] <= slow[i - 1] ? 1.0 : 0.0;
            }
            hits += cross[kStockBars - 1] == 1.0;
        }
        benchmark::DoNotOptimize(hits);
    };
}

// The same with exact sums: the bars' closes are whole hundredths, so the
// windows are summed as integers and the means compared as 10 * MA5 and
// 5 * MA10 sums, both over 50.
Job HandExactCrossScreen(Engine&) {
    auto series = std::make_shared<std::vector<std::vector<std::int64_t>>>(3, std::vector<std::int64_t>(kStockBars));
    return [series] {
        std::int64_t* fast = (*series)[0].data();
        std::int64_t* slow = (*series)[1].data();
        std::int64_t* cross = (*series)[2].data();
        int hits = 0;
        for (const auto& bars : ScreenedStocks()) {
            std::int64_t fastSum = 0;
            std::int64_t slowSum = 0;
            for (int i = 0; i < kStockBars; ++i) {
                fastSum += bars[i].close - (i >= 5 ? bars[i - 5].close : 0);
                slowSum += bars[i].close - (i >= 10 ? bars[i - 10].close : 0);
                fast[i] = fastSum * 2;
                slow[i] = slowSum;
            }
            for (int i = 10; i < kStockBars; ++i) cross[i] = fast[i] > slow[i] && fast[i - 1] <= slow[i - 1];
            hits += cross[kStockBars - 1] == 1;
        }
        benchmark::DoNotOptimize(hits);
    };
}

// Other work of the program between screenings: it runs through more
// memory than the caches hold, so neither side finds them as it left them.
void OtherWork() {
    static std::vector<std::uint64_t> memory(std::size_t{32} << 17);
    std::uint64_t sum = 0;
    for (std::uint64_t& word : memory) sum += ++word;
    benchmark::DoNotOptimize(sum);
}

// One job alone over an engine of bars.
void Solo(benchmark::State& state, int bars, JobMaker make) {
    Engine engine(bars);
    const Job job = make(engine);
    // Once untimed, so that what is made on first use is made.
    job();
    for (auto _ : state) job();
}

// A against B in turns, between() before each; "ratio" is the median
// A / B, "ratio_min" the least.
void Compare(benchmark::State& state, int bars, JobMaker makeA, JobMaker makeB, void (*between)()) {
    Engine engine(bars);
    const Job a = makeA(engine);
    const Job b = makeB(engine);
    a();
    b();
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(a, b, between);
    state.counters["ratio"] = ratio.Median();
    state.counters["ratio_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}

void Paired(benchmark::State& state, int bars, JobMaker makeA, JobMaker makeB) {
    Compare(state, bars, makeA, makeB, [] {});
}

// The same with other work before each of A and B.
void PairedAmongOtherWork(benchmark::State& state, int bars, JobMaker makeA, JobMaker makeB) {
    Compare(state, bars, makeA, makeB, &OtherWork);
}

BENCHMARK_CAPTURE(Solo, FormulaMa5, kLongSeries, &FormulaMa5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, HandMa5, kLongSeries, &HandMa5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, ReferenceMa5, kLongSeries, &ReferenceMa5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, FormulaEma12, kLongSeries, &FormulaEma12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, HandEma12, kLongSeries, &HandEma12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, ReferenceEma12, kLongSeries, &ReferenceEma12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, FormulaMacd, kLongSeries, &FormulaMacd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, HandMacd, kLongSeries, &HandMacd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, ReferenceMacd, kLongSeries, &ReferenceMacd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, FormulaKdj, kLongSeries, &FormulaKdj)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, HandKdj, kLongSeries, &HandKdj)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, FormulaCrossScreen, kStockBars, &FormulaCrossScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, FormulaScreenFeed, kStockBars, &FormulaScreenFeed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, HandCrossScreen, kStockBars, &HandCrossScreen)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solo, HandExactCrossScreen, kStockBars, &HandExactCrossScreen)->Unit(benchmark::kMillisecond);

// The goals as ratios of one run: formula against the hand loop and the
// plain C loop.
BENCHMARK_CAPTURE(Paired, Ma5OverHand, kLongSeries, &FormulaMa5, &HandMa5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paired, Ma5OverExactHand, kLongSeries, &FormulaMa5, &HandExactMa5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paired, Ma5OverReference, kLongSeries, &FormulaMa5, &ReferenceMa5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paired, Ema12OverHand, kLongSeries, &FormulaEma12, &HandEma12)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paired, Ema12OverReference, kLongSeries, &FormulaEma12, &ReferenceEma12)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paired, MacdOverHand, kLongSeries, &FormulaMacd, &HandMacd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paired, MacdOverReference, kLongSeries, &FormulaMacd, &ReferenceMacd)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paired, KdjOverHand, kLongSeries, &FormulaKdj, &HandKdj)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Paired, CrossScreenOverHand, kStockBars, &FormulaCrossScreen, &HandCrossScreen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(Paired, CrossScreenOverExactHand, kStockBars, &FormulaCrossScreen, &HandExactCrossScreen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(PairedAmongOtherWork, CrossScreenOverHand, kStockBars, &FormulaCrossScreen, &HandCrossScreen)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace formulabench
