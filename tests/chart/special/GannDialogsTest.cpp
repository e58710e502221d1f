/*
 * Runs the two Gann parameter dialogs as real modal windows and plays the user from inside
 * DoModal. Steps queued with Then run while the dialog is idle; they read and fill its controls
 * and press OK. A failed check opens a message box, which the hook records and answers, and the
 * dialog stays open for the next step. Accepted input lands in the record the dialog was given.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/special/CDlgGannHexagon.h"
#include "chart/special/CDlgGannSquareParam.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DateTimeConstants.h"
#include "platform/win/ModalHook.h"
#include "tests/support/ui/DialogItems.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/support/ui/UiTest.h"

namespace ganntest {
namespace {

class GannDialogsTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        app_ = std::make_unique<CWinApp>();
        owner_ = MakeTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 800, 600});
        Pump();
        // A modal dialog sends WM_ENTERIDLE to its owner when its message queue is empty. This is
        // what runs the queued steps, so the dialogs must be owned by this window.
        Handle(owner_, WM_ENTERIDLE, testsupport::IdleScript::OnEnterIdle);
        // Once no steps are left the open dialog is ended, so a dialog that refuses to close
        // cannot hang the run.
        testsupport::IdleScript::Reset([] { EndOpenDialog(); });
        // Only message boxes are answered here; returning nullopt for other requests lets the
        // dialog itself open.
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::MessageBox) return std::nullopt;
            boxes_.push_back(std::string(request.caption.GetString()) + ": " + request.text.GetString());
            return IDOK;
        });
    }
    void TearDown() override {
        // The hook's function captures this fixture, so it is removed before anything it could be
        // called for is torn down.
        hook_.reset();
        app_.reset();
        UiTest::TearDown();
    }

    static void Then(std::function<void()> step) { testsupport::IdleScript::Then(std::move(step)); }
    static HWND Item(int id) { return testsupport::ActiveDialogItem(id); }
    static std::string Text(int id) { return testsupport::ActiveDialogItemText(id).GetString(); }
    static void SetText(int id, const char* text) { ::SetWindowText(Item(id), text); }
    static int Selection(int id) { return static_cast<int>(::SendMessage(Item(id), CB_GETCURSEL, 0, 0)); }
    static void Select(int id, int index) { ::SendMessage(Item(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0); }
    static void PressOk() { ::SendMessage(::GetActiveWindow(), WM_COMMAND, IDOK, 0); }

    std::unique_ptr<CWinApp> app_;
    HWND owner_;
    std::vector<std::string> boxes_;
    std::optional<plat::ModalHook::Scope> hook_;
};

TEST_F(GannDialogsTest, TheSquareDialogShowsTheRecordAndChecksEachNumber) {
    GannSquareParams record{12.34, 0.1, 25, 1, 1, 1};
    CDlgGannSquareParam dialog(CWnd::FromHandle(owner_), &record);
    Then([&] {
        EXPECT_EQ(Text(10296), "0.100");
        EXPECT_EQ(Text(10295), "12.340");
        // 25 lies nine steps of two above the 7 shown in the first row.
        EXPECT_EQ(Selection(10297), 9) << "\"25 *\"";
        EXPECT_EQ(Selection(10042), 1);
        EXPECT_EQ(Selection(10043), 1);
        EXPECT_EQ(::SendMessage(Item(10131), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(testsupport::ActiveDialogComboRows(10297).front(), "7 *");
        SetText(10296, "12a");
        PressOk();
    });
    Then([&] {
        EXPECT_EQ(boxes_, std::vector<std::string>{"提示: 步长输入不合法!"});
        // Spaces around a number are accepted. The step and the cell count are stored before the
        // start price is found wrong, so the record is already partly changed while the dialog is
        // still open.
        SetText(10296, " 0.5 ");
        SetText(10295, "1..2x");
        Select(10297, 0);
        PressOk();
    });
    Then([&] {
        EXPECT_EQ(boxes_.back(), "提示: 起始价格输入不合法!");
        EXPECT_DOUBLE_EQ(record.step, 0.5) << "what passed before stays in the record";
        EXPECT_EQ(record.cellCount, 7);
        SetText(10295, "");
        Select(10042, 0);
        Select(10043, 0);
        ::SendMessage(Item(10131), BM_SETCHECK, BST_UNCHECKED, 0);
        PressOk();
    });
    // The steps above were merely queued; they run during this call, while the locals they capture
    // by reference are still alive.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_DOUBLE_EQ(record.startPrice, 0.0) << "an empty start price reads 0";
    EXPECT_EQ(record.algorithm, 0);
    EXPECT_EQ(record.layout, 0);
    EXPECT_EQ(record.showNumbers, 0);
}

TEST_F(GannDialogsTest, TheHexagonDialogTakesDateStartAndCoefficient) {
    GannHexagonParams record{12.34, 10.0, 20260321};
    CDlgGannHexagon dialog(CWnd::FromHandle(owner_), &record);
    Then([&] {
        EXPECT_EQ(Text(10036), "12.340");
        EXPECT_EQ(Text(10042), "10.000");
        SYSTEMTIME shown{};
        ::SendMessage(Item(10132), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown));
        EXPECT_EQ(shown.wYear * 10000 + shown.wMonth * 100 + shown.wDay, 20260321);
        SetText(10036, "1x");
        PressOk();
    });
    Then([&] {
        // A leading plus sign is accepted. The start price now passes, so the check moves on to
        // the coefficient and the second message names that one.
        SetText(10036, "+8.5");
        SetText(10042, "ten");
        PressOk();
    });
    Then([&] {
        SYSTEMTIME june{};
        june.wYear = 2026, june.wMonth = 6, june.wDay = 21;
        ::SendMessage(Item(10132), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&june));
        SetText(10042, "1000");
        PressOk();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"提示: 起始价格输入不合法!", "提示: 变换系数输入不合法!"}));
    EXPECT_DOUBLE_EQ(record.startPrice, 8.5);
    EXPECT_DOUBLE_EQ(record.coefficient, 1000.0);
    EXPECT_EQ(record.date, 20260621);
}

TEST_F(GannDialogsTest, WithoutARecordOkDoesNothing) {
    CDlgGannSquareParam dialog(CWnd::FromHandle(owner_), nullptr);
    Then([] { PressOk(); });
    // Without a record OK neither stores anything nor closes the dialog. The script then runs out,
    // and its closing step gives the result -2.
    Then([] { EXPECT_NE(::GetActiveWindow(), HWND()) << "still open"; });
    EXPECT_EQ(dialog.DoModal(), -2) << "ended by the script";
}

}  // namespace
}  // namespace ganntest
