// Opening "显示字段" on a quote group of 600 fields among 20 column groups,
// with a field group of 100 of them chosen and marked, against making the
// same template's window and inserting the same texts into its two lists,
// timed in turns (AlternatingRatio, processor time) and printed as "ratio"
// (goal: under 1.5). Both sides make and destroy the window on a headless
// screen.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/tools/BenchOwner.h"
#include "foundation/AppPath.h"
#include "foundation/IniFile.h"
#include "grid/ColumnDefApi.h"
#include "platform/afx/CComboBox.h"
#include "platform/afx/CDialog.h"
#include "platform/afx/CListBox.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "tests/support/AlternatingRatio.h"
#include "tools/CDlgFieldChooser.h"
#include "tools/SchemeTemplApi.h"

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

// The dialog opened with the field group chosen, as the report grid opens
// it for a table that shows that group.
void OpenChooser(CWnd* owner, std::vector<CString>* available, std::vector<CString>* chosen) {
    CDlgFieldChooser dialog(owner, CDlgFieldChooser::kFieldGroupsTemplate);
    dialog.Create(CDlgFieldChooser::kFieldGroupsTemplate, owner);
    auto* groups = static_cast<CComboBox*>(dialog.GetDlgItem(CDlgFieldChooser::kFieldGroupCombo));
    groups->SetCurSel(groups->FindStringExact(-1, kChosenGroup));
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFieldChooser::kFieldGroupCombo, CBN_SELCHANGE),
                       static_cast<LPARAM>(groups->m_hWnd.value));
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
    state.counters["marked"] = static_cast<double>(chosen.size());
    ReleaseColumnDefTable();
}
BENCHMARK(OpenChooserAgainstFilledLists)->Arg(600)->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
}  // namespace fieldchooserbench
