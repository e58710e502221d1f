#pragma once
// A technical-analysis region on a recording view with the system
// formulas, a market of shares and indexes, a main data object that says
// whether an answer came from the local files, and the bar answers,
// pushed quotes and information answers a server sends.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/kline/CCutTechAnalysis.h"
#include "disk/files/KLineRecord.h"
#include "formula/CZelMainLink.h"
#include "platform/afx/CWinApp.h"
#include "tests/chart/core/ChartObjectFixture.h"
#include "tests/chart/kline/SeriesFixture.h"
#include "tests/formula/SystemFormulaScope.h"

namespace klinetest {

inline constexpr WORD kShares = 0x1101;
// Days of March 2024: the 11th is a Monday; the test market trades on the
// 15th.
inline constexpr std::int32_t kMon = 20240311;
inline constexpr std::int32_t kTue = 20240312;
inline constexpr std::int32_t kWed = 20240313;
inline constexpr std::int32_t kThu = 20240314;
inline constexpr std::int32_t kFri = 20240315;
inline constexpr std::int32_t kSat = 20240316;
inline constexpr std::int32_t kSun = 20240317;
inline constexpr std::int32_t kNextMon = 20240318;

// A minute key of 2024: (year - 1990) * 10^8 + MMDDhhmm, past 2^31.
inline std::int32_t MinuteKey(int mmdd, int hhmm) {
    return static_cast<std::int32_t>(3400000000u + static_cast<std::uint32_t>(mmdd) * 10000u +
                                     static_cast<std::uint32_t>(hhmm));
}

// The main data object of the tests: answers are local while offline.
class TestMainData : public CZelMainLink {
public:
    BOOL IsOfflineAnswer(const CommEvent* event) override {
        (void)event;
        return offline ? TRUE : FALSE;
    }
    bool offline = false;
};

// The formula names of every pane's figures, top pane first.
using Panes = std::vector<std::vector<std::string>>;
Panes PanesOf(const CCutTechAnalysis& region);

// A bar of the key with the close; open one unit below, high and low two
// units around it, in thousandths.
KLineRecord Bar(std::int32_t key, std::int32_t close, std::uint32_t volume = 100);

// The region with the state other parts of the page set opened up.
class OpenRegion : public CCutTechAnalysis {
public:
    using CCutTechAnalysis::AddBlock;
    using CCutTechAnalysis::CCutTechAnalysis;

    void SetReverseRate(BYTE on) { m_bReverseRate = on; }
    void SetMergeMode(int mode) { m_nBarMergeMode = mode; }
    void SetHeld(std::int32_t held) { m_periodRequest.held = held; }
    void SetPeriodCode(int period) { m_nPeriod = period; }
    void SetPeriodSubKind(int subKind) { m_nPeriodSubKind = subKind; }
    void SetZoomLevel(int level) { m_nZoomLevel = level; }
    void SetModeByte(BYTE mode) { m_nMode = mode; }
    // The bar carries the value in the slot of its event chain.
    void MarkBar(int bar, std::int16_t flags, int slot, void* value) {
        if (m_pBarMarks == nullptr) m_pBarMarks = std::make_unique<EventList>();
        EventNode* chain = m_pBarMarks->AddNode();
        KLineRecord& record = m_pMainBlock->working[static_cast<std::size_t>(bar)];
        record.eventId = m_pBarMarks->GetId(chain);
        record.flags = static_cast<std::int16_t>(record.flags | flags);
        EventList::GetAt(chain, slot)->value = value;
    }
    void SetSeriesTarget(CDrawTechKLine* figure) { m_pSeriesTarget = figure; }
};

class TechRegionFixture : public SeriesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A page region of the share 600000 of the market whose trade date
    // is 2024-03-15 (sessions 09:30-11:30 and 13:00-15:00).
    std::unique_ptr<OpenRegion> Region(int period = CCutTechAnalysis::kPeriodDay, int figureCount = 3,
                                             const RECT& rect = CRect(0, 0, 800, 600));
    // One of the shares 600000 (the region's), 600001, 600002 and 600003.
    static const CStockInfo* Share(const char* code = "600000");

    // An answer keyed to the region and of its main stock: the 20-byte header
    // (the 32-bit count at 16), the position for 0x0409, the bars' first
    // 32 bytes.
    static std::string BarAnswer(const CCutTechAnalysis& region, WORD type, const KLineArray& bars,
                                 std::optional<std::int32_t> count = {}, std::int32_t position = 0);
    // A packet of the type keyed to the region with the header's 32-bit
    // value at 16 and the body.
    static std::string OwnAnswer(const CCutTechAnalysis& region, WORD type, std::int32_t value16,
                                 const std::string& body = {});
    // A 0x0A01 push of one 144-byte quote record of the share.
    static std::string QuotePush(int minute, std::int32_t open, std::int32_t high, std::int32_t low,
                                 std::int32_t last, std::uint32_t volume, float amount);
    void Deliver(CCutTechAnalysis& region, const std::string& packet);
    void DeliverLocal(CCutTechAnalysis& region, const std::string& packet);

    // count day bars from the day on, weekdays only, closing at 10.00,
    // 10.10, 10.20 ...
    static KLineArray Weekdays(int count, std::int32_t first = 20240102);
    static std::vector<std::int32_t> Keys(const KLineArray& bars);
    static std::vector<std::int32_t> Closes(const KLineArray& bars);

    TestMainData main_;
    charttest::RecordingView view_;

private:
    void Send(CCutTechAnalysis& region, const std::string& packet, bool offline);

    std::unique_ptr<CWinApp> app_;
    std::optional<formulatest::SystemFormulaScope> formulas_;
};

}  // namespace klinetest
