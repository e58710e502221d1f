// The K-line page's context menu (24401) with its three indicator
// submenus filled over 500 common-indicator formulas, timed alone, and
// against the same menu loaded without the submenus filled.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/views/PageProgram.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CommonIndicatorList.h"
#include "platform/afx/CMenu.h"
#include "shell/CKxDoc.h"
#include "shell/PageTypeApi.h"
#include "tests/support/AlternatingRatio.h"
#include "views/CViewCutPage.h"

namespace klinemenubench {

// A KLineMenuPage holds the program, this many registered formulas and an open page switched to
// one stock's record. BuildMenu loads the menu afresh on each call and, if asked, has the view add
// the indicator submenus to its popup. One benchmark times the filled menu alone, the other
// alternates filled and plain builds. Both must check IsOpen first, because filling goes through
// the view.
constexpr int kFormulaCount = 500;
constexpr UINT kKLineMenu = 24401;

// The common indicators, held while the benchmark runs.
class Formulas {
public:
    // The list is handed raw pointers to values owned here. Each value has its own allocation, so
    // growing the vector does not move it. Names run from F000 to F499.
    Formulas() {
        for (int i = 0; i < kFormulaCount; ++i) {
            auto expression = std::make_unique<CExpression>();
            CString name;
            name.Format("F%03d", i);
            expression->SetName(name);
            expression->SetDescription("指标");
            expression->SetKind(CExpression::kTechnical);
            values_.push_back(std::make_unique<CExpValue>());
            values_.back()->SetExpression(std::move(expression));
            LoadIndicatorList(values_.back().get(), 0, 0, '+');
        }
    }
    // A destructor's body runs before its members are destroyed, so this call is made while the
    // registered values are still alive.
    ~Formulas() { LoadIndicatorList(nullptr, 0, 0, 'd'); }
    Formulas(const Formulas&) = delete;
    Formulas& operator=(const Formulas&) = delete;

private:
    std::vector<std::unique_ptr<CExpValue>> values_;
};

// The program with the formulas and a K-line page of its first stock.
class KLineMenuPage {
public:
    KLineMenuPage() {
        document_ = program_.Open("CViewQuote", kPageTypeQuote);
        auto* view = document_ != nullptr ? ViewOfPage(PageOfWindow(benchviews::PageProgram::FirstView(*document_)))
                                          : nullptr;
        // Leaving here keeps view_ null, which IsOpen reports, while document_ may already be set;
        // the destructor therefore closes the document by its own check.
        if (view == nullptr) return;
        PageInfo record;
        record.pageWord = 105;
        record.secondWord = 6;
        record.stockCode.marketType = 0x1201;
        record.stockCode.SetCode("000001");
        view->ShowRecord(record, TRUE);
        // The view is kept only if the record produced a region, so a page that opened but shows
        // nothing also counts as not open.
        if (view->GetCurrentRegion() != nullptr) view_ = view;
    }
    ~KLineMenuPage() {
        if (document_ != nullptr) benchviews::PageProgram::Close(document_);
    }
    KLineMenuPage(const KLineMenuPage&) = delete;
    KLineMenuPage& operator=(const KLineMenuPage&) = delete;

    // The menu loaded, with or without its submenus filled.
    void BuildMenu(bool submenus) {
        // The menu is local, so submenus added in one call cannot pile up in the next. The popup
        // belongs to it and must not be used after the function returns.
        CMenu menu;
        menu.LoadMenu(kKLineMenu);
        CMenu* popup = menu.GetSubMenu(0);
        if (submenus) view_->GetIndicatorCommands().AddIndicatorMenus(popup);
        benchmark::DoNotOptimize(popup->GetMenuItemCount());
    }
    bool IsOpen() const { return view_ != nullptr; }

private:
    // Declared first, the program is built before the formulas and destroyed after them.
    benchviews::PageProgram program_;
    Formulas formulas_;
    CKxDoc* document_ = nullptr;
    CViewCutPage* view_ = nullptr;
};

void BM_KLineMenuWithIndicatorSubmenus(benchmark::State& state) {
    KLineMenuPage page;
    if (!page.IsOpen()) {
        state.SkipWithError("the K-line page did not open");
        return;
    }
    for (auto _ : state) page.BuildMenu(true);
}
BENCHMARK(BM_KLineMenuWithIndicatorSubmenus)->Unit(benchmark::kMillisecond);

void BM_KLineMenuSubmenusOverPlain(benchmark::State& state) {
    KLineMenuPage page;
    if (!page.IsOpen()) {
        state.SkipWithError("the K-line page did not open");
        return;
    }
    auto withSubmenus = [&page] { page.BuildMenu(true); };
    auto plain = [&page] { page.BuildMenu(false); };
    testsupport::AlternatingRatio ratio;
    // Both builds load the same resource, so a ratio of 3 would mean that filling the submenus
    // costs twice as much as loading the menu.
    for (auto _ : state) ratio.Run(withSubmenus, plain);
    state.counters["submenus_over_plain"] = ratio.Median();
}
BENCHMARK(BM_KLineMenuSubmenusOverPlain)->Unit(benchmark::kMillisecond);

}  // namespace klinemenubench
