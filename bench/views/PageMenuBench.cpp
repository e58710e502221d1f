// The update of the main menu's "页面" popup with its two lists, 200
// registry pages and 20 open pages, against a popup of the same items
// built without the registry or the pages.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/frame/PageRegistryText.h"
#include "bench/views/PageProgram.h"
#include "frame/CKxChildFrame.h"
#include "frame/OpenPages.h"
#include "frame/PageListMenu.h"
#include "frame/WindowListMenu.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CView.h"
#include "shell/CKxDoc.h"
#include "shell/PageTypeApi.h"
#include "tests/support/AlternatingRatio.h"

namespace pagemenubench {

constexpr int kRegistryPages = 200;
constexpr int kOpenPages = 20;

// The list's update of the item at the position.
void UpdateList(CMenu& menu, UINT id, UINT position, void (*build)(CCmdUI*)) {
    // Fills in by hand what the framework would set for a popup about to be shown. The item count
    // is read from the menu at this moment, so the items must already be there when this is
    // called.
    CCmdUI update;
    update.m_nID = id;
    update.m_nIndex = position;
    update.m_pMenu = &menu;
    update.m_nIndexMax = menu.GetMenuItemCount();
    build(&update);
}

void BM_PagePopupWithOpenPages(benchmark::State& state) {
    benchviews::PageProgram program;
    benchsupport::WritePageRegistry(kRegistryPages);
    std::vector<CKxDoc*> documents;
    for (int page = 0; page < kOpenPages; ++page) {
        CKxDoc* document = program.Open("CViewQuote", kPageTypeQuote);
        CView* view = document != nullptr ? benchviews::PageProgram::FirstView(*document) : nullptr;
        // A failure anywhere along the chain, be it document, view or frame class, ends as a null
        // frame, so one test covers them all. On the early return the pages opened so far are
        // destroyed by the program's destructor.
        auto* frame = view != nullptr ? dynamic_cast<CKxChildFrame*>(view->GetParentFrame()) : nullptr;
        if (frame == nullptr) {
            state.SkipWithError("a page did not open");
            return;
        }
        CString name;
        name.Format("开%d", page);
        RegisterOpenPage(name, frame);
        documents.push_back(document);
    }
    testsupport::AlternatingRatio ratio;
    // Every run starts from a new menu with one placeholder for each list, carrying the first id
    // of its range, and a separator between them. The builders put their items in at those places.
    auto listed = [] {
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, PageListMenu::kFirstPage, "无");
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        menu.AppendMenu(MF_STRING, WindowListMenu::kFirstPage, "无");
        UpdateList(menu, PageListMenu::kFirstPage, 0, &PageListMenu::Build);
        // The position is worked out after the first list is built, because that list moves the
        // second placeholder. It starts at index 2 of 3 items; if the first list comes to 200
        // items, the menu has 202 and the placeholder is at 201.
        UpdateList(menu, WindowListMenu::kFirstPage, menu.GetMenuItemCount() - 1, &WindowListMenu::Build);
        benchmark::DoNotOptimize(menu.GetMenuItemCount());
    };
    auto fixed = [] {
        CMenu menu;
        menu.CreatePopupMenu();
        // One item for each id of the registry list's range, both ends included. The number
        // follows from the range and not from kRegistryPages.
        const int registryItems = static_cast<int>(PageListMenu::kLastPage - PageListMenu::kFirstPage + 1);
        for (int page = 0; page < registryItems; ++page) {
            CString text;
            // Formats a text for each item, as a list builder has to, so the plain side also pays
            // for formatting: page 0 becomes "1、页面0", a tab and "800".
            text.Format("%i、页面%d\t%d", page + 1, page, 800 + page);
            menu.AppendMenu(MF_STRING, PageListMenu::kFirstPage + static_cast<UINT>(page), text);
        }
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        for (int page = 0; page < kOpenPages; ++page) {
            CString text;
            // Gives the same names the open pages were registered under, numbered from 1, so the
            // first is "1、开0".
            text.Format("%i、开%d", page + 1, page);
            menu.AppendMenu(MF_STRING, WindowListMenu::kFirstPage + static_cast<UINT>(page), text);
        }
        benchmark::DoNotOptimize(menu.GetMenuItemCount());
    };
    for (auto _ : state) ratio.Run(listed, fixed);
    state.counters["listed_over_fixed"] = ratio.Median();
    // The pages stay open through the whole loop, since the window list is built from them on each
    // run.
    for (CKxDoc* document : documents) benchviews::PageProgram::Close(document);
}
BENCHMARK(BM_PagePopupWithOpenPages)->Unit(benchmark::kMillisecond);

}  // namespace pagemenubench
