/*
 * Checks how menu commands and menu updates sent to the main window reach the view of the active
 * chart page. The tests put a record and a view kind straight into the view, then either ask the
 * handlers for an item's state or send a command. The item object notes what the handlers set, and
 * the view notes the F5 keys it receives.
 */
#include <memory>
#include <optional>
#include <vector>

#include "chart/core/PageInfo.h"
#include "frame/PageViewCommands.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CWinApp.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/CKxMultiDocTemplate.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CViewCutPage.h"

// A page view that keeps the keys it is sent and answers the rest itself.
class CKeyNotingPageView : public CViewCutPage {
    DECLARE_DYNCREATE(CKeyNotingPageView)
public:
    std::vector<LPARAM> f5Keys;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Notes the key's lParam and still passes the message on, so the view behaves as its base
        // class does.
        if (message == WM_KEYDOWN && wParam == VK_F5) f5Keys.push_back(lParam);
        return CViewCutPage::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(CKeyNotingPageView, CViewCutPage)

namespace {

// What an update handler made of an item.
class PageItemUpdate : public CCmdUI {
public:
    // The three setters store the value and touch no menu. An empty optional means that no handler
    // set that state, which differs from a handler setting FALSE.
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetCheck(int nCheck) override { checked = nCheck; }
    void SetRadio(BOOL bOn) override { radio = bOn; }
    std::optional<BOOL> enabled;
    std::optional<int> checked;
    std::optional<BOOL> radio;
};

// A chart page whose view the main frame's system commands ask.
class PageCommandsTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        PageAppTest::SetUp();
        if (HasFatalFailure()) return;
        frame_ = viewtest::OpenLinkedPage("CKeyNotingPageView", 3, &template_);
        ASSERT_NE(frame_, nullptr);
        view_ = dynamic_cast<CKeyNotingPageView*>(frame_->GetActivePageView());
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        if (frame_) frame_->DestroyWindow();
        PageAppTest::TearDown();
    }

    // The record of the type (flags in the high half) and sub-code.
    void ShowRecord(std::uint32_t pageWord, std::uint32_t subCode, int kind) {
        PageInfo record;
        record.pageWord = pageWord;
        record.secondWord = subCode;
        // Sets the record and the kind without opening the page, so the rules are tested on these
        // two values alone.
        view_->SetPageInfo(record);
        view_->SetPageKind(kind);
    }
    // As the main menu sends and updates them: through the main frame.
    static void Send(UINT id) { AfxGetMainWnd()->SendMessage(WM_COMMAND, id, 0); }
    static PageItemUpdate Update(UINT id) {
        PageItemUpdate update;
        update.m_nID = id;
        // FALSE keeps DoUpdate from disabling an item that has no handler, so a noted value comes
        // from a handler.
        update.DoUpdate(AfxGetMainWnd(), FALSE);
        return update;
    }

    std::unique_ptr<CKxMultiDocTemplate> template_;
    CLinkedPageFrame* frame_ = nullptr;
    CKeyNotingPageView* view_ = nullptr;
};

TEST_F(PageCommandsTest, TheMenuRulesReadThePageViewsObject) {
    ShowRecord(0x10000 | 131, 9, viewkind::kStockKLine);
    EXPECT_EQ(Update(29852).radio, TRUE) << "the period is the record's sub-code";
    EXPECT_EQ(Update(29849).radio, FALSE);
    EXPECT_EQ(Update(30090).enabled, TRUE) << "line tools on a K-line page";
    EXPECT_EQ(Update(30040).enabled, TRUE) << "the record of a report exports";
    EXPECT_EQ(Update(29981).checked, 0);
    view_->SetViewFlags(0x8000, FALSE);
    EXPECT_EQ(Update(29981).checked, 1) << "pan mode";

    ShowRecord(144, 0, viewkind::kTrend);
    EXPECT_EQ(Update(30090).enabled, FALSE);
    EXPECT_EQ(Update(29940).enabled, TRUE) << "several days of trend on a trend page";
    EXPECT_EQ(Update(30012).enabled, FALSE) << "an analysis report page";
}

TEST_F(PageCommandsTest, ThePageRecordKeyGoesOnlyToItsPageType) {
    ShowRecord(104, 0, viewkind::kStockKLine);
    Send(29843);
    EXPECT_TRUE(view_->f5Keys.empty());
    // The type is compared without the flags in the high half: 0x10000 | 105 counts as type 105,
    // while 104 before it got no key.
    ShowRecord(0x10000 | 105, 0, viewkind::kStockKLine);
    Send(29843);
    // The key's lParam says where it came from: the high word 0x7493 is the command, 29843, and
    // the low word is the registered parent message.
    EXPECT_EQ(view_->f5Keys, std::vector<LPARAM>{static_cast<LPARAM>((0x7493 << 16) | g_msgParent)});
}

}  // namespace
