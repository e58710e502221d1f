/*
 * Checks the dialog that links one unit of a split page to others. The fixture builds a page from
 * a template, a document and a splitter with three panes, and puts its own window procedure over
 * that of the root window. The dialog's modal loop reports its idling there, which runs the steps
 * queued with IdleScript::Then; they must be queued before the command or DoModal that opens the
 * dialog. What was linked is then read from the page registry's ini file.
 */
#include <string>
#include <vector>

#include "chart/core/PageInfo.h"
#include "foundation/IniFile.h"
#include "foundation/ViewFlagBits.h"
#include "frame/CChildFrame.h"
#include "platform/afx/CCreateContext.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CPageRegistry.h"
#include "shell/COrielDoc.h"
#include "shell/PageEntry.h"
#include "shell/PageTypeApi.h"
#include "shell/ST_SplitterWnd.h"
#include "tests/support/ui/DialogItems.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/views/AnalysisPageFixture.h"
#include "tools/settings/CDlgFieldChooser.h"
#include "views/CKxSplitViewBase.h"
#include "views/CViewCutPage.h"

namespace toolstest {

// The page a unit's tab shows: titled, opening nothing.
class CLinkedContentView : public CViewCutPage {
    DECLARE_DYNCREATE(CLinkedContentView)
public:
    int OpenPage(const PageInfo&, BOOL, BOOL, int, int, BOOL) override { return 0; }
    CString GetTitleText() override { return "内容"; }
};
IMPLEMENT_DYNCREATE(CLinkedContentView, CViewCutPage)

namespace {

using Rows = std::vector<std::string>;

// The page frame's own procedure, which the frame keeps under the test's:
// the dialog's modal loop tells the frame it idles, and the test's idle
// script runs then.
WNDPROC g_linkFrameProc = nullptr;

// Runs the script first and then passes the message on, so the frame still handles everything it
// did before.
LRESULT LinkFrameIdleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE) testsupport::IdleScript::OnEnterIdle(hwnd, message, wParam, lParam);
    return CallWindowProc(g_linkFrameProc, hwnd, message, wParam, lParam);
}

constexpr UINT kLinkSplitterId = 0xE900 + 41;
constexpr char kLinkPageName[] = "联动分析页";
constexpr DWORD kLinkFlags = viewflag::kTitleLine | viewflag::kTipCaption |
                             viewflag::kLinking;

// A named split page of three units side by side; the first two show a
// tab, the third is empty.
class PageLinksTest : public viewstest::AnalysisPageTest {
protected:
    void SetUp() override {
        AnalysisPageTest::SetUp();
        template_ = std::make_unique<CKxMultiDocTemplate>(129, RUNTIME_CLASS(COrielDoc), RUNTIME_CLASS(CChildFrame),
                                                          RUNTIME_CLASS(CViewCutPage));
        document_ = template_->CreateNewDocument();
        // The entry names the page, and the same name is the ini section that StoredLinks reads.
        PageEntry entry;
        entry.pageType = kPageTypeSplit;
        entry.name = kLinkPageName;
        frame_ = static_cast<CChildFrame*>(template_->CreateNewFrame(document_, nullptr, &entry));
        ASSERT_NE(frame_, nullptr);
        template_->InitialUpdateFrame(frame_, document_, TRUE);
        ASSERT_TRUE(splitter_.CreateStatic(frame_, 1, 3, WS_CHILD | WS_VISIBLE, kLinkSplitterId));
        for (int col = 0; col < 3; ++col) {
            CCreateContext context;
            ASSERT_TRUE(splitter_.CreateView(0, col, RUNTIME_CLASS(CKxSplitViewBase), CSize(160, 300), &context));
            // The units are made after InitialUpdateFrame has run, so each is sent its own
            // WM_INITIALUPDATE.
            Unit(col)->SendMessage(WM_INITIALUPDATE);
            frame_->AddPageView(Unit(col));
        }
        splitter_.MoveWindow(0, 0, 480, 300);
        PageInfo page;
        // The last unit gets no content, which gives the dialog an empty unit to leave out.
        for (int col = 0; col < 2; ++col) {
            Unit(col)->InsertContent({RUNTIME_CLASS(CLinkedContentView), "内容", 40531, &page});
        }
        Pump();
        hook_.reset();
        // WM_ENTERIDLE goes to the window that owns the dialog, so the root window is the one to
        // subclass. The old procedure is kept in a global because a window procedure is a free
        // function and cannot reach the fixture.
        root_ = ::GetAncestor(Unit(0)->m_hWnd, GA_ROOT);
        g_linkFrameProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(root_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LinkFrameIdleProc)));
        testsupport::IdleScript::Reset([] { EndOpenDialog(); });
    }
    void TearDown() override {
        // The old procedure goes back before the base class tears down. The check also covers a
        // SetUp that stopped early, since root_ is sure to have a value only when g_linkFrameProc
        // is set.
        if (g_linkFrameProc != nullptr) SetWindowLongPtr(root_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_linkFrameProc));
        g_linkFrameProc = nullptr;
        AnalysisPageTest::TearDown();
    }

    CKxSplitViewBase* Unit(int col) { return dynamic_cast<CKxSplitViewBase*>(splitter_.GetPane(0, col)); }
    // The unit's number in decimal, which is also the key of its links in the ini file.
    CString Id(int col) {
        CString id;
        id.Format("%i", Unit(col)->GetUnitId());
        return id;
    }
    std::string Title(int col) { return "分析单元：" + Id(col).str(); }
    std::string StoredLinks(int col) {
        return IniGetString(kLinkPageName, Id(col), "", GetPageRegistry()->GetIniPath()).str();
    }
    DWORD Flags(int col) { return Unit(col)->GetViewFlags() & kLinkFlags; }
    void ClickButton(int id) {
        CRect client;
        ::GetClientRect(testsupport::ActiveDialogItem(id), &client);
        Click(testsupport::ActiveDialogItem(id), client.CenterPoint());
    }
    void SelectAvailable(int row) {
        ::SendMessage(testsupport::ActiveDialogItem(CDlgFieldChooser::kAvailableList), LB_SETCURSEL, row, 0);
    }

    CChildFrame* frame_ = nullptr;
    HWND root_;
    ST_SplitterWnd splitter_;
};

