/*
 * Plays one open day of the sample minute by minute. The constructor builds the model, the session
 * and the tables, and StartDay writes the opening records. AdvanceTo then steps the session
 * through the minutes that have passed, gathers new quotes and trades in today_ and writes the
 * records of the securities listed in changed_. Roll turns the day into history; Stop plays a
 * rolled day to its close or undoes an unrolled one. The per-security vectors share one index, the
 * position in Universe().Securities().
 */
#include "server/LiveMarket.h"

#include <algorithm>
#include <climits>

#include "comm/PinyinInitials.h"
#include "disk/files/RecordFileFormat.h"
#include "foundation/RunLog.h"
#include "sample/SampleDataFolders.h"
#include "sample/SampleMarket.h"

namespace {

// Raises the open days to at least 1, because the day played lies just past LastDay() and Roll
// later takes one away: 0 becomes 1 here and 0 again in Roll, not -1.
SampleOptions Playing(SampleOptions options) {
    options.openDays = std::max(options.openDays, 1);
    return options;
}

// The tables of the day; the pinyin table they name their stocks with is
// loaded first.
SampleMarketTables TablesOf(const SampleModel& model, int date) {
    LoadPinyinTable();
    return SampleMarketTables(model.Universe(), date);
}

}  // namespace

// Members are initialised in the order the class declares them, and each step needs the earlier
// ones: Date() in tables_ reads model_ and day_, session_ takes the closes of eve_, and the later
// vectors take their size from today_. Moving a declaration in the header can therefore read a
// member before it is built.
LiveMarket::LiveMarket(const SampleOptions& options)
    : options_(Playing(options)),
      model_(options_),
      day_(model_.LastDay() + 1),
      eve_(SampleSession::EveOf(model_, day_)),
      session_(model_, day_, eve_.indexCloses),
      rollback_(SampleDataFolders::SessionEntries()),
      tables_(TablesOf(model_, Date())),
      files_(model_.Universe()),
      today_(model_.Universe().Securities().size()),
      lastTicks_(today_.size()),
      dayTicks_(today_.size()),
      volumeBefore_(today_.size(), 0),
      pointsTaken_(today_.size(), 0),
      isChanged_(today_.size(), 0) {
    const auto& securities = model_.Universe().Securities();
    for (std::size_t i = 0; i < securities.size(); ++i) securityOfCode_[CodeKey(securities[i].code)] = static_cast<int>(i);
    // Begin has to come before StartDay, which already writes to the folder. A failure is only
    // logged and the day is played all the same.
    if (!rollback_.Begin()) WriteRunLog("行情服务:本日数据无法备份,中途停止将留下部分数据");
    StartDay();
}

// Takes the first share board in the universe's order; a sample without one falls back on the
// earliest open of all boards.
int LiveMarket::StockOpenMinute() const {
    for (const SampleBoard& board : model_.Universe().Boards()) {
        if (board.kind == SampleSecurity::Kind::kShare) return board.periods.front().open;
    }
    return openMinute_;
}

// Uses the end of the share board's last period, so a midday break does not count as the close.
// IsRollDue waits for this minute, which can be earlier than closeMinute_ when other boards trade
// longer.
int LiveMarket::StockCloseMinute() const {
    for (const SampleBoard& board : model_.Universe().Boards()) {
        if (board.kind == SampleSecurity::Kind::kShare) return board.periods.back().close;
    }
    return closeMinute_;
}

// Finds the span of the trading day over all boards, then gives every security its starting series
// and writes tables and records from it. The index closes are set first because the second loop
// already turns each series into its opening record.
void LiveMarket::StartDay() {
    const SampleUniverse& universe = model_.Universe();
    openMinute_ = INT_MAX;
    closeMinute_ = 0;
    for (const SampleBoard& board : universe.Boards()) {
        openMinute_ = std::min<int>(openMinute_, board.periods.front().open);
        closeMinute_ = std::max<int>(closeMinute_, board.periods.back().close);
    }
    for (std::size_t x = 0; x < universe.Indexes().size(); ++x) {
        const int security = universe.Indexes()[x].security;
        indexes_.push_back({security, 0});
        today_[security].previousClose = eve_.indexCloses[x];
    }
    std::vector<SampleToday> opening(today_.size());
    for (std::size_t i = 0; i < today_.size(); ++i) {
        SampleSeries& series = today_[i];
        // A security the session has no intraday data for keeps the previousClose it holds, which
        // for an index is the eve's close set above.
        if (session_.Security(static_cast<int>(i)) != nullptr) series.previousClose = session_.Reference(static_cast<int>(i));
        series.averageVolume = eve_.averageVolumes[i];
        // This single entry is the day itself. TakeSecurity and TakeIndex append to
        // trendDays.back(), which must not be called on an empty vector.
        series.trendDays.push_back({Date(), series.previousClose, {}});
        opening[i] = files_.Today(static_cast<int>(i), series);
    }
    tables_.WriteTables(opening);
    for (std::size_t i = 0; i < today_.size(); ++i) tables_.WriteRecord(static_cast<int>(i), opening[i]);
}

// The previous step's changes are cleared before the clock is checked, so after a call with a
// minute already played, Traded() is empty. Only securities in changed_ have flags and last ticks
// to clear.
bool LiveMarket::AdvanceTo(int clockMinute) {
    for (int security : changed_) {
        lastTicks_[security].clear();
        isChanged_[security] = 0;
    }
    changed_.clear();
    if (clockMinute <= minute_) return false;
    const int last = std::min(clockMinute, closeMinute_);
    // Starts after the last minute played or at the open, whichever is later. With minute_ 599, an
    // open of 570, a close of 900 and a clock of 905, it steps through 600 to 900 and minute_ then
    // becomes 905.
    for (int clock = std::max(minute_ + 1, openMinute_); clock <= last; ++clock) StepMinute(clock);
    minute_ = clockMinute;
    // Writing after the loop gives each changed security one write per call, however many minutes
    // were caught up.
    for (int security : changed_) Write(security);
    return !changed_.empty();
}

