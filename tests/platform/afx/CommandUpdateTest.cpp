/*
 * Sends a frame the message that a popup menu is about to show, then checks the menu's contents
 * and which items were updated. The walk over the items and the handlers share the position in
 * CCmdUI's m_nIndex and m_nIndexMax. Some handlers only set an item's state, while others insert
 * or delete items in mid-walk, with or without correcting the index. Since the handlers log
 * through Note, the order of ids shows whether an item was skipped, visited twice or missed.
 */
#include <string>
#include <vector>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/detail/MenuCommandUpdate.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

constexpr UINT kStylePlaceholder = 40612;
constexpr UINT kFirstStyle = 40613;
constexpr UINT kLinkPlaceholder = 28574;
constexpr UINT kFirstLink = 28575;
constexpr UINT kSelfDeleting = 200;
constexpr UINT kRunaway = 300;
constexpr UINT kMenuKiller = 301;

// A frame whose update handlers do what the program's handlers do to
// their menus; every update is logged.
class UpdatingFrame : public CFrameWnd {
public:
    std::vector<UINT> updated;
    // How many entries the list handlers put in; the expected ids in the tests follow from these
    // two counts.
    int styles = 3;
    int links = 2;

protected:
    void OnUpdateDisable(CCmdUI* ui) { Note(ui)->Enable(FALSE); }
    void OnUpdateCheck(CCmdUI* ui) { Note(ui)->SetCheck(1); }
    void OnUpdateRadio(CCmdUI* ui) { Note(ui)->SetRadio(TRUE); }
    void OnUpdateText(CCmdUI* ui) { Note(ui)->SetText("新文字"); }
    // Gives id 105 a command handler but no update handler, which is enough to keep its item
    // enabled.
    void OnCommandOnly() {}
    void OnCommandRange(UINT) {}
    void OnUpdateAny(CCmdUI* ui) { Note(ui); }

    // Replaces the placeholder by the style list, stepping the index past it.
    void OnUpdateStyles(CCmdUI* ui) {
        // Without m_pMenu there is no menu to rewrite, and with m_pSubMenu set the update is for a
        // popup item that stands for its first command, not for the placeholder itself.
        if (!Note(ui)->m_pMenu || ui->m_pSubMenu) return;
        for (int i = 0; i < styles; ++i) {
            const CString text = std::to_string(i + 1).c_str();
            ui->m_pMenu->InsertMenu(ui->m_nIndex + i, MF_BYPOSITION, kFirstStyle + i, text);
        }
        // With the placeholder at 1 and three styles, the entries go in at 1 to 3 and the index
        // becomes 4, where the placeholder now stands. Deleting it and stepping back gives 3, the
        // last style, so the walk's own step lands on the old next item at 4.
        ui->m_nIndex += styles;
        ui->m_pMenu->DeleteMenu(kStylePlaceholder, MF_BYCOMMAND);
        ui->m_nIndex -= 1;
        // The walk's end must follow the new item count, or the items pushed down by the list
        // would fall outside it.
        ui->m_nIndexMax = ui->m_pMenu->GetMenuItemCount();
    }
    // Deletes the placeholder and appends the links at the end, stepping
    // the index over them.
    void OnUpdateLinks(CCmdUI* ui) {
        if (!Note(ui)->m_pMenu || ui->m_pSubMenu) return;
        ui->m_pMenu->DeleteMenu(kLinkPlaceholder, MF_BYCOMMAND);
        // With the placeholder at 1 the index drops to 0, and two appended links raise it to 2.
        // The walk then steps to 3, which equals the new count, and ends without updating the
        // links.
        ui->m_nIndex -= 1;
        for (int i = 0; i < links; ++i) {
            ui->m_pMenu->AppendMenu(MF_BYPOSITION, kFirstLink + i, "链接");
            ui->m_nIndex += 1;
        }
        ui->m_nIndexMax = ui->m_pMenu->GetMenuItemCount();
    }
    // Leaves the index as it is, so the walk itself has to notice that the item has gone.
    void OnUpdateSelfDeleting(CCmdUI* ui) { Note(ui)->m_pMenu->DeleteMenu(kSelfDeleting, MF_BYCOMMAND); }
    // Each insertion at the front pushes this item down one place, so the walk's next step meets
    // it again and would do so without end.
    void OnUpdateRunaway(CCmdUI* ui) { Note(ui)->m_pMenu->InsertMenu(0, MF_BYPOSITION, 1, "x"); }
    void OnUpdateMenuKiller(CCmdUI* ui) { Note(ui)->m_pMenu->DestroyMenu(); }

    DECLARE_MESSAGE_MAP()

private:
    // Returns its argument so that a handler can log and act in one expression.
    CCmdUI* Note(CCmdUI* ui) {
        updated.push_back(ui->m_nID);
        return ui;
    }
};

