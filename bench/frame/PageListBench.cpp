// The update of the main menu's page list over a registry of 200 pages
// against a popup of the same items built without the registry.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/AppPath.h"
#include "frame/PageListMenu.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/sys/FileSystem.h"
#include "shell/CPageRegistry.h"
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
        // The literals are GBK already.
        std::string text;
        for (int page = 0; page < kPages; ++page) {
            text += "[页面" + std::to_string(page) + "]\r\n页面ID=26023\r\n快键=" + std::to_string(800 + page) +
                    "\r\n描述=明细\r\n";
        }
        CPageRegistry registry;
        plat::CreateFolders(GetAppPath(kPathSelfDir).str());
        plat::ReplaceFileContents(registry.GetIniPath().str(), text);
        // Written before the program started, as the user's registry is.
        const std::filesystem::path host = plat::HostPath(registry.GetIniPath().str());
        std::filesystem::last_write_time(host, std::filesystem::last_write_time(host) - std::chrono::hours(1));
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
