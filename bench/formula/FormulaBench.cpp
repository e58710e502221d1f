#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CKxDataSource.h"
#include "formula/FormulaDataContext.h"
#include "formula/FormulaLibrary.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"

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

// The library installed and one long series as the current data.
class Engine {
public:
    explicit Engine(int bars) : bars_(MakeBars(bars, 7)) {
        library_.Install();
        SetFormulaDataSource(&source_);
        Feed(bars_.data(), bars);
    }
    ~Engine() { SetFormulaDataSource(nullptr); }

    void Feed(const KLineRecord* bars, int count) { source_.SetKLineData(bars, count, 1, 1, 100, 2, false); }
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
    ChartLines(CExpression& formula, int bars) : formula_(formula), bars_(bars) {
        for (std::size_t i = 0; i < formula.Variables()->Order().size(); ++i) {
            lines_.push_back(std::make_unique<FormulaLineResult>());
            lines_.back()->Resize(bars, 0);
        }
    }
    void Calculate() {
        const auto& symbols = formula_.Variables()->Order();
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            static_cast<CValue*>(symbols[i])->CalculateLine(lines_[i].get(), 0, bars_, nullptr);
        }
    }
    double Last() const { return lines_.back()->values[bars_ - 1]; }

private:
    CExpression& formula_;
    int bars_;
    std::vector<std::unique_ptr<FormulaLineResult>> lines_;
};

CExpression& Compile(std::unique_ptr<CExpression>& holder, const char* text) {
    holder = std::make_unique<CExpression>();
    holder->SetSource(text);
    holder->CompileAndCount();
    return *holder;
}

void RunFormula(benchmark::State& state, const char* text) {
    Engine engine(kLongSeries);
    std::unique_ptr<CExpression> holder;
    ChartLines lines(Compile(holder, text), engine.Count());
    for (auto _ : state) {
        lines.Calculate();
        benchmark::DoNotOptimize(lines.Last());
    }
}

void RunSystemFormula(benchmark::State& state, const char* name) {
    Engine engine(kLongSeries);
    ChartLines lines(*engine.Formula(name), engine.Count());
    for (auto _ : state) {
        lines.Calculate();
        benchmark::DoNotOptimize(lines.Last());
    }
}

// Hand-written loops computing the same results into preallocated arrays.
void MovingAverage(const double* x, int n, int period, double* out) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += x[i];
        if (i >= period) sum -= x[i - period];
        out[i] = i + 1 >= period ? sum / period : kFormulaInvalid;
    }
}

void Recursive(const double* x, int n, double weight, double* out) {
    double y = x[0];
    out[0] = y;
    for (int i = 1; i < n; ++i) out[i] = y = weight * x[i] + (1 - weight) * y;
}

void BM_FormulaMa5(benchmark::State& state) { RunFormula(state, "MA(C,5);"); }

void BM_HandMa5(benchmark::State& state) {
    Engine engine(kLongSeries);
    std::vector<double> out(engine.Count());
    for (auto _ : state) {
        MovingAverage(engine.Series(CKxDataSource::kClose), engine.Count(), 5, out.data());
        benchmark::DoNotOptimize(out.back());
    }
}

void BM_FormulaEma12(benchmark::State& state) { RunFormula(state, "EMA(C,12);"); }

void BM_HandEma12(benchmark::State& state) {
    Engine engine(kLongSeries);
    std::vector<double> out(engine.Count());
    for (auto _ : state) {
        Recursive(engine.Series(CKxDataSource::kClose), engine.Count(), 2.0 / 13, out.data());
        benchmark::DoNotOptimize(out.back());
    }
}

void BM_FormulaMacd(benchmark::State& state) { RunSystemFormula(state, "MACD"); }

void BM_HandMacd(benchmark::State& state) {
    Engine engine(kLongSeries);
    const int n = engine.Count();
    std::vector<double> fast(n), slow(n), dif(n), dea(n), macd(n);
    for (auto _ : state) {
        const double* close = engine.Series(CKxDataSource::kClose);
        Recursive(close, n, 2.0 / 13, fast.data());
        Recursive(close, n, 2.0 / 27, slow.data());
        for (int i = 0; i < n; ++i) dif[i] = fast[i] - slow[i];
        Recursive(dif.data(), n, 2.0 / 10, dea.data());
        for (int i = 0; i < n; ++i) macd[i] = (dif[i] - dea[i]) * 2;
        benchmark::DoNotOptimize(macd.back());
    }
}

void BM_FormulaKdj(benchmark::State& state) { RunSystemFormula(state, "KDJ"); }

// Highest or lowest of the last period bars, looked over each time.
void Extremes(const double* x, int n, int period, bool highest, double* out) {
    for (int i = 0; i < n; ++i) {
        if (i + 1 < period) {
            out[i] = kFormulaInvalid;
            continue;
        }
        double extreme = x[i];
        for (int k = i + 1 - period; k < i; ++k) extreme = highest ? std::max(extreme, x[k]) : std::min(extreme, x[k]);
        out[i] = extreme;
    }
}

