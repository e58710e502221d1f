// A service record taking a 20000-row, 10-column answer (the answer's
// checks, its split and its column mapping) against a hand-written split
// of the same text into string views plus the lookup of the columns, the
// two timed in turns (AlternatingRatio) and printed as
// "record_over_split"; goal at most 1.3.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "comm/TextAnswerApi.h"
#include "comm/TextPacket.h"
#include "info/service/CServiceRecordOf.h"
#include "info/service/ServiceFunctions.h"
#include "tests/support/AlternatingRatio.h"

namespace {

// The department list's ten columns, rows of made-up values.
std::string DepartmentAnswer(int rows) {
    std::vector<std::string> columns(kDepartmentListFunction.columns,
                                     kDepartmentListFunction.columns + kDepartmentListFunction.columnCount);
    std::vector<std::vector<std::string>> table;
    for (int row = 0; row < rows; ++row) {
        const std::string n = std::to_string(row);
        table.push_back({"1", n, "B" + n, "R" + n, "营业部" + n, "经理", "某路" + n + "号", "0571-" + n, "无", n});
    }
    return BuildTextAnswerData(BuildTableText(columns, table), 0, kDepartmentListFunction.number);
}

// The floor: the fields as views and each name's column.
std::size_t SplitByHand(std::string_view text, const std::vector<std::string_view>& names) {
    std::vector<std::string_view> fields;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\x01', at);
        fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    const std::size_t width = static_cast<std::size_t>(std::atoi(std::string(fields[0]).c_str()));
    std::size_t found = 0;
    for (const std::string_view name : names) {
        for (std::size_t column = 0; column < width; ++column) {
            if (fields[2 + column].size() == name.size() &&
                strncasecmp(fields[2 + column].data(), name.data(), name.size()) == 0) {
                found += column;
                break;
            }
        }
    }
    return found + fields.size();
}

void BM_ServiceRecordTakesAnAnswer(benchmark::State& state) {
    const std::string data = DepartmentAnswer(static_cast<int>(state.range(0)));
    const std::vector<std::string_view> names(kDepartmentListFunction.columns,
                                              kDepartmentListFunction.columns + kDepartmentListFunction.columnCount);
    constexpr std::size_t kTextAt = 16 + 19;
    const std::string_view text(data.data() + kTextAt, data.size() - kTextAt);
    CDepartmentListRecord record;
    auto take = [&] {
        CString error;
        const TextAnswerPlace place = LocateTextAnswer(reinterpret_cast<const BYTE*>(data.data()), data.size(), error);
        const auto length =
            data.size() - static_cast<std::size_t>(place.textHeader - reinterpret_cast<const BYTE*>(data.data()));
        benchmark::DoNotOptimize(record.ParseAnswer(place.textHeader, length));
    };
    auto split = [&] { benchmark::DoNotOptimize(SplitByHand(text, names)); };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(take, split);
    if (record.GetRowCount() != state.range(0)) state.SkipWithError("the answer was not taken");
    state.counters["record_over_split"] = ratio.Median();
    state.counters["record_over_split_min"] = ratio.Min();
}
BENCHMARK(BM_ServiceRecordTakesAnAnswer)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
