// The update of the main menu's page list over a registry of 200 pages
// against a popup of the same items built without the registry.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/frame/PageRegistryText.h"
#include "frame/PageListMenu.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "tests/support/AlternatingRatio.h"

namespace pagelistbench {

constexpr int kPages = 200;

// A program folder of its own whose page registry lists the pages, each
// shown in the main menu; removed at the end.
class RegistryFile {
public:
    RegistryFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "jolenstar-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        setenv("JOLENSTAR_HOME", root_.c_str(), 1);
        benchsupport::WritePageRegistry(kPages);
    }
    ~RegistryFile() { std::filesystem::remove_all(root_); }

private:
    std::string root_;
};

void BM_PageListUpdate(benchmark::State& state) {
    RegistryFile file;
    testsupport::AlternatingRatio ratio;
    auto listed = [] {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, PageListMenu::kFirstPage, "无");
        CCmdUI update;
        update.m_nID = PageListMenu::kFirstPage;
        update.m_pMenu = &menu;
        update.m_nIndexMax = 1;
        PageListMenu::Build(&update);
        benchmark::DoNotOptimize(update.m_nIndexMax);
    };
    auto fixed = [] {
        CMenu menu;
        menu.CreatePopupMenu();
        for (int page = 0; page < kPages; ++page) {
            CString text;
            text.Format("%i、页面%d\t%d", page + 1, page, 800 + page);
            menu.AppendMenu(MF_STRING, PageListMenu::kFirstPage + static_cast<UINT>(page % 41), text);
        }
        benchmark::DoNotOptimize(menu.GetMenuItemCount());
    };
    for (auto _ : state) ratio.Run(listed, fixed);
    state.counters["listed_over_fixed"] = ratio.Median();
}
BENCHMARK(BM_PageListUpdate)->Unit(benchmark::kMillisecond);

}  // namespace pagelistbench
