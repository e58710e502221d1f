// The export file dialog: its tabs by the formats offered, the default
// names, browsing, and the names OK accepts, completes or refuses.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/CDataOutput.h"
#include "foundation/AppPath.h"
#include "platform/controls/DialogConstants.h"
#include "platform/afx/FileDialogApi.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WinMessages.h"
#include "tests/support/ui/UiTest.h"

namespace {

// Runs the export dialog modelessly and reads its controls back the way a user would see them.
// SetUp installs a modal hook that answers file dialogs and message boxes and records what they
// showed. Open then builds a new dialog for a format mask, and the helpers choose a tab, type a
// name or press OK. The hook's records belong to the fixture, not to the dialog, so they add up
// across several Opens until a test clears them.
class DataOutputTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        owner_.Attach(MakeTopLevel());
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) boxes_.push_back(request.text);
            if (request.kind != plat::ModalKind::FileDialog) return IDOK;
            auto* record = static_cast<OPENFILENAME*>(request.record);
            // The filter is a list of texts separated by zeros, so making a std::string of it
            // keeps just the first text, the description.
            filters_.push_back(record->lpstrFilter);
            // Read before the chosen path is copied over lpstrFile. Extension and proposed name
            // are joined by a space, as in "xls Kx".
            defaults_.push_back(std::string(record->lpstrDefExt) + " " + record->lpstrFile);
            // An empty browsed_, the initial state, plays a user who cancels.
            if (browsed_.empty()) return IDCANCEL;
            std::strcpy(record->lpstrFile, browsed_.c_str());
            return IDOK;
        });
    }
    void TearDown() override {
        hook_.reset();
        // owner_ was merely attached to a window made by MakeTopLevel, so it gives the handle back
        // before the base fixture cleans up.
        owner_.Detach();
        UiTest::TearDown();
    }

    CDataOutput& Open(int mask) {
        // Replaces the previous dialog object, so results start fresh. Callers destroy the old
        // window before opening again.
        dialog_.emplace(&owner_, mask);
        EXPECT_TRUE(dialog_->Create(CDataOutput::IDD, &owner_));
        return *dialog_;
    }
    std::vector<std::string> Tabs() const {
        std::vector<std::string> texts;
        const HWND tabs = dialog_->GetDlgItem(CDataOutput::kFormatTabs)->m_hWnd;
        const int count = static_cast<int>(::SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = {};
            TCITEM item{};
            item.mask = TCIF_TEXT;
            // The control copies the tab's text into this buffer, at most cchTextMax characters
            // with the closing zero.
            item.pszText = text;
            item.cchTextMax = sizeof(text);
            ::SendMessage(tabs, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            texts.emplace_back(text);
        }
        return texts;
    }
    void ChooseTab(int index) {
        ::SendMessage(dialog_->GetDlgItem(CDataOutput::kFormatTabs)->m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
        // TCM_SETCURSEL sends no selection notification, so the handler is called by hand. It gets
        // null arguments and must work from the tab control's own state.
        dialog_->OnTabChange(nullptr, nullptr);
    }
    CString Typed() const {
        CString text;
        dialog_->GetDlgItemText(CDataOutput::kFileNameEdit, text);
        return text;
    }
    // Types the name and presses OK: the dialog's result, -1 while it
    // stays open.
    int PressOk(const char* name) {
        dialog_->SetDlgItemText(CDataOutput::kFileNameEdit, name);
        // SendMessage returns after the OK handler has run, so the result can be read at once.
        dialog_->SendMessage(WM_COMMAND, IDOK, 0);
        return dialog_->m_nModalResult;
    }
    static CString Folder() { return GetAppFolder(); }

    CWnd owner_;
    std::optional<CDataOutput> dialog_;
    std::optional<plat::ModalHook::Scope> hook_;
    std::vector<CString> boxes_;
    std::vector<std::string> filters_;
    std::vector<std::string> defaults_;
    std::string browsed_;
};

TEST_F(DataOutputTest, TabsFollowTheMaskAndEachTabNamesItsDefaultFile) {
    Open(7);
    // The mask's bits are 1 for text, 2 for Excel and 4 for pictures, so 7 offers all three.
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"文本文件", "Excel文件", "图形文件"}));
    EXPECT_EQ(Typed(), Folder() + "Kx.txt");
    ChooseTab(2);
    EXPECT_EQ(Typed(), Folder() + "Kx.bmp");
    EXPECT_EQ(dialog_->GetExportKind(), 2);
    dialog_->DestroyWindow();

    Open(4);
    EXPECT_EQ(Tabs(), std::vector<std::string>{"图形文件"});
    EXPECT_EQ(Typed(), Folder() + "Kx.bmp");
    dialog_->DestroyWindow();

    // 6 is 2 + 4, Excel and pictures. Tab indexes count the tabs shown, so index 1 is the picture
    // tab here, while under mask 7 it was index 2.
    Open(6);
    EXPECT_EQ(Typed(), Folder() + "Kx.xls");
    ChooseTab(1);
    EXPECT_EQ(Typed(), Folder() + "Kx.bmp");
}

