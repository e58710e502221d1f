/*
 * Tests three services that share one window or one state across the program: the memo browser,
 * the history window and the guard that holds back the period prompt. The browser is made through
 * a factory registered in the widget services, and later calls reuse the same dialog until it is
 * destroyed. The history window is registered by pointer and forgotten when destroyed. Guards take
 * effect by their lifetime alone and may be nested.
 */
#include "platform/afx/CFrameWnd.h"
#include "platform/win/WindowApi.h"
#include "tests/widgets/WidgetTest.h"
#include "comm/StockCode.h"
#include "widgets/CMemoBrowseDialogBase.h"
#include "widgets/HistoryWindowApi.h"
#include "widgets/PeriodPromptGuard.h"
#include "widgets/WidgetServices.h"

namespace widgetstest {
namespace {

// The information layer's memo browser as it registers itself: made
// modeless on the confirm template, keeping the stock it shows.
class CTestMemoBrowser : public CMemoBrowseDialogBase {
public:
    CTestMemoBrowser(CWnd* pParent, CMemoBrowseDialogBase** ppSlot) : CMemoBrowseDialogBase(kConfirmDialog, pParent) {
        SetOwnerSlot(ppSlot);
        // Counts constructions, which is how the test tells a reused dialog from a new one.
        ++s_made;
    }
    // Keeps the address alone, so the caller's stock has to outlive the comparison.
    void SetStock(const StockCode* pStock, int) override { m_stock = pStock; }

    // Leaves the stock argument aside, so m_stock can change only through SetStock.
    static CMemoBrowseDialogBase* Make(CWnd* pParent, CMemoBrowseDialogBase** ppSlot, const StockCode*, int) {
        auto* dialog = new CTestMemoBrowser(pParent, ppSlot);
        dialog->Create(kConfirmDialog, pParent);
        return dialog;
    }

    static inline int s_made = 0;
    const StockCode* m_stock = nullptr;
};

using SharedWindowOpsTest = WidgetTest;

TEST_F(SharedWindowOpsTest, TheMemoBrowserIsOneDialogWhoseStockChangesUntilItCloses) {
    EXPECT_EQ(OpenMemoBrowseDialog(Owner(), nullptr, 0, FALSE), nullptr);  // nobody registered one
    GetWidgetServices().makeMemoBrowser = &CTestMemoBrowser::Make;
    CTestMemoBrowser::s_made = 0;
    // Both stocks hold the same value; the test tells them apart by address.
    const StockCode first{};
    const StockCode second{};
    auto* browser = static_cast<CTestMemoBrowser*>(OpenMemoBrowseDialog(Owner(), &first, 0, FALSE));
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->IsWindowVisible());
    // Minimised first, so that the next call has to restore the window as well as change its
    // stock.
    browser->ShowWindow(SW_MINIMIZE);
    EXPECT_EQ(OpenMemoBrowseDialog(Owner(), &second, 0, FALSE), browser);
    EXPECT_EQ(browser->m_stock, &second);
    EXPECT_FALSE(browser->IsIconic());
    // With TRUE as the last argument the existing dialog is kept but hidden, and no second one is
    // made.
    EXPECT_EQ(OpenMemoBrowseDialog(Owner(), &second, 0, TRUE), browser);
    EXPECT_FALSE(browser->IsWindowVisible());
    EXPECT_EQ(CTestMemoBrowser::s_made, 1);

    browser->DestroyWindow();  // the dialog deletes itself and clears the pointer
    CMemoBrowseDialogBase* again = OpenMemoBrowseDialog(Owner(), &first, 0, FALSE);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(CTestMemoBrowser::s_made, 2);
    again->DestroyWindow();
    // The services outlive this test, so the factory is taken out again for the tests that expect
    // none.
    GetWidgetServices().makeMemoBrowser = nullptr;
}

TEST_F(SharedWindowOpsTest, TheHistoryWindowIsDestroyedOnceAndForgotten) {
    DestroyHistoryWindow();  // none: nothing happens
    CFrameWnd* history = MakeFrame(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(history);
    // The handle is copied because the frame object is not to be touched once its window has been
    // destroyed.
    const HWND window = history->m_hWnd;
    SetHistoryWindow(history);
    DestroyHistoryWindow();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetHistoryWindow(), nullptr);
    // With the pointer forgotten, a second call finds nothing to destroy.
    DestroyHistoryWindow();
}

TEST_F(SharedWindowOpsTest, APeriodPromptGuardKeepsThePromptAwayWhileItLives) {
    EXPECT_TRUE(PeriodPromptGuard::IsPromptAllowed());
    {
        PeriodPromptGuard outer;
        {
            PeriodPromptGuard inner;
            EXPECT_FALSE(PeriodPromptGuard::IsPromptAllowed());
        }
        // The end of the inner guard must not lift the ban while the outer one lives; a plain flag
        // cleared by each destructor would fail here.
        EXPECT_FALSE(PeriodPromptGuard::IsPromptAllowed());
    }
    EXPECT_TRUE(PeriodPromptGuard::IsPromptAllowed());
}

}  // namespace
}  // namespace widgetstest
