// Opening "显示字段" on a quote group of 600 fields among 20 column groups
// from a report page whose grid shows a field group of 100 of them, as the
// report's "设置显示字段" opens it (the group chosen, its fields marked),
// against making the same template's window and inserting the same texts
// into its two lists, timed in turns (AlternatingRatio, processor time)
// and printed as "ratio" (goal: under 1.5). Both sides make and destroy
// the window on a headless screen.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/tools/BenchOwner.h"
#include "chart/core/PageInfo.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "grid/CKxGridTable.h"
#include "grid/CTableBaseWnd.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CListBox.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CWinApp.h"
#include "platform/base/CRect.h"
#include "platform/win/WinStyles.h"
#include "shell/PageEntry.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "tests/support/AlternatingRatio.h"
#include "tools/settings/CDlgFieldChooser.h"
#include "tools/settings/SchemeTemplApi.h"
#include "views/CViewCutPage.h"

namespace fieldchooserbench {
namespace {

constexpr int kGroups = 20;
constexpr char kQuoteGroup[] = "股票行情字段";
constexpr char kChosenGroup[] = "我的字段";

// The quote group of `fields` fields (ids from 10000) with 19 smaller
// groups beside it, and a field group of its first 100 fields.
void MakeGroups(int fields) {
    ReleaseColumnDefTable();
    for (int g = 0; g < kGroups; ++g) {
        auto group = std::make_unique<ColumnGroup>(static_cast<std::size_t>(fields), ColumnGroup::kOrdinary, 0);
        CString name = kQuoteGroup;
        if (g > 0) name.Format("分组%02d", g);
        const int count = g == 0 ? fields : fields / kGroups;
        for (int f = 0; f < count; ++f) {
            const auto id = static_cast<WORD>(10000 + f);
            CString title;
            title.Format("字段%s%04d", name.GetString(), f);
            group->PutColumnDef(id, std::make_unique<ColumnDef>(title, -1, -1, -1, -1, 8));
        }
        RegisterColumnGroup(name, std::move(group));
    }
    const CString file = GetTemplFilePath(kTemplColumnGroup);
    std::vector<std::pair<CString, CString>> chosen;
    for (int f = 0; f < 100; ++f) {
        CString key, value;
        key.Format("%i", f);
        value.Format("%i", 10000 + f);
        chosen.emplace_back(key, value);
    }
    IniWriteSectionValues(kChosenGroup, chosen, file);
}

// The report page's frame: its page view is all the dialog asks of it.
class ReportPageFrame : public PageFrame {
public:
    void SetPageView(CWnd* view) { view_ = view; }
    void SetPageEntry(const PageEntry&) override {}
    const PageEntry& GetPageEntry() const override { return entry_; }
    int GetPageId() const override { return -1; }
    DWORD GetStateFlags() const override { return 0; }
    void SetStateFlags(DWORD) override {}
    void OnFirstFrameCreated() override {}
    void ApplyPageEntry(BOOL) override {}
    void StartCommunicationOnce() override {}
    void RunPageCommand(UINT) override {}
    void OnFrameCommand(const UINT*, const DragDataRecord*) override {}
    void ShowReportCategory(WORD) override {}
    LRESULT SendCommRequest(const void*, int, UINT, int) override { return 0; }
    void TogglePageSettings() override {}
    int CurrentMarketType() override { return 0; }
    CWnd* GetActivePageView() override { return view_; }

private:
    CWnd* view_ = nullptr;
    PageEntry entry_;
};

// The report table's grid, showing the field group.
class FieldGroupGrid : public CKxGridTable {
public:
    CString GetDefaultTabHeader() override { return kChosenGroup; }
};

class ReportTable : public CTableBaseWnd {
public:
    void ShowGrid() { InstallGrid(std::make_unique<FieldGroupGrid>(), CString(), PageInfo(), nullptr, 1); }
};

// The program's main window with a report page as its active page: the
// page view hosts the report table, whose grid shows the field group.
class ReportPage {
public:
    ReportPage() {
        const CRect area(0, 0, 600, 400);
        // The frame and the view delete themselves with their windows.
        main_ = new CMDIFrameWnd;
        main_->CreateEx(0, nullptr, "", WS_POPUP, area.left, area.top, area.Width(), area.Height(), HWND(), HMENU());
        app_.m_pMainWnd = main_;
        view_ = new CViewCutPage;
        view_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, area, main_, 1, nullptr);
        const PageInfo report;
        table_.Create(&report, area, view_, 101);
        table_.ShowGrid();
        view_->SetTableWindow(&table_);
        frame_.SetPageView(view_);
        SetLastPageFrame(&frame_);
    }
    ~ReportPage() {
        SetLastPageFrame(nullptr);
        view_->SetTableWindow(nullptr);
        table_.DestroyWindow();
        app_.m_pMainWnd = nullptr;
        main_->DestroyWindow();
    }

private:
    CWinApp app_;
    CMDIFrameWnd* main_ = nullptr;
    CViewCutPage* view_ = nullptr;
    ReportTable table_;
    ReportPageFrame frame_;
};

// The dialog as the report grid opens it: the field group its grid shows
// is chosen from the start.
void OpenChooser(CWnd* owner, std::vector<CString>* available, std::vector<CString>* chosen) {
    CDlgFieldChooser dialog(owner, CDlgFieldChooser::kFieldGroupsTemplate);
    dialog.Create(CDlgFieldChooser::kFieldGroupsTemplate, owner);
    if (available != nullptr) {
        for (int i = 0; i < dialog.AvailableList().GetCount(); ++i) {
            CString text;
            dialog.AvailableList().GetText(i, text);
            available->push_back(text);
        }
        for (int i = 0; i < dialog.ChosenList().GetCount(); ++i) {
            CString text;
            dialog.ChosenList().GetText(i, text);
            chosen->push_back(text);
        }
    }
    dialog.DestroyWindow();
}

// The template with its two lists filled from the texts given.
class PlainListsDialog : public CDialog {
public:
    PlainListsDialog(const std::vector<CString>& available, const std::vector<CString>& chosen)
        : CDialog(CDlgFieldChooser::kFieldGroupsTemplate, nullptr), available_(available), chosen_(chosen) {}

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        Fill(CDlgFieldChooser::kAvailableList, available_);
        Fill(CDlgFieldChooser::kChosenList, chosen_);
        return TRUE;
    }

private:
    void Fill(UINT id, const std::vector<CString>& texts) {
        auto* list = static_cast<CListBox*>(GetDlgItem(id));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            list->SetItemData(list->InsertString(static_cast<int>(i), texts[i]), 10000 + i);
        }
    }

    const std::vector<CString>& available_;
    const std::vector<CString>& chosen_;
};