void BM_HandKdj(benchmark::State& state) {
    Engine engine(kLongSeries);
    const int n = engine.Count();
    std::vector<double> high(n), low(n), rsv(n), k(n), d(n), j(n);
    for (auto _ : state) {
        const double* close = engine.Series(CKxDataSource::kClose);
        Extremes(engine.Series(CKxDataSource::kHigh), n, 9, true, high.data());
        Extremes(engine.Series(CKxDataSource::kLow), n, 9, false, low.data());
        for (int i = 8; i < n; ++i) rsv[i] = (close[i] - low[i]) / (high[i] - low[i]) * 100;
        Recursive(rsv.data() + 8, n - 8, 1.0 / 3, k.data() + 8);
        Recursive(k.data() + 8, n - 8, 1.0 / 3, d.data() + 8);
        for (int i = 8; i < n; ++i) j[i] = 3 * k[i] - 2 * d[i];
        benchmark::DoNotOptimize(j.back());
    }
}

// Screening: every stock's bars fed to the data source, then the line.
void BM_FormulaCrossScreen(benchmark::State& state) {
    Engine engine(kStockBars);
    std::vector<std::vector<KLineRecord>> stocks;
    for (int s = 0; s < kStocks; ++s) stocks.push_back(MakeBars(kStockBars, s + 1));
    std::unique_ptr<CExpression> holder;
    ChartLines lines(Compile(holder, "CROSS(MA(C,5),MA(C,10));"), kStockBars);
    for (auto _ : state) {
        int hits = 0;
        for (const auto& bars : stocks) {
            engine.Feed(bars.data(), kStockBars);
            lines.Calculate();
            hits += lines.Last() == 1.0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
}

// The share of the screening that is the data source's conversion of the
// eight bar series.
void BM_FormulaScreenFeed(benchmark::State& state) {
    Engine engine(kStockBars);
    std::vector<std::vector<KLineRecord>> stocks;
    for (int s = 0; s < kStocks; ++s) stocks.push_back(MakeBars(kStockBars, s + 1));
    for (auto _ : state) {
        for (const auto& bars : stocks) engine.Feed(bars.data(), kStockBars);
        benchmark::DoNotOptimize(engine.Series(CKxDataSource::kClose)[0]);
    }
}

void BM_HandCrossScreen(benchmark::State& state) {
    std::vector<std::vector<KLineRecord>> stocks;
    for (int s = 0; s < kStocks; ++s) stocks.push_back(MakeBars(kStockBars, s + 1));
    std::vector<double> close(kStockBars), fast(kStockBars), slow(kStockBars), cross(kStockBars);
    for (auto _ : state) {
        int hits = 0;
        for (const auto& bars : stocks) {
            for (int i = 0; i < kStockBars; ++i) close[i] = bars[i].close / 100.0;
            MovingAverage(close.data(), kStockBars, 5, fast.data());
            MovingAverage(close.data(), kStockBars, 10, slow.data());
            for (int i = 10; i < kStockBars; ++i) {
                cross[i] = fast[i] > slow[i] && fast[i - 1] <= slow[i - 1] ? 1.0 : 0.0;
            }
            hits += cross.back() == 1.0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kStocks);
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

void ReferenceMacd(const double* in, int n, double* fast, double* slow, double* macd, double* signal,
                   double* histogram) {
    ReferenceEma(in, n, 12, fast);
    ReferenceEma(in, n, 26, slow);
    for (int i = 0; i < n; ++i) macd[i] = fast[i] - slow[i];
    ReferenceEma(macd, n, 9, signal);
    for (int i = 0; i < n; ++i) histogram[i] = macd[i] - signal[i];
}

void BM_ReferenceMa5(benchmark::State& state) {
    Engine engine(kLongSeries);
    std::vector<double> out(engine.Count());
    for (auto _ : state) {
        ReferenceSma(engine.Series(CKxDataSource::kClose), engine.Count(), 5, out.data());
        benchmark::DoNotOptimize(out.back());
    }
}

void BM_ReferenceEma12(benchmark::State& state) {
    Engine engine(kLongSeries);
    std::vector<double> out(engine.Count());
    for (auto _ : state) {
        ReferenceEma(engine.Series(CKxDataSource::kClose), engine.Count(), 12, out.data());
        benchmark::DoNotOptimize(out.back());
    }
}

void BM_ReferenceMacd(benchmark::State& state) {
    Engine engine(kLongSeries);
    const int n = engine.Count();
    std::vector<double> fast(n), slow(n), macd(n), signal(n), histogram(n);
    for (auto _ : state) {
        ReferenceMacd(engine.Series(CKxDataSource::kClose), n, fast.data(), slow.data(), macd.data(), signal.data(),
                      histogram.data());
        benchmark::DoNotOptimize(histogram.back());
    }
}

BENCHMARK(BM_FormulaMa5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandMa5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceMa5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaEma12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandEma12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceEma12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaMacd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandMacd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceMacd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaKdj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandKdj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaCrossScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaScreenFeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandCrossScreen)->Unit(benchmark::kMillisecond);

}  // namespace formulabench
