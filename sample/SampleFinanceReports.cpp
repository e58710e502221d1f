#include "sample/SampleFinanceReports.h"

#include <cmath>

#include "comm/PacketTypes.h"
#include "disk/files/LocalDataPaths.h"
#include "disk/install/ReceivedFiles.h"
#include "platform/base/ByteWriter.h"
#include "sample/SampleRandom.h"

namespace {

constexpr int kItems = kFinanceValueCount - 1;
constexpr int kQuarterEnds[] = {331, 630, 930, 1231};

// Whether an item (1..39) is a flow, summed from the year's start, rather
// than what the period ends with; share counts do not grow with the
// business.
bool IsFlow(int item) {
    constexpr int kFirstFlow = 22;
    constexpr int kLastFlow = 32;
    constexpr int kEarnings = 35;
    constexpr int kAdjustedEarnings = 37;
    constexpr int kReturnOnEquity = 39;
    return (item >= kFirstFlow && item <= kLastFlow) || item == kEarnings || item == kAdjustedEarnings ||
           item == kReturnOnEquity;
}

bool IsShareCount(int item) {
    constexpr int kFirstShares = 3;
    constexpr int kLastShares = 11;
    return item >= kFirstShares && item <= kLastShares;
}

}  // namespace

std::vector<SampleFinanceReports::Report> SampleFinanceReports::Quarters(const FinanceRecord& latest, int lastDate,
                                                                        int years, SampleRandom random) {
    // The company's growth a year, and the share of a year's flows each
    // quarter brings (a little uneven, the same every year).
    const double growth = random.Between(-0.08, 0.25);
    double weights[4];
    double sum = 0;
    for (double& weight : weights) sum += weight = random.Between(0.8, 1.2);
    // Quarters are counted from year 0; the last is the last one ended.
    int lastQuarter = lastDate / 10000 * 4 + 3;
    while (lastQuarter / 4 * 10000 + kQuarterEnds[lastQuarter % 4] > lastDate) --lastQuarter;
    std::vector<Report> reports;
    for (int quarter = (lastQuarter / 4 - years + 1) * 4; quarter <= lastQuarter; ++quarter) {
        const int q = quarter % 4;
        double summed = 0;
        for (int before = 0; before <= q; ++before) summed += weights[before] / sum;
        Report report{quarter / 4 * 10000 + kQuarterEnds[q], latest};
        // Stocks grow towards the last report's, the year's flows to its year's.
        const double stock = std::pow(1 + growth, -(lastQuarter - quarter) / 4.0);
        const double flow = std::pow(1 + growth, -(lastQuarter / 4 - quarter / 4)) * summed;
        for (int item = 1; item <= kItems; ++item) {
            if (IsShareCount(item)) continue;
            report.values.values[item] = static_cast<float>(latest.values[item] * (IsFlow(item) ? flow : stock));
        }
        reports.push_back(report);
    }
    return reports;
}

std::string SampleFinanceReports::FileBytes(const std::vector<Report>& reports) {
    plat::ByteWriter out;  // not a packet: the finance file
    for (const Report& report : reports) {
        out.I32(report.date);
        for (int item = 1; item <= kItems; ++item) {
            out.F32(report.values.values[item]);
        }
    }
    return out.Take();
}

bool SampleFinanceReports::Write(const StockCode& code, const std::vector<Report>& reports) {
    return WriteReceivedFile(GetLocalDataFilePath(&code, kPacketFinance, kPathModeCodeText, nullptr, 0),
                             FileBytes(reports));
}
