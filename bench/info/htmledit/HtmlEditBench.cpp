// The HTML editor on the headless control: the tag filter over a pasted
// page of 20000 elements against one walk reading every element's tag
// and attributes, deleting a column of a 200 x 20 table with spans
// against one cell-map pass over the same reads, and the formatting bar
// following the selection against the same queries made on the control.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "info/htmledit/CHtmlDocument.h"
#include "info/htmledit/CHtmlEditor.h"
#include "info/htmledit/CHtmlTable.h"
#include "info/htmledit/CHyperToolBar.h"
#include "platform/html/HtmlControl.h"
#include "platform/html/HtmlEvents.h"
#include "platform/win/HeadlessBackend.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/support/AlternatingRatio.h"
#include "tests/support/MachineLoad.h"

namespace htmleditbench {

constexpr int kBenchParagraphs = 2500;
constexpr int kBenchTableRows = 200;
constexpr int kBenchTableColumns = 20;

// A headless HTML control in a window of its own; message boxes answered.
class BenchPage {
public:
    // Every message box is answered with 1 at once, so a prompt cannot stall a run that has nobody
    // to press a button.
    BenchPage() : answers_([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return 1; }) {
        plat::Backend::Install(std::make_shared<plat::HeadlessBackend>());
        window_ = CreateWindowEx(0, "STATIC", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, HWND(), HMENU(),
                                 HINSTANCE{}, nullptr);
        control_ = plat::HtmlControl::Create(window_, {0, 0, 800, 600}, 1, events_);
        document_.Attach(control_.get(), nullptr);
    }
    // The control goes first, while the window it was created in still exists.
    ~BenchPage() {
        control_.reset();
        DestroyWindow(window_);
    }

    void Load(const std::string& html) { control_->SetDocumentHtml(CString(html)); }
    CHtmlDocument& Document() { return document_; }
    plat::HtmlDom& Dom() { return control_->Dom(); }

private:
    // Members are built in this order: the box answers are in force before anything else is made,
    // and events_ exists before the control that is given it.
    plat::ModalHook::Scope answers_;
    HWND window_;
    plat::HtmlEvents events_;
    std::unique_ptr<plat::HtmlControl> control_;
    CHtmlDocument document_;
};

// Eight elements a paragraph, with what the filter strips, unwraps and
// removes: about 1 MB in all.
std::string PastedPage() {
    // Each paragraph holds a p, span, b, font, a, i, u and em, so 2500 paragraphs make the 20000
    // elements. The long run of text sits in the span, which keeps the page heavy in text as well
    // as in tags.
    std::string page = "<html><head><title>t</title></head><body>";
    const std::string text(300, 'x');
    for (int i = 0; i < kBenchParagraphs; ++i) {
        page += "<p class=c onclick=\"go()\" style=\"color:red\"><span style=\"font-weight:bold\">" + text +
                "</span><b></b><font size=3 color=red>f</font><a href=\"javascript:go()\">a</a><i>i</i>"
                "<u onmouseover=\"x()\">u</u><em>e</em></p>";
    }
    return page + "</body></html>";
}

// Rows with an odd index have 18 cells, 16 single ones and two spanning columns 4 to 5 and 12 to
// 13; the others have 20. Over 200 rows that makes 3800 cells.
std::string SpannedTable() {
    std::string page = "<html><body><table>";
    for (int r = 0; r < kBenchTableRows; ++r) {
        page += "<tr>";
        // Every other row has two cells spanning two columns.
        for (int c = 0; c < kBenchTableColumns;) {
            const bool span = r % 2 == 1 && (c == 4 || c == 12);
            page += span ? "<td colspan=2>s</td>" : "<td>c</td>";
            // Moving on by the span's width keeps every row exactly 20 columns wide. After the
            // cell at 4 the next starts at 6, so the count still lands on 12 for the second span.
            c += span ? 2 : 1;
        }
        page += "</tr>";
    }
    return page + "</table></body></html>";
}

// Reads an element's tag and all its attributes, then goes through its children depth first. The
// recursion is as deep as the page's nesting, which is only a few levels here.
void ReadTree(plat::HtmlDom& dom, plat::HtmlElementId element) {
    benchmark::DoNotOptimize(dom.TagName(element));
    for (const CString& name : dom.AttributeNames(element)) benchmark::DoNotOptimize(dom.Attribute(element, name));
    for (const plat::HtmlElementId child : dom.Children(element)) ReadTree(dom, child);
}

void BM_FilterPastedPage(benchmark::State& state) {
    BenchPage page;
    const std::string html = PastedPage();
    testsupport::AlternatingRatio ratio;
    auto filter = [&page] { page.Document().FilterDocument(); };
    auto walk = [&page] { ReadTree(page.Dom(), page.Document().GetHtmlElement().GetId()); };
    // Filtering changes the document, so the page has to be loaded again; otherwise a later run
    // would filter a page that is already stripped and have less to do.
    auto reload = [&page, &html] { page.Load(html); };
    for (auto _ : state) ratio.Run(filter, walk, reload);
    state.counters["filter_over_walk"] = ratio.Median();
    state.counters["filter_over_walk_min"] = ratio.Min();
    state.counters["load"] = testsupport::MachineLoad();
}
BENCHMARK(BM_FilterPastedPage)->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_DeleteSpannedColumn(benchmark::State& state) {
    BenchPage page;
    const std::string html = SpannedTable();
    testsupport::AlternatingRatio ratio;
    auto remove = [&page] {
        // Column 13, whether counted from 0 or from 1, lies under the second spanning cell in
        // every odd row and is a plain cell in the others, so the deletion meets both cases. The
        // table is looked up on every run because reload replaces the document.
        CHtmlTable(page.Document().GetElementsByTagName("TABLE").front()).DeleteColumn(13);
    };
    // The floor: one visit to each cell, reading its tag and colSpan, with no map built and
    // nothing changed. On a freshly loaded table that is 7600 reads for 3800 cells.
    auto pass = [&page] {
        plat::HtmlDom& dom = page.Dom();
        const plat::HtmlElementId table = dom.ElementsByTagName("TABLE").front();
        for (const plat::HtmlElementId row : dom.ElementsByTagName("TR", table)) {
            for (const plat::HtmlElementId cell : dom.Children(row)) {
                benchmark::DoNotOptimize(dom.TagName(cell));
                benchmark::DoNotOptimize(dom.Attribute(cell, "colSpan"));
            }
        }
    };
    auto reload = [&page, &html] { page.Load(html); };
    for (auto _ : state) ratio.Run(remove, pass, reload);
    state.counters["delete_over_pass"] = ratio.Median();
}
BENCHMARK(BM_DeleteSpannedColumn)->Unit(benchmark::kMillisecond)->Iterations(15);

// An editor with its bar over a placeholder of a window of its own.
class BenchEditor {
public:
    // The backend is installed before the first window is created. The editor needs the
    // placeholder and the host, and the bar's buttons need the editor, so the order of creation
    // matters.
    BenchEditor() {
        plat::Backend::Install(std::make_shared<plat::HeadlessBackend>());
        host_.Attach(CreateWindowEx(0, "STATIC", "bench", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, HWND(), HMENU(),
                                    HINSTANCE{}, nullptr));
        placeholder_.Attach(CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 40, 800, 500, host_.GetSafeHwnd(), HMENU(),
                                           HINSTANCE{}, nullptr));
        editor_.CreateEditor(&placeholder_, &host_, &host_, FALSE, TRUE, TRUE);
        // The buttons are made only if the bar itself was, and Ready reports a failure of either
        // step.
        ready_ = bar_.Create(&host_) && bar_.CreateButtons(468, &editor_, &placeholder_, FALSE);
    }
    // Takes things down in the reverse order of their making: the bar, then the editor it works
    // on, then the windows beneath them.
    ~BenchEditor() {
        bar_.DestroyWindow();
        editor_.DestroyWindow();
        // Only detached, not destroyed: it is a child window, so destroying the host takes it
        // along.
        placeholder_.Detach();
        ::DestroyWindow(host_.Detach());
    }