TEST_F(PageLinksTest, LinkSettingsPickTheOtherCaptionedUnitsAndKeepThemForThePage) {
    const std::string other = "1、" + Title(1);
    testsupport::IdleScript::Then([&] {
        CString caption;
        CWnd::FromHandle(::GetActiveWindow())->GetWindowText(caption);
        EXPECT_EQ(caption.str(), "请给\" " + Title(0) + " \"设定关联页面");
        // While the dialog is open, both units with content carry linking flags, but only the one
        // being linked has kTipCaption as well. All of these flags are cleared again once the
        // dialog closes.
        EXPECT_EQ(Flags(0), kLinkFlags);
        EXPECT_EQ(Flags(1), kLinkFlags & ~viewflag::kTipCaption);
        EXPECT_EQ(testsupport::ActiveDialogListBoxRows(CDlgFieldChooser::kAvailableList), Rows{other})
            << "neither the unit itself nor the empty one";
        EXPECT_TRUE(testsupport::ActiveDialogListBoxRows(CDlgFieldChooser::kChosenList).empty());
        SelectAvailable(0);
        ClickButton(CDlgFieldChooser::kAddButton);
        EXPECT_EQ(testsupport::ActiveDialogListBoxRows(CDlgFieldChooser::kChosenList), Rows{other});
        ClickButton(IDOK);
    });
    // Returns only after the dialog has closed, so the script is finished and the ini file written
    // by the next lines.
    EXPECT_EQ(Unit(0)->OnUnitCommand({CKxSplitViewBase::kLinkSettingsCommand, 0, 0}), 1);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    // The stored text is the linked unit's number and a comma, not its title.
    EXPECT_EQ(StoredLinks(0), Id(1).str() + ",");
    for (int col = 0; col < 3; ++col) EXPECT_EQ(Flags(col), 0u) << col;

    // Opened again, the linked unit is chosen; emptied and cancelled, the
    // links stay.
    testsupport::IdleScript::Then([&] {
        EXPECT_EQ(testsupport::ActiveDialogListBoxRows(CDlgFieldChooser::kChosenList), Rows{other});
        // This changes the two lists alone. The links are written on OK, so after Cancel the old
        // one is still in the file.
        ClickButton(CDlgFieldChooser::kRemoveAllButton);
        EXPECT_TRUE(testsupport::ActiveDialogListBoxRows(CDlgFieldChooser::kChosenList).empty());
        EXPECT_EQ(testsupport::ActiveDialogListBoxRows(CDlgFieldChooser::kAvailableList), Rows{other});
        ClickButton(IDCANCEL);
    });
    Unit(0)->OnUnitCommand({CKxSplitViewBase::kLinkSettingsCommand, 0, 0});
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_EQ(StoredLinks(0), Id(1).str() + ",");
}

TEST_F(PageLinksTest, WithoutAUnitAsParentTheListsStayEmpty) {
    // The frame is not a unit, so there is nothing to link from. OK still closes the dialog, but
    // stores nothing for the first unit.
    CDlgFieldChooser dialog(frame_, CDlgFieldChooser::kPageLinksTemplate);
    testsupport::IdleScript::Then([&] {
        EXPECT_TRUE(testsupport::ActiveDialogListBoxRows(CDlgFieldChooser::kAvailableList).empty());
        ClickButton(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(StoredLinks(0), "");
}

}  // namespace
}  // namespace toolstest
