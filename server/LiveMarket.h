#pragma once
// The sample's next open day traded as a session clock passes its minutes.
// The market tables of the day are the process's; as each minute passes,
// every security that traded writes its quote, last trades and minute
// items into the market record files, and each index its level, through
// the sample's writers, so the offline provider answers with the market as
// it stands. At the stock markets' close the day is rolled into the
// history, every market's whole day (those still trading go on, their
// records as they trade): the folder then holds the sample played one day
// further, and the next session of the folder plays the next trading day.
// Until then the session's changes to the folder are open (FolderRollback):
// a session stopped or killed before the roll leaves the folder as it was
// before the day, and no other session may play in the folder.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "disk/files/FolderRollback.h"
#include "sample/SampleMarket.h"
#include "sample/SampleMarketTables.h"
#include "sample/SampleModel.h"
#include "sample/SampleSeries.h"
#include "sample/SampleSeriesFiles.h"
#include "sample/SampleSession.h"

class LiveMarket {
public:
    // The options of the folder's sample; it must have an open day.
    explicit LiveMarket(const SampleOptions& options);
    LiveMarket(const LiveMarket&) = delete;
    LiveMarket& operator=(const LiveMarket&) = delete;

    const SampleModel& Model() const { return model_; }
    // YYYYMMDD of the day played.
    int Date() const { return model_.Dates()[day_]; }
    // The first and the last minute of the day that any market trades.
    int OpenMinute() const { return openMinute_; }
    int CloseMinute() const { return closeMinute_; }
    // The minute of the stock markets' opening auction, and of their close.
    int StockOpenMinute() const;
    int StockCloseMinute() const;

    // Trades every minute up to the clock minute; false when no security
    // traded.
    bool AdvanceTo(int clockMinute);
    // The securities that traded in the last AdvanceTo, and their trades
    // there, by security.
    const std::vector<int>& Traded() const { return changed_; }
    const std::vector<SampleTick>& LastTicks(int security) const { return lastTicks_[security]; }
    // Every trade of the security so far today, in order.
    const std::vector<SampleTick>& DayTicks(int security) const { return dayTicks_[security]; }
    // The security's day so far: its quote, points and previous close.
    const SampleSeries& Today(int security) const { return today_[security]; }
    // The security's figures of the days before this one.
    const BarFigures& DayFigures(int security) const { return eve_.dayFigures[security]; }
    // The security's volume of the day before its last trades.
    std::uint32_t VolumeBefore(int security) const { return volumeBefore_[security]; }
    // The security of a code, -1 when the sample has none.
    int SecurityOf(const StockCode& code) const;

    // Whether the day's last market has closed.
    bool IsClosed() const { return minute_ >= closeMinute_; }
    // Whether the stock markets have closed and the day is not rolled yet.
    bool IsRollDue() const { return !rolled_ && minute_ >= StockCloseMinute(); }
    bool IsRolled() const { return rolled_; }
    // Writes the whole day into the history and the options with one open
    // day less, and keeps the session's changes; false (the folder is then
    // as before the day) when a file could not be written. Progress is
    // the update's.
    bool Roll(const SampleMarket::Progress& progress = {});
    // The session ends: a rolled day's markets still trading are played to
    // their close, a day not rolled is undone.
    void Stop();

private:
    struct IndexDay {
        int security = 0;
        int nextPoint = 0;
    };

    void StartDay();
    // The day's changes go; the next start puts back what cannot be now.
    void Undo();
    void StepMinute(int clockMinute);
    void TakeSecurity(int security, const SampleIntraday& intraday);
    void TakeIndex(int index, IndexDay& day, int clockMinute);
    void Changed(int security);
    void Write(int security);
    static std::string CodeKey(const StockCode& code);

    SampleOptions options_;
    SampleModel model_;
    int day_;
    SampleSession::Eve eve_;
    SampleSession session_;
    FolderRollback rollback_;
    SampleMarketTables tables_;
    SampleSeriesFiles files_;
    // The day so far of every security: its quote, points and trades.
    std::vector<SampleSeries> today_;
    std::vector<std::vector<SampleTick>> lastTicks_;
    std::vector<std::vector<SampleTick>> dayTicks_;
    std::vector<std::uint32_t> volumeBefore_;
    std::vector<IndexDay> indexes_;
    std::vector<int> pointsTaken_;
    std::vector<int> changed_;
    std::vector<char> isChanged_;
    std::unordered_map<std::string, int> securityOfCode_;
    int openMinute_ = 0;
    int closeMinute_ = 0;
    int minute_ = -1;
    bool rolled_ = false;
};