int LiveMarket::SecurityOf(const StockCode& code) const {
    const auto found = securityOfCode_.find(CodeKey(code));
    return found != securityOfCode_.end() ? found->second : -1;
}

bool LiveMarket::Roll(const SampleMarket::Progress& progress) {
    if (rolled_) return true;
    rolled_ = true;
    SampleOptions played = options_;
    // With one open day less, the update counts the day played as history. Only the copy changes;
    // options_ keeps its value.
    --played.openDays;
    const bool written = SampleMarket::Update(played, progress).written;
    // Commit is tried only once the update has written everything; if either fails, the day's
    // changes are undone.
    if (!written || !rollback_.Commit()) {
        Undo();
        return false;
    }
    // The update wrote the markets still trading at their close: their
    // records go back to the session's minute. Its tables, registered in
    // place of ours, are alike and take the records by code.
    for (std::size_t i = 0; i < today_.size(); ++i) Write(static_cast<int>(i));
    return true;
}

void LiveMarket::Stop() {
    // After a roll, the markets still open are played to the end; AdvanceTo returns at once if
    // that minute has already passed.
    if (rolled_) {
        AdvanceTo(closeMinute_);
    } else {
        Undo();
    }
}

void LiveMarket::Undo() {
    if (!rollback_.Undo()) WriteRunLog("行情服务:本日数据未能全部还原,下次启动时再还原");
}

void LiveMarket::StepMinute(int clockMinute) {
    session_.AdvanceTo(clockMinute);
    for (std::size_t i = 0; i < today_.size(); ++i) {
        const SampleIntraday* intraday = session_.Security(static_cast<int>(i));
        // NextPoint moves past pointsTaken_ only when the session has a new point, so a security
        // without one is not taken twice.
        if (intraday != nullptr && intraday->NextPoint() > pointsTaken_[i]) TakeSecurity(static_cast<int>(i), *intraday);
    }
    for (std::size_t x = 0; x < indexes_.size(); ++x) TakeIndex(static_cast<int>(x), indexes_[x], clockMinute);
}

void LiveMarket::TakeSecurity(int security, const SampleIntraday& intraday) {
    SampleSeries& series = today_[security];
    // Must run before the quote is replaced, and only on the first take of an AdvanceTo call. If
    // the volume goes from 500 to 650 and then 800 in one call, 500 is kept, matching the ticks
    // gathered in lastTicks_.
    if (!isChanged_[security]) volumeBefore_[security] = series.quote.volume;
    series.quote = intraday.Quote();
    series.trendDays.back().points.push_back(intraday.Quote());
    // The record files keep the last trades only.
    series.ticks.insert(series.ticks.end(), intraday.Ticks().begin(), intraday.Ticks().end());
    constexpr auto kKept = static_cast<std::size_t>(kStoredTicks);
    // Drops the oldest ticks: with three more than kStoredTicks, the first three go. dayTicks_ is
    // not trimmed and holds the whole day.
    if (series.ticks.size() > kKept) series.ticks.erase(series.ticks.begin(), series.ticks.end() - kStoredTicks);
    lastTicks_[security].insert(lastTicks_[security].end(), intraday.Ticks().begin(), intraday.Ticks().end());
    dayTicks_[security].insert(dayTicks_[security].end(), intraday.Ticks().begin(), intraday.Ticks().end());
    pointsTaken_[security] = intraday.NextPoint();
    Changed(security);
}

void LiveMarket::TakeIndex(int index, IndexDay& day, int clockMinute) {
    const SampleUniverse& universe = model_.Universe();
    const SampleBoard& board = universe.BoardOf(universe.Securities()[day.security]);
    SampleSeries& series = today_[day.security];
    std::vector<SampleQuote>& points = series.trendDays.back().points;
    const int before = day.nextPoint;
    // Points run from 0 to TradeMinutes() inclusive, so 240 trade minutes give 241 points. The
    // loop adds each point whose clock time has come, and none during a break.
    for (; day.nextPoint <= board.TradeMinutes() && board.ClockOf(day.nextPoint) <= clockMinute; ++day.nextPoint) {
        SampleQuote quote = session_.Index(index);
        quote.minute = day.nextPoint;
        // Open, high and low are built from the index's own points. Levels of 100, 103 and 99 give
        // a third point with open 100, high 103 and low 99; the first point takes its level for
        // all three.
        quote.open = points.empty() ? quote.last : points.front().open;
        quote.high = points.empty() ? quote.last : std::max(points.back().high, quote.last);
        quote.low = points.empty() ? quote.last : std::min(points.back().low, quote.last);
        points.push_back(quote);
        series.quote = quote;
    }
    if (day.nextPoint != before) Changed(day.security);
}

void LiveMarket::Changed(int security) {
    // The flag keeps a security from entering changed_ twice when it trades in several minutes of
    // one call.
    if (isChanged_[security]) return;
    isChanged_[security] = 1;
    changed_.push_back(security);
}

std::string LiveMarket::CodeKey(const StockCode& code) {
    // The key is the raw bytes of the struct, so two codes match only if every byte is equal,
    // unused ones included.
    return std::string(reinterpret_cast<const char*>(&code), sizeof code);
}

void LiveMarket::Write(int security) { tables_.WriteRecord(security, files_.Today(security, today_[security])); }
