/*
 * Answers popup menus and message boxes through ModalHook instead of through input. Choose
 * installs a hook that notes the request and names a command; Track then opens the menu, and the
 * frame's log shows which updates and commands reached it. The tests compare the answer with that
 * log, including choices that are refused, and the last one checks how nested hooks replace each
 * other and serve another thread.
 */
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/PopupMenuApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

// The three ids follow one another because the frame's map takes them as one range, from kOpen to
// kLocked.
constexpr UINT kOpen = 500;
constexpr UINT kNested = 501;
constexpr UINT kLocked = 502;

// Disables kLocked in its menu updates and notes what it updates and runs.
class PopupOwnerFrame : public CFrameWnd {
public:
    std::vector<std::string> log;

protected:
    void OnUpdateAny(CCmdUI* ui) {
        log.push_back("update " + std::to_string(ui->m_nID));
        ui->Enable(ui->m_nID != kLocked);
    }
    void OnCommandAny(UINT id) { log.push_back("command " + std::to_string(id)); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PopupOwnerFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI_RANGE(kOpen, kLocked, &PopupOwnerFrame::OnUpdateAny)
    ON_COMMAND_RANGE(kOpen, kLocked, &PopupOwnerFrame::OnCommandAny)
END_MESSAGE_MAP()

// [500, popup [501, 502]]
class ModalHookTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        frame_ = MakeFrame<PopupOwnerFrame>();
        ASSERT_TRUE(frame_);
        menu_.CreatePopupMenu();
        menu_.AppendMenu(MF_STRING, kOpen, "打开");
        CMenu nested;
        nested.CreatePopupMenu();
        nested.AppendMenu(MF_STRING, kNested, "子项");
        nested.AppendMenu(MF_STRING, kLocked, "锁定");
        // Detach hands the submenu over to menu_. Otherwise nested's destructor would destroy it
        // at the end of SetUp.
        menu_.AppendMenu(MF_POPUP, nested.Detach().value, "更多");
    }

    // Chooses the command, noting the request.
    void Choose(UINT id) {
        // emplace ends the previous Scope before it starts the new one, so a test can call Choose
        // repeatedly without stacking hooks.
        hook_.emplace([this, id](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            seen_ = request;
            return id;
        });
    }
    UINT Track(UINT flags) { return menu_.TrackPopupMenu(flags, 40, 60, frame_); }

    PopupOwnerFrame* frame_ = nullptr;
    CMenu menu_;
    std::optional<plat::ModalHook::Scope> hook_;
    plat::ModalRequest seen_;
};

TEST_F(ModalHookTest, ChosenCommandIsReturnedAfterTheMenusOnItsWayWereUpdated) {
    Choose(kNested);
    EXPECT_EQ(Track(TPM_RETURNCMD | TPM_RIGHTBUTTON), kNested);
    EXPECT_EQ(seen_.kind, plat::ModalKind::PopupMenu);
    EXPECT_EQ(seen_.menu, menu_.m_hMenu);
    EXPECT_EQ(seen_.owner, frame_->m_hWnd);
    EXPECT_EQ(seen_.style, TPM_RETURNCMD | TPM_RIGHTBUTTON);
    EXPECT_EQ(seen_.point.x, 40);
    EXPECT_EQ(seen_.point.y, 60);
    // 501 appears twice: the popup entry has no command of its own and is updated under the id of
    // its first item, then the submenu updates 501 and 502 themselves. No command is logged, since
    // TPM_RETURNCMD hands it to the caller.
    EXPECT_EQ(frame_->log, (std::vector<std::string>{"update 500", "update 501", "update 501", "update 502"}));
}

TEST_F(ModalHookTest, DisabledMissingOrDeclinedChoicesChooseNothing) {
    // The frame's update handler disables kLocked, so naming it counts as no choice; 999 is not in
    // the menu at all.
    Choose(kLocked);
    EXPECT_EQ(Track(TPM_RETURNCMD), 0u);
    Choose(999);
    EXPECT_EQ(Track(TPM_RETURNCMD | TPM_NONOTIFY), 0u);
    // A declined request is tracked as for a user, whom cancel mode interrupts.
    hook_.emplace([](const plat::ModalRequest&) { return std::nullopt; });
    // Posted before tracking starts, so the menu loop finds it waiting and ends; without it
    // nothing here would close the menu.
    PostMessage(frame_->m_hWnd, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(Track(TPM_RETURNCMD), 0u);
}

TEST_F(ModalHookTest, WithoutReturnCommandTheChoiceIsPostedToTheOwner) {
    Choose(kOpen);
    EXPECT_TRUE(Track(TPM_NONOTIFY));
    // The command is still in the queue at this point. Pump delivers it, and the frame is asked
    // for an update of 500 just before the command runs.
    EXPECT_TRUE(frame_->log.empty());
    Pump();
    EXPECT_EQ(frame_->log, (std::vector<std::string>{"update 500", "command 500"}));
}

TEST_F(ModalHookTest, ScopesRestoreThePreviousAnswerAndServeEveryThread) {
    plat::ModalHook::Scope outer([](const plat::ModalRequest&) -> std::optional<INT_PTR> { return 1; });
    {
        plat::ModalHook::Scope inner([](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            // Declining is an answer too: for other kinds the inner hook gives nullopt, and the
            // outer hook's 1 is not used until the inner scope ends.
            return request.kind == plat::ModalKind::MessageBox ? std::optional<INT_PTR>(6) : std::nullopt;
        });
        plat::ModalRequest box;
        box.kind = plat::ModalKind::MessageBox;
        std::optional<INT_PTR> fromWorker;
        std::thread worker([&] { fromWorker = plat::ModalHook::Answer(box); });
        // Joined before fromWorker is read, so the worker has finished writing it.
        worker.join();
        EXPECT_EQ(fromWorker, 6);
        EXPECT_EQ(plat::ModalHook::Answer(plat::ModalRequest{}), std::nullopt);
    }
    EXPECT_EQ(plat::ModalHook::Answer(plat::ModalRequest{}), 1);
}

}  // namespace
}  // namespace afxtest
