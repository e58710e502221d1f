// "设置列格式" applying its choices to all of 300 listed columns (the user
// fields and 100 internal ones) against writing the same fields'
// "ColProperty.cfg" entries alone, timed in turns (AlternatingRatio,
// processor time) and printed as "ratio" (goal: under 1.2).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/tools/BenchOwner.h"
#include "frame/NamedDialogApi.h"
#include "grid/ColumnDefApi.h"
#include "platform/controls/ButtonConstants.h"
#include "tests/support/AlternatingRatio.h"
#include "tools/settings/CDlgColumnFormat.h"

namespace columnformatbench {
namespace {

constexpr WORD kFirstInternalField = 11525;

std::vector<NamedDialogColumn> Columns(int count) {
    std::vector<NamedDialogColumn> columns;
    for (int id = kFirstUserField; id <= kLastUserField && static_cast<int>(columns.size()) < count; ++id) {
        columns.push_back({static_cast<WORD>(id), GetColumnTitle(static_cast<WORD>(id))});
    }
    for (int id = kFirstInternalField; static_cast<int>(columns.size()) < count; ++id) {
        columns.push_back({static_cast<WORD>(id), GetColumnTitle(static_cast<WORD>(id))});
    }
    return columns;
}

void ApplyToAllAgainstWritingEntries(benchmark::State& state) {
    CWnd* owner = toolsbench::BenchOwner();
    BuildColumnDefTable();
    const std::vector<NamedDialogColumn> columns = Columns(static_cast<int>(state.range(0)));
    CDlgColumnFormat dialog(owner);
    dialog.SetColumns(CString(), CString(), &columns);
    dialog.Create(CDlgColumnFormat::IDD, owner);
    dialog.CheckDlgButton(CDlgColumnFormat::kApplyAllCheck, BST_CHECKED);
    auto viaDialog = [&] { dialog.ApplyField(-1); };
    auto plain = [&] {
        for (const NamedDialogColumn& column : columns) WriteColumnProperty(column.fieldId, FindColumnDef(column.fieldId));
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(viaDialog, plain);
    state.counters["ratio"] = ratio.Median();
    dialog.DestroyWindow();
    ReleaseColumnDefTable();
}
BENCHMARK(ApplyToAllAgainstWritingEntries)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace columnformatbench