// A relative name keeps its extension whatever the tab and gets the
// program folder; a bare name gives way to the tab's default file; a
// foreign extension and an empty name are refused and the dialog stays.
TEST_F(DataOutputTest, OkAcceptsCompletesOrRefusesTheTypedName) {
    struct Case {
        int tab;
        const char* typed;
        int result;
        CString chosen;
        const char* box;
    };
    // The first row types an Excel name on the picture tab: the upper-case extension is accepted
    // and its case kept. The third row has a drive, so no folder is put before it.
    const Case cases[] = {
        {2, "out\\table.XLS", IDOK, Folder() + "out\\table.XLS", nullptr},
        {0, "report", IDOK, Folder() + "Kx.txt", nullptr},
        {1, "Z:\\tmp\\k.Bmp", IDOK, "Z:\\tmp\\k.Bmp", nullptr},
        {0, "report.doc", -1, "", "请输入合法文件名"},
        {0, "", -1, "", "请输入文件名"},
    };
    for (const Case& c : cases) {
        boxes_.clear();
        Open(7);
        ChooseTab(c.tab);
        EXPECT_EQ(PressOk(c.typed), c.result) << c.typed;
        if (c.result == IDOK) {
            EXPECT_EQ(dialog_->GetExportFileName(), c.chosen) << c.typed;
        }
        EXPECT_EQ(boxes_, c.box ? std::vector<CString>{c.box} : std::vector<CString>{}) << c.typed;
        // The kind comes from the tab, not from the typed extension: "table.XLS" on tab 2 still
        // reports 2, and a refused name leaves the kind alone.
        EXPECT_EQ(dialog_->GetExportKind(), c.tab);
        dialog_->DestroyWindow();
    }
}

TEST_F(DataOutputTest, BrowseOffersTheTabsFilterAndTakesThePathChosen) {
    Open(7);
    ChooseTab(1);
    // browsed_ is still empty, so this first browse is cancelled.
    dialog_->OnBrowse();
    EXPECT_EQ(Typed(), Folder() + "Kx.xls") << "a cancelled browse changes nothing";
    browsed_ = "Z:\\home\\chosen.xls";
    dialog_->OnBrowse();
    EXPECT_EQ(Typed(), CString("Z:\\home\\chosen.xls"));
    EXPECT_EQ(filters_.back(), "Excel Files(*.xls)");
    // The edit holds "Kx.xls", but the file dialog is offered the bare "Kx" and gets the extension
    // separately.
    EXPECT_EQ(defaults_.back(), "xls Kx");
    EXPECT_EQ(PressOk("Z:\\home\\chosen.xls"), IDOK);
    EXPECT_EQ(dialog_->GetExportFileName(), CString("Z:\\home\\chosen.xls"));
}

// Without tabs (an empty mask) a bare name cannot be completed: the
// dialog stays and writes its run-log line.
TEST_F(DataOutputTest, ABareNameWithoutTabsKeepsTheDialogOpen) {
    Open(0);
    EXPECT_TRUE(Tabs().empty());
    EXPECT_EQ(PressOk("report"), -1);
    EXPECT_TRUE(boxes_.empty());
    // An unreadable log becomes an empty string, so the searches below fail with a clear message.
    const std::string log = plat::ReadFileContents((GetAppPath(kPathSetting) + "runlog.dat").str()).value_or("");
    EXPECT_NE(log.find(".\\DataOutput 行：63"), std::string::npos) << log;
    EXPECT_NE(log.find("文件输出TAB选择出错"), std::string::npos);
}

}  // namespace
