/*
 * Checks how CXPButton draws itself and what its menu id makes a press do. A plain button sends
 * its parent a click, while an indicator or instrument button asks the active page, found through
 * the main frame, to fill a popup menu. CTestPageFrame stands in for that page and records what it
 * was asked for and handed. A modal hook answers the menus, so no real choice is needed. Tests
 * that open a page finish by destroying the main frame, after the last look at the page.
 */
#include <memory>
#include <optional>
#include <vector>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CFormulaMap.h"
#include "formula/PublicFormulaObjects.h"
#include "foundation/CPublicData.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CMDIChildWnd.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/InputApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowDataApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CXPButton.h"
#include "widgets/CXPMenu.h"
#include "widgets/CXPMenuHost.h"
#include "widgets/ColorTransformApi.h"

namespace widgetstest {
namespace {

constexpr int kButtonId = 950;

// A page frame with indicator and instrument menus.
class CTestPageFrame : public CMDIChildWnd, public CXPMenuHost {
public:
    BOOL FillIndicatorMenu(CMenu* pMenu, UINT nMenuId) override {
        asked.push_back(nMenuId);
        // The three entries cover the cases of a choice: no key at all, a key after the tab that
        // is in the formula table, and a key that is not.
        pMenu->AppendMenu(MF_STRING, 1, "无公式");
        pMenu->AppendMenu(MF_STRING, 2, "测试指标\tXPTEST");
        pMenu->AppendMenu(MF_STRING, 3, "未知指标\tNOSUCH");
        return TRUE;
    }
    BOOL FillMarketMenu(CMenu* pMenu) override {
        // The call carries no menu id, so the instrument id is noted in its place.
        asked.push_back(CXPButton::kInstrumentMenu);
        pMenu->AppendMenu(MF_STRING, 41001, "上证A股");
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Noted before the base class handles the message, which still gets it.
        if (message == g_msgCompileDragData) handed.emplace_back(wParam, lParam);
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> asked;
    std::vector<std::pair<WPARAM, LPARAM>> handed;
};

class XPButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        parent_ = MakeChild(owner_, 1, {10, 10, 400, 300});
        // Wrapping the parent in a CWnd sends its messages through the class library's handling.
        parentWnd_.SubclassWindow(parent_);
    }
    std::unique_ptr<CXPButton> Make(int menuId) {
        // Created as an ordinary push button; subclassing is what turns it into an owner-drawn
        // one.
        const HWND hwnd = MakeControl(WC_BUTTON, "指标", BS_PUSHBUTTON, {20, 20, 120, 44}, parent_, kButtonId);
        auto button = std::make_unique<CXPButton>(menuId);
        button->SubclassWindow(hwnd);
        return button;
    }
    // The main frame with one page open, as the program's main window.
    CTestPageFrame* OpenPage() {
        app_ = std::make_unique<CWinApp>();
        // Frame windows delete themselves when destroyed, so main_ and the page are plain pointers
        // and must not be deleted.
        main_ = new CMDIFrameWnd;
        // Away from the button, which the tests click.
        main_->Create(nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(500, 400, 1000, 700));
        // Makes the frame reachable as the application's main window.
        app_->m_pMainWnd = main_;
        auto* page = new CTestPageFrame;
        page->Create(nullptr, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, main_);
        Pump();
        return page;
    }
    // Draws the button into a recording context in the given state and returns one pixel as its
    // fill colour. The pixel is halfway across and two rows below the top.
    static COLORREF Fill(CXPButton& button, UINT state) {
        plat::RecordingDC dc(100, 24);
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_BUTTON;
        draw.itemState = state;
        draw.hDC = dc.GetSafeHdc();
        draw.rcItem = {0, 0, 100, 24};
        button.DrawItem(&draw);
        return dc.GetPixel(50, 2);
    }

