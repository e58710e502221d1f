#pragma once
// The job record of the calculation jobs, filled by the window that asks
// for a job: which job, over which stocks, with which conditions, dates
// and result columns.

#include <cstdint>
#include <vector>

#include "formula/ReportBlock.h"

class CSelectCondition;
class ReportColumnDef;
class SelectionScheme;

using ReportColumnList = std::vector<ReportColumnDef*>;

struct AnalysisParams {
    // Flag bits: the job, then how it runs.
    static constexpr std::uint16_t kIntelligentSelect = 0x8000;
    static constexpr std::uint16_t kBlockStatistics = 0x4000;
    static constexpr std::uint16_t kBlockReport = 0x2000;
    static constexpr std::uint16_t kHistoryMode = 0x1000;
    // The indicator sort; with kIntelligentSelect the selection's value mode.
    static constexpr std::uint16_t kIndicatorSort = 0x0400;  // a flag bit, not a packet type
    static constexpr std::uint16_t kFromScheme = 0x0200;
    static constexpr std::uint16_t kSingleCondition = 0x0100;
    static constexpr std::uint16_t kEndAtOrAfter = 0x0080;
    static constexpr std::uint16_t kKeepHits = 0x0040;
    static constexpr std::uint16_t kReaderOption = 0x0020;

    void Clear() { *this = AnalysisParams(); }
    bool Has(std::uint16_t bits) const { return (flags & bits) != 0; }

    std::uint16_t flags = 0;
    // What the frame turns into the job's stock range.
    const void* range = nullptr;
    std::uint32_t reserved = 0;
    CSelectCondition* condition = nullptr;
    SelectionScheme* scheme = nullptr;
    // An end date yyyymmdd for the screening jobs.
    std::int32_t first = 0;
    // A start date or a number of bars.
    std::int32_t second = 0;
    // The column holder: the result columns, and for the indicator sort
    // the conditions whose lines are sorted by too.
    ReportColumnList** columns = nullptr;
    std::vector<CSelectCondition*>* columnConditions = nullptr;
    // The block report: its rows, and the report's stocks by code text.
    const ReportBlockList* blocks = nullptr;
    const ReportMemberMap* members = nullptr;
};