    bool Ready() const { return ready_; }
    CHtmlEditor& Editor() { return editor_; }
    CHyperToolBar& Bar() { return bar_; }

private:
    bool ready_ = false;
    CWnd host_;
    CWnd placeholder_;
    CHtmlEditor editor_;
    CHyperToolBar bar_;
};

// About 200 KB of paragraphs with bold and sized text.
std::string FormattedPage() {
    std::string page = "<html><body>";
    for (int i = 0; i < 1000; ++i) {
        page += "<p>paragraph " + std::to_string(i) + " <b>bold <font size=4>sized text</font></b> " +
                std::string(120, 'x') + "</p>";
    }
    // The word "here" occurs nowhere else on the page, so selecting it lands in this last
    // paragraph, inside bold text of size 5.
    return page + "<p>last <b><font size=5>here</font></b></p></body></html>";
}

// These eight commands and the two Editable calls make up the ten states. The list has to stay in
// step with what the bar asks for, or the ratio no longer compares equal queries.
constexpr const char* kBarQueriedStates[] = {"Bold",        "Italic",        "Underline",   "StrikeThrough",
                                             "JustifyLeft", "JustifyCenter", "JustifyRight", "InsertOrderedList"};

void BM_BarFollowsTheSelection(benchmark::State& state) {
    BenchEditor bench;
    if (!bench.Ready()) return state.SkipWithError("the bar could not be made");
    plat::HtmlControl& control = *bench.Editor().GetBrowser();
    control.SetDocumentHtml(CString(FormattedPage()));
    control.SelectText("here");
    testsupport::AlternatingRatio ratio;
    // One update is short, so each job repeats it; the direct job makes 120000 queries in a run.
    constexpr int kBarUpdates = 10000;
    auto update = [&bench] {
        for (int i = 0; i < kBarUpdates; ++i) bench.Bar().UpdateButtonStates(CHtmlEditor::kNotifyUpdateUi);
    };
    // The same twelve queries: ten states (two of them the view modes) and
    // two values.
    auto direct = [&control] {
        for (int i = 0; i < kBarUpdates; ++i) {
            benchmark::DoNotOptimize(control.Editable());
            benchmark::DoNotOptimize(control.Editable());
            for (const char* command : kBarQueriedStates) benchmark::DoNotOptimize(control.QueryCommandState(command));
            benchmark::DoNotOptimize(control.QueryCommandValue("FontName"));
            benchmark::DoNotOptimize(control.QueryCommandValue("FontSize"));
        }
    };
    // Both jobs work on the one selection made above, so no reload job is passed.
    for (auto _ : state) ratio.Run(update, direct);
    state.counters["bar_over_queries"] = ratio.Median();
}
BENCHMARK(BM_BarFollowsTheSelection)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace htmleditbench