void OpenChooserAgainstFilledLists(benchmark::State& state) {
    CWnd* owner = toolsbench::BenchOwner();
    MakeGroups(static_cast<int>(state.range(0)));
    const ReportPage page;
    std::vector<CString> available;
    std::vector<CString> chosen;
    OpenChooser(owner, &available, &chosen);
    std::size_t rows = 0;
    auto viaChooser = [&] {
        OpenChooser(owner, nullptr, nullptr);
        rows += available.size();
    };
    auto plain = [&] {
        PlainListsDialog dialog(available, chosen);
        dialog.Create(CDlgFieldChooser::kFieldGroupsTemplate, owner);
        rows += available.size();
        dialog.DestroyWindow();
    };
    testsupport::AlternatingRatio ratio;
    for (auto _ : state) ratio.Run(viaChooser, plain);
    benchmark::DoNotOptimize(rows);
    state.counters["ratio"] = ratio.Median();
    state.counters["chosen"] = static_cast<double>(chosen.size());
    state.counters["marked"] = static_cast<double>(
        std::count_if(available.begin(), available.end(), [](const CString& text) { return text.Right(1) == "*"; }));
    ReleaseColumnDefTable();
}
BENCHMARK(OpenChooserAgainstFilledLists)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
}  // namespace fieldchooserbench
