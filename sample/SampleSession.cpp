#include "sample/SampleSession.h"

#include <cmath>
#include <utility>

#include "sample/SampleIndexBook.h"

namespace {

constexpr std::uint32_t kSessionSharesPerHand = 100;

}  // namespace

SampleSession::SampleSession(const SampleModel& model, int day, std::vector<std::int32_t> indexPreviousCloses)
    : model_(model),
      indexPreviousCloses_(std::move(indexPreviousCloses)),
      securities_(model.Universe().Securities().size()),
      references_(securities_.size(), 0),
      shares_(securities_.size(), 0) {
    const auto& securities = model.Universe().Securities();
    for (std::size_t i = 0; i < securities.size(); ++i) {
        if (securities[i].kind == SampleSecurity::Kind::kIndex) continue;
        const int security = static_cast<int>(i);
        const SampleDayPlan plan = model.History().PlanOf(security, day);
        if (plan.reference <= 0) continue;
        securities_[i] = std::make_unique<SampleIntraday>(model.Universe(), model.Factors(), security, plan, true);
        references_[i] = plan.reference;
        shares_[i] = model.History().SharesOn(security, day);
    }
}

std::vector<std::int32_t> SampleSession::IndexCloses(const SampleModel& model, int dayBefore) {
    const std::unique_ptr<SampleIndexBook> book = model.NewIndexBook();
    for (std::size_t i = 0; i < model.Universe().Securities().size(); ++i) {
        if (model.Universe().Securities()[i].kind != SampleSecurity::Kind::kIndex) {
            model.History().Run(static_cast<int>(i), book.get());
        }
    }
    std::vector<std::int32_t> closes;
    for (std::size_t x = 0; x < model.Universe().Indexes().size(); ++x) {
        std::int32_t close = 0;
        for (const KLineRecord& bar : book->Series(static_cast<int>(x), model.Dates()).dayBars) {
            if (bar.time == model.Dates()[dayBefore]) close = bar.close;
        }
        closes.push_back(close);
    }
    return closes;
}

void SampleSession::AdvanceTo(int clockMinute) {
    const SampleUniverse& universe = model_.Universe();
    for (std::size_t i = 0; i < securities_.size(); ++i) {
        SampleIntraday* day = securities_[i].get();
        if (day == nullptr) continue;
        const SampleBoard& board = universe.BoardOf(universe.Securities()[i]);
        while (day->NextPoint() < day->Points() && board.ClockOf(day->NextPoint()) <= clockMinute) day->Step();
    }
}

SampleQuote SampleSession::Index(int index) const {
    const SampleUniverse& universe = model_.Universe();
    const SampleIndex& spec = universe.Indexes()[index];
    std::int64_t value = 0;
    std::int64_t reference = 0;
    SampleQuote quote;
    for (int member : spec.members) {
        const SampleIntraday* day = securities_[member].get();
        if (day == nullptr) continue;
        const int unit = universe.BoardOf(universe.Securities()[member]).priceUnit;
        const bool opened = day->NextPoint() > 0;
        const std::int32_t last = opened ? day->Quote().last : references_[member];
        value += std::llround(shares_[member] * last / unit);
        reference += std::llround(shares_[member] * references_[member] / unit);
        if (!opened) continue;
        quote.volume += day->Quote().volume / kSessionSharesPerHand;
        quote.amount += day->Quote().amount;
        quote.rising += last > references_[member] ? 1 : 0;
        quote.falling += last < references_[member] ? 1 : 0;
        ++quote.members;
    }
    const double previous = indexPreviousCloses_[index];
    quote.last = reference > 0 ? static_cast<std::int32_t>(std::llround(previous * value / reference)) : 0;
    return quote;
}