    HWND parent_;
    CWnd parentWnd_;
    std::unique_ptr<CWinApp> app_;
    CMDIFrameWnd* main_ = nullptr;
};

TEST_F(XPButtonTest, TheButtonIsDrawnByStateAndLightsUpUnderThePointer) {
    auto button = Make(0);
    EXPECT_EQ(GetWindowLong(*button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    // The expected colours are worked out from the system colours, so no fixed values are needed.
    const COLORREF face = HLSTransform(GetSysColor(COLOR_BTNFACE), 20, 0);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(Fill(*button, 0), face);
    EXPECT_EQ(Fill(*button, ODS_SELECTED), HLSTransform(highlight, 50, -50));
    // From here the state passed in is again 0: the lit look comes from the pointer, not from the
    // draw request.
    Move(*button, {10, 10});
    EXPECT_EQ(Fill(*button, 0), HLSTransform(highlight, 80, -66));
    // Disabled, it keeps the face even under the pointer.
    EXPECT_EQ(Fill(*button, ODS_DISABLED), face);
    Move(owner_, {900, 600});
    // Lets the button handle the pointer's leaving before it is drawn again.
    Pump();
    EXPECT_EQ(Fill(*button, 0), face);
}

TEST_F(XPButtonTest, APlainButtonClicksAsUsual) {
    auto button = Make(100);
    Click(*button, {10, 10});
    EXPECT_EQ(Notifications(parent_), (std::vector<testsupport::Notification>{{*button, kButtonId, BN_CLICKED}}));
}

TEST_F(XPButtonTest, AnIndicatorButtonHandsTheChosenFormulaToTheActivePage) {
    auto entry = std::make_unique<CExpValue>();
    auto expression = std::make_unique<CExpression>();
    expression->SetName("XPTEST");
    expression->SetKind(CExpression::kTechnical);
    // Taken before ownership moves into the entry and then the table; it is compared with what the
    // page is handed.
    CExpression* formula = expression.get();
    entry->SetExpression(std::move(expression));
    PublicFormulaObjects& objects = GetPublicFormulaObjects();
    objects.InitSharedObjects(*GetPublicData(), {});
    objects.GetFormulaTable(0)->Set(formula->GetKeyName(), std::move(entry));

    auto button = Make(CXPButton::kFirstIndicatorMenu + 1);
    // Without a page nothing drops.
    int menus = 0;
    BOOL flatLook = FALSE;
    INT_PTR choice = 2;
    UINT flags = 0;
    POINT at{};
    // The hook captures by reference, so changing choice later changes its answer. Requests other
    // than popup menus get no answer from it.
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        ++menus;
        flatLook = CXPMenu::IsOwnerDrawMenu(CMenu::FromHandle(request.menu));
        flags = request.style;
        at = request.point;
        return choice;
    });
    Click(*button, {10, 10});
    EXPECT_EQ(menus, 0);

    CTestPageFrame* page = OpenPage();
    // Choice 2 names the formula in the table. Choice 1 has no key, 3 has an unknown one and 0 is
    // a menu closed without a choice, so four menus lead to a single hand-over.
    for (INT_PTR chosen : {2, 1, 3, 0}) {
        choice = chosen;
        // Each press a single click.
        plat::Clock::Advance(GetDoubleClickTime() + 1);
        Press(*button, {10, 10});
        Release(*button, {10, 10});
    }
    EXPECT_EQ(menus, 4);
    EXPECT_TRUE(flatLook);
    EXPECT_EQ(page->asked, (std::vector<UINT>(4, CXPButton::kFirstIndicatorMenu + 1)));
    // TPM_RETURNCMD makes the menu call return the chosen id instead of sending a command, so the
    // button itself can look up the formula.
    EXPECT_EQ(flags, UINT{TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY});
    CRect rect;
    button->GetWindowRect(&rect);
    // The menu drops from the lower left corner of the button.
    EXPECT_EQ(at.x, rect.left);
    EXPECT_EQ(at.y, rect.bottom);
    // The message's second parameter is the address of the formula object itself, not a copy.
    EXPECT_EQ(page->handed, (std::vector<std::pair<WPARAM, LPARAM>>{{0x1002, reinterpret_cast<LPARAM>(formula)}}));
    // The press does not click the button.
    EXPECT_TRUE(Notifications(parent_).empty());
    main_->DestroyWindow();
}

TEST_F(XPButtonTest, TheInstrumentButtonDropsTheMarketsForThePage) {
    auto button = Make(CXPButton::kInstrumentMenu);
    CTestPageFrame* page = OpenPage();
    UINT flags = 0;
    HWND owner;
    hook_.emplace([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        flags = request.style;
        owner = request.owner;
        return 41001;
    });
    Click(*button, {10, 10});
    EXPECT_EQ(page->asked, std::vector<UINT>{CXPButton::kInstrumentMenu});
    // Without TPM_RETURNCMD the choice goes as a command to the menu's owner, which the next check
    // shows to be the page.
    EXPECT_EQ(flags, UINT{TPM_RIGHTBUTTON});
    EXPECT_EQ(owner, page->m_hWnd);
    main_->DestroyWindow();
}

}  // namespace
}  // namespace widgetstest
