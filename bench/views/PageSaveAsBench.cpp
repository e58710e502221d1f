// "另存为" of a named page against saving it and opening it again by
// name: both write the registry entry and the page file and leave the
// page open.

#include <benchmark/benchmark.h>

#include <optional>

#include "bench/views/PageProgram.h"
#include "frame/CKxChildFrame.h"
#include "frame/PageCommands.h"
#include "frame/PageOpenApi.h"
#include "platform/afx/CWinApp.h"
#include "platform/controls/DialogConstants.h"
#include "platform/win/ModalHook.h"
#include "shell/CKxDocManager.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/CPageRegistry.h"
#include "shell/CZelDlgNewPage.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"
#include "tests/support/AlternatingRatio.h"

namespace pagesaveasbench {

void Run(UINT id) { AfxGetMainWnd()->SendMessage(WM_COMMAND, id, 0); }

// A detail page of the name, registered and open.
bool OpenNamedPage(const char* name) {
    PageEntry entry;
    entry.name = name;
    entry.pageType = kPageTypeDetail;
    GetPageRegistry()->WriteEntry(&entry, TRUE);
    GetTemplateByPageType(kPageTypeDetail)->OpenDocumentFile(nullptr, TRUE, &entry);
    auto* frame = dynamic_cast<CKxChildFrame*>(GetActiveChildFrame());
    if (frame == nullptr) return false;
    frame->ApplyPageEntry(entry, TRUE);
    return true;
}

void BM_SaveAsAgainstSaveAndReopen(benchmark::State& state) {
    benchviews::PageProgram program;
    const char* chosen = "乙";
    // The name dialog takes the chosen name; an existing one is replaced.
    plat::ModalHook::Scope hook([&chosen](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind == plat::ModalKind::MessageBox) return IDYES;
        auto* dialog = request.kind == plat::ModalKind::Dialog ? dynamic_cast<CZelDlgNewPage*>(request.object) : nullptr;
        if (dialog == nullptr) return IDCANCEL;
        dialog->m_entry.name = chosen;
        return IDOK;
    });
    if (!OpenNamedPage("甲")) {
        state.SkipWithError("the page did not open");
        return;
    }
    testsupport::AlternatingRatio ratio;
    auto saveAs = [&chosen] {
        chosen = GetActiveChildFrame()->GetPageEntry().name == "甲" ? "乙" : "甲";
        Run(PageCommands::kSaveAs);
    };
    auto saveAndReopen = [] {
        PageFrame* page = GetActiveChildFrame();
        const CString name = page->GetPageEntry().name;
        Run(PageCommands::kSave);
        page->GetFrameWnd()->DestroyWindow();
        OpenPageByName(name, TRUE);
    };
    for (auto _ : state) ratio.Run(saveAs, saveAndReopen);
    state.counters["save_as_over_save_and_reopen"] = ratio.Median();
}
BENCHMARK(BM_SaveAsAgainstSaveAndReopen)->Unit(benchmark::kMillisecond);

}  // namespace pagesaveasbench
