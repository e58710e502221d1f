// Opening "定义常用指标" over a formula library of technical indicators
// (1000 by default, 100 of them common) against making the same page
// window and filling its two lists with the same texts computed
// beforehand, timed in turns (AlternatingRatio, processor time) and
// printed as "ratio" (goal: under 1.5). Both sides make and destroy the
// page's window on a headless screen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/tools/BenchOwner.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/CommonIndicatorList.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CDialog.h"
#include "tests/support/AlternatingRatio.h"
#include "tools/settings/CCommonTechSetDlg.h"
#include "widgets/CDragListBoxEx.h"

namespace commonindicatorbench {
namespace {

// Counted from the first indicator, so 1000 indicators give 100 common ones.
constexpr int kCommonEvery = 10;

void AddIndicators(int count) {
    GetPublicFormulaObjects().InitSharedObjects(*GetPublicData(), {});
    CFormulaMap& table = *GetPublicFormulaObjects().GetFormulaTable(0);
    LoadIndicatorList(nullptr, 0, 0, 'd');
    for (int i = 0; i < count; ++i) {
        char name[16];
        // Scatters the names so that they do not arrive sorted: with 1000 indicators, i = 1 gives
        // IND0919 and i = 2 gives IND0838. As 7919 is prime, each name comes up once unless count
        // is a multiple of it.
        std::snprintf(name, sizeof name, "IND%04d", (i * 7919) % count);
        auto formula = std::make_unique<CExpression>();
        formula->SetName(name);
        formula->SetKind(CExpression::kTechnical);
        formula->SetDescription("指标说明");
        // Read now, because the formula is moved into the entry below.
        const CString key = formula->GetKeyName();
        auto entry = std::make_unique<CExpValue>();
        entry->SetExpression(std::move(formula));
        // The plain pointer is taken before the table receives the entry; moving the unique_ptr
        // leaves the object at its address.
        CValue* node = entry.get();
        table.Set(key, std::move(entry));
        if (i % kCommonEvery == 0) LoadIndicatorList(node, 0, 0, '+');
    }
}

// The page's template with its two lists filled from the texts given.
class PlainListsDialog : public CDialog {
public:
    // Keeps references to both vectors, not copies, so they must outlive the dialog.
    PlainListsDialog(const std::vector<CString>& common, const std::vector<CString>& all)
        : CDialog(CCommonTechSetDlg::IDD, nullptr), common_(common), all_(all) {}

protected:
    // Attaches the list members to the template's own controls first; Fill works through those
    // members.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        commonList_.SubclassWindow(GetDlgItem(CCommonTechSetDlg::kCommonList)->m_hWnd);
        allList_.SubclassWindow(GetDlgItem(CCommonTechSetDlg::kAllList)->m_hWnd);
        Fill(commonList_, common_, commonRows_);
        Fill(allList_, all_, allRows_);
        return TRUE;
    }
    // Detaches the members from the controls when the page's window goes, while the dialog object
    // itself still exists.
    void PostNcDestroy() override {
        commonList_.UnsubclassWindow();
        allList_.UnsubclassWindow();
    }

private:
    static void Fill(CDragListBoxEx& list, const std::vector<CString>& texts, std::vector<DragListRow>& rows) {
        // Sized in full before the loop, since each list item keeps a pointer to its row and a
        // growing vector would move the rows. The rows are members so that they last as long as
        // the dialog.
        rows.assign(texts.size(), DragListRow());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            rows[i].strLabel = texts[i];
            // The data goes to the index InsertString returns, which ties the row to the item just
            // added.
            list.SetItemDataPtr(list.InsertString(static_cast<int>(i), texts[i]), &rows[i]);
        }
    }

    const std::vector<CString>& common_;
    const std::vector<CString>& all_;
    CDragListBoxEx commonList_;
    CDragListBoxEx allList_;
    std::vector<DragListRow> commonRows_;
    std::vector<DragListRow> allRows_;
};

std::vector<CString> ListTexts(CDragListBoxEx& list) {
    std::vector<CString> texts(static_cast<std::size_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i) list.GetText(i, texts[static_cast<std::size_t>(i)]);
    return texts;
}

void OpenPageAgainstFilledLists(benchmark::State& state) {
    CWnd* owner = toolsbench::BenchOwner();
    AddIndicators(static_cast<int>(state.range(0)));
    std::vector<CString> common;
    std::vector<CString> all;
    {
        // Opens the real page once, untimed, to collect its texts, so the plain side shows the
        // same rows in the same order and computes none of them. The page is closed again before
        // the timing starts.
        CCommonTechSetDlg page(owner);
        page.Create(CCommonTechSetDlg::IDD, owner);
        common = ListTexts(page.CommonList());
        all = ListTexts(page.AllList());
        page.DestroyWindow();
    }
    std::size_t rows = 0;
    auto viaPage = [&] {
        CCommonTechSetDlg page(owner);
        page.Create(CCommonTechSetDlg::IDD, owner);
        rows += static_cast<std::size_t>(page.AllList().GetCount());
        page.DestroyWindow();
    };
    auto plain = [&] {
        PlainListsDialog dialog(common, all);
        dialog.Create(CCommonTechSetDlg::IDD, owner);
        // Adds the known number of texts instead of asking the list; the sum is there to give both
        // sides a result that is used.
        rows += all.size();
        dialog.DestroyWindow();
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(viaPage, plain);
    benchmark::DoNotOptimize(rows);
    state.counters["ratio"] = ratio.Median();
}
// One run of 11 iterations, so the indicators are added a single time.
BENCHMARK(OpenPageAgainstFilledLists)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
}  // namespace commonindicatorbench