// Id 104 is left out on purpose of the checks: having no handler at all, it must end up disabled.
// The style and link ranges log their ids, so an inserted entry that the walk wrongly visited
// would show.
BEGIN_MESSAGE_MAP(UpdatingFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(100, &UpdatingFrame::OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(101, &UpdatingFrame::OnUpdateCheck)
    ON_UPDATE_COMMAND_UI(102, &UpdatingFrame::OnUpdateRadio)
    ON_UPDATE_COMMAND_UI(103, &UpdatingFrame::OnUpdateText)
    ON_COMMAND_RANGE(101, 103, &UpdatingFrame::OnCommandRange)
    ON_COMMAND(105, &UpdatingFrame::OnCommandOnly)
    ON_UPDATE_COMMAND_UI_RANGE(106, 199, &UpdatingFrame::OnUpdateAny)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstLink, kFirstLink + 9, &UpdatingFrame::OnUpdateAny)
    ON_UPDATE_COMMAND_UI_RANGE(kFirstStyle, kFirstStyle + 20, &UpdatingFrame::OnUpdateAny)
    ON_UPDATE_COMMAND_UI(kStylePlaceholder, &UpdatingFrame::OnUpdateStyles)
    ON_UPDATE_COMMAND_UI(kLinkPlaceholder, &UpdatingFrame::OnUpdateLinks)
    ON_UPDATE_COMMAND_UI(kSelfDeleting, &UpdatingFrame::OnUpdateSelfDeleting)
    ON_UPDATE_COMMAND_UI(kRunaway, &UpdatingFrame::OnUpdateRunaway)
    ON_UPDATE_COMMAND_UI(kMenuKiller, &UpdatingFrame::OnUpdateMenuKiller)
END_MESSAGE_MAP()

class CommandUpdateTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        frame_ = MakeFrame<UpdatingFrame>();
        ASSERT_TRUE(frame_);
        ASSERT_TRUE(popup_.CreatePopupMenu());
    }

    void Add(std::initializer_list<UINT> ids) {
        // An id of 0 stands for a separator.
        for (UINT id : ids) popup_.AppendMenu(id ? MF_STRING : MF_SEPARATOR, id, "项");
    }
    // What the frame does when the popup is about to show.
    void Show() { frame_->SendMessage(WM_INITMENUPOPUP, popup_.m_hMenu.value, 0); }
    std::vector<UINT> Ids() const {
        std::vector<UINT> ids;
        for (UINT i = 0; i < popup_.GetMenuItemCount(); ++i) ids.push_back(popup_.GetMenuItemID(static_cast<int>(i)));
        return ids;
    }
    UINT State(UINT id) const { return popup_.GetMenuState(id, MF_BYCOMMAND); }

    UpdatingFrame* frame_ = nullptr;
    CMenu popup_;
};

TEST_F(CommandUpdateTest, HandlersSetStatesAndItemsWithoutAHandlerAreDisabled) {
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 100, "首项");
    Add({100, 101, 0, 102, 103, 104, 105});
    // Detach hands the submenu's handle over to the popup, so that sub's destructor does not
    // destroy it too.
    popup_.AppendMenu(MF_POPUP, sub.Detach().value, "子菜单");
    Show();
    EXPECT_EQ(State(100), MF_GRAYED | MF_DISABLED);
    EXPECT_EQ(State(101), MF_CHECKED);
    MENUITEMINFO radio;
    radio.fMask = MIIM_FTYPE | MIIM_STATE;
    popup_.GetMenuItemInfo(102, &radio);
    EXPECT_EQ(radio.fType, MFT_RADIOCHECK);
    EXPECT_EQ(radio.fState, MFS_CHECKED);
    CString text;
    popup_.GetMenuString(103, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "新文字");
    EXPECT_EQ(State(104), MF_GRAYED | MF_DISABLED);
    EXPECT_EQ(State(105), 0u);
    // The popup stands for its first command and is never disabled through it.
    EXPECT_EQ(popup_.GetMenuState(7, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED), 0u);
    // The last 100 comes from the submenu's first command. The separator, 104 and 105 leave no
    // entry, as no update handler runs for them.
    EXPECT_EQ(frame_->updated, (std::vector<UINT>{100, 101, 102, 103, 100}));
}

TEST_F(CommandUpdateTest, ListInsertedAtAPlaceholderIsSkippedAndTheWalkGoesOn) {
    Add({106, kStylePlaceholder, 107});
    Show();
    EXPECT_EQ(Ids(), (std::vector<UINT>{106, kFirstStyle, kFirstStyle + 1, kFirstStyle + 2, 107}));
    EXPECT_EQ(frame_->updated, (std::vector<UINT>{106, kStylePlaceholder, 107}));
}

TEST_F(CommandUpdateTest, IndexAHandlerMovesOverAppendedEntriesIsKept) {
    Add({108, kLinkPlaceholder});
    Show();
    EXPECT_EQ(Ids(), (std::vector<UINT>{108, kFirstLink, kFirstLink + 1}));
    EXPECT_EQ(frame_->updated, (std::vector<UINT>{108, kLinkPlaceholder}));
}

TEST_F(CommandUpdateTest, ItemDeletingItselfWithoutSayingSoDoesNotHideTheNext) {
    Add({kSelfDeleting, 109});
    // After the deletion 109 slides from position 1 to 0, where a plain step forward would miss
    // it.
    Show();
    EXPECT_EQ(Ids(), std::vector<UINT>{109});
    EXPECT_EQ(frame_->updated, (std::vector<UINT>{kSelfDeleting, 109}));
}

TEST_F(CommandUpdateTest, RunawayAndMenuDestroyingHandlersEndTheWalk) {
    Add({kRunaway});
    Show();
    EXPECT_EQ(frame_->updated.size(), static_cast<std::size_t>(plat::detail::MenuCommandUpdate::kMaxUpdates));
    CMenu doomed;
    doomed.CreatePopupMenu();
    doomed.AppendMenu(MF_STRING, kMenuKiller, "x");
    doomed.AppendMenu(MF_STRING, 110, "y");
    // The runaway test has filled the log, so it must be emptied before the second walk.
    frame_->updated.clear();
    frame_->SendMessage(WM_INITMENUPOPUP, doomed.m_hMenu.value, 0);
    // Id 110 has a logging handler, so its absence shows that the walk stopped when the menu was
    // destroyed.
    EXPECT_EQ(frame_->updated, std::vector<UINT>{kMenuKiller});
    EXPECT_FALSE(IsMenu(doomed.m_hMenu));
}

}  // namespace
}  // namespace afxtest
