/*
 * Drives the formula library's windows through request and entry calls and checks what comes back:
 * return values, pointers in the request, messages to the owner window and pixels on the screen.
 * The pickers are modal, so a test queues its user actions in IdleScript first and then makes the
 * blocking OpenExpress call, during which the owner's WM_ENTERIDLE runs them. The alarm window,
 * formula tree, manager and editor are modeless: the call returns and the test works on the open
 * window, pumping the queue where a posted message or a paint must take effect first.
 */
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formula/CExpression.h"
#include "formula/CompManRequest.h"
#include "formula/FormulaLibrary.h"
#include "formula/MonitorHitRecord.h"
#include "messages/RegisteredMessages.h"
#include "outside/compman/detail/CAlarmSystemWnd.h"
#include "outside/compman/detail/CFormulaEditorWnd.h"
#include "outside/compman/detail/CFormulaManagerWnd.h"
#include "outside/compman/detail/CFormulaPickerDlg.h"
#include "outside/compman/detail/CFormulaTreeWnd.h"
#include "outside/compman/detail/CompManLibrary.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CListCtrl.h"
#include "platform/afx/CWnd.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogApi.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListViewConstants.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/outside/compman/CompManFixture.h"
#include "tests/support/ui/IdleScript.h"

namespace compmantest {
namespace {

using testsupport::IdleScript;

class LibraryWindowsTest : public CompManTest {
protected:
    // The base set-up comes first, since the calls after it use the inherited owner_.
    void SetUp() override {
        CompManTest::SetUp();
        library_.Install();
        // The result is dropped here. With a last argument of 0 instead of 2 the same entry
        // returns the manager window's handle, which the control colour test relies on.
        Entry<ZelOpenCompileProc>(kZelOpenCompileEntry)(owner_, 0, 2);
        // A modal dialog sends WM_ENTERIDLE to its owner when its message queue runs empty.
        // Handling it on owner_ lets the queued steps act while OpenExpress is still inside the
        // dialog's loop; without it the dialog would wait for input that does not come.
        Handle(owner_, WM_ENTERIDLE, IdleScript::OnEnterIdle);
        IdleScript::Reset([] { ::EndDialog(GetActiveWindow(), IDCANCEL); });
    }

    static CompManLibrary& Library() { return CompManLibrary::Instance(); }
    static CExpression* Find(const char* name) { return Library().FindExpression(name); }

    // A formula of a kind, straight into the store.
    static CExpression* AddFormula(const char* name, std::uint8_t kind) {
        // Ownership moves into the store, and the pointer handed back is only a borrowed view of
        // it. Nothing is announced here, so a test that expects an open window to show the formula
        // has to call FormulaSaved as well.
        auto formula = std::make_unique<CExpression>();
        formula->SetName(name);
        formula->SetKind(kind);
        formula->SetSource("CLOSE>OPEN;");
        return Library().Store().Add(std::move(formula));
    }

    // Picks the formula in the picker that is open, then presses OK.
    static void PickInPicker(CExpression* formula) {
        // The step runs after this function has returned, so the pointer is captured by value. A
        // failed ASSERT inside leaves only the lambda: OK is then not posted, and the test body
        // goes on.
        IdleScript::Then([formula] {
            auto* picker = dynamic_cast<CFormulaPickerDlg*>(CWnd::FromHandlePermanent(GetActiveWindow()));
            ASSERT_NE(picker, nullptr);
            auto* tree = dynamic_cast<CFormulaTreeWnd*>(picker->GetDlgItem(CFormulaPickerDlg::kTreeId));
            ASSERT_NE(tree, nullptr);
            // With null the selection stays as the picker made it, which lets a test press OK
            // without having chosen a formula.
            if (formula != nullptr) tree->SelectFormula(formula);
            // Posted, not sent, so the step finishes before the dialog handles the button and
            // possibly closes.
            PostMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
        });
    }

    // The texts of the top items of the picker that is open.
    static std::vector<std::string> PickerKinds() {
        std::vector<std::string> kinds;
        // Call this from a queued step, because it looks for the tree in the window active at that
        // moment. Without a picker there the cast gives null and the result is an empty list, not
        // a crash.
        auto* tree = dynamic_cast<CFormulaTreeWnd*>(
            CWnd::FromHandlePermanent(GetDlgItem(GetActiveWindow(), CFormulaPickerDlg::kTreeId)));
        for (HTREEITEM item = tree != nullptr ? tree->GetRootItem() : HTREEITEM(); item;
             item = tree->GetNextSiblingItem(item)) {
            kinds.push_back(tree->GetItemText(item).str());
        }
        return kinds;
    }

    // A member and not a local of SetUp, so that it lives until the fixture is destroyed, after
    // TearDown.
    FormulaLibrary library_;
};

TEST_F(LibraryWindowsTest, ChooserWritesThePickIntoTheRequest) {
    CExpression* kdj = Find("KDJ");
    PickInPicker(kdj);
    CompManRequest request(kCompManChooseFormula);
    request.first = const_cast<char*>("请选择技术指标");
    EXPECT_EQ(OpenExpress(0, request), 1);
    EXPECT_TRUE(IdleScript::Done());
    EXPECT_EQ(request.second, kdj);

    // A kind is no pick, and Cancel leaves the word empty.
    PickInPicker(nullptr);
    // OK on a kind must keep the picker open, as this second step still needs it to cancel. The
    // request is the one used above and still holds kdj in second, so the null check below proves
    // that a cancelled call clears the old pick.
    IdleScript::Then([] { PostMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(OpenExpress(0, request), 0);
    EXPECT_TRUE(IdleScript::Done());
    EXPECT_EQ(request.second, nullptr);
}

TEST_F(LibraryWindowsTest, PickersOfferTheirKindsAndHandThePickToTheOwner) {
    CExpression* coloured = AddFormula("REDUP", CExpression::kColouredKLine);
    CExpression* system = AddFormula("TRADER", CExpression::kSystem);
    std::vector<std::string> kinds;
    // Queued before the pick, so the kinds are read while the picker is still open. The vector is
    // captured by reference and must outlive the OpenExpress call that runs the step.
    IdleScript::Then([&kinds] { kinds = PickerKinds(); });
    PickInPicker(coloured);
    CompManRequest request(0x070E);
    request.first = const_cast<char*>("系统指示");
    // Naming an owner here makes the pick arrive as a message with code 0x1003 and the formula's
    // address in lParam, besides the return value of 1.
    request.reserved2 = owner_.value;
    EXPECT_EQ(OpenExpress(0, request), 1);
    EXPECT_EQ(kinds, (std::vector<std::string>{"条件选股", "交易系统", "五彩K线"}));
    ASSERT_EQ(drags_.size(), 1u);
    EXPECT_EQ(drags_[0].code, 0x1003u);
    EXPECT_EQ(drags_[0].lParam, reinterpret_cast<LPARAM>(coloured));

    PickInPicker(system);
    request.type = 0x0704;
    EXPECT_EQ(OpenExpress(0, request), 1);
    // drags_ keeps the first pick, so the second is found at index 1.
    ASSERT_EQ(drags_.size(), 2u);
    EXPECT_EQ(drags_[1].code, 0x1003u);
    EXPECT_EQ(drags_[1].lParam, reinterpret_cast<LPARAM>(system));
}

TEST_F(LibraryWindowsTest, IndicatorSortPickersHandThePickToTheProgramAsTheReportsCommands) {
    // The indicator-sort report names no owner: 0x0721 replaces its
    // indicators (29870), 0x0731 adds one (29871).
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    // The handler takes the place of the owner's reply for this message and writes to a local, so
    // commands has to stay alive through both OpenExpress calls.
    Handle(owner_, g_msgCompileData, [&commands](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        commands.emplace_back(wParam, lParam);
        return 0;
    });
    CExpression* kdj = Find("KDJ");
    for (std::uint16_t type : {0x0721, 0x0731}) {
        PickInPicker(kdj);
        // reserved2 is left unset on purpose of the case: the same kind of pick then comes as a
        // g_msgCompileData message whose wParam is the command number, and drags_ stays empty.
        CompManRequest request(type);
        request.first = const_cast<char*>("请选择技术指标");
        EXPECT_EQ(OpenExpress(0, request), 1) << type;
    }
    const auto formula = reinterpret_cast<LPARAM>(kdj);
    EXPECT_EQ(commands, (std::vector<std::pair<WPARAM, LPARAM>>{{29870, formula}, {29871, formula}}));
    EXPECT_TRUE(drags_.empty());
}

TEST_F(LibraryWindowsTest, AlarmWindowAnswersHitsWithTheUsersChoices) {
    AddStockMarkets();
    CompManRequest request(kCompManAlarmSystem);
    request.reserved2 = owner_.value;
    // The window handle travels through the integer return value, hence the narrowing cast before
    // it is wrapped in an HWND again.
    const HWND alarm(static_cast<DWORD>(OpenExpress(0, request)));
    ASSERT_TRUE(IsWindow(alarm));
    MonitorHitRecord hit;
    // The digits read as month, day, hour and minute: 3151035 is 3, 15, 10 and 35, shown in the
    // list as "03-15 10:35".
    hit.time = 3151035;
    hit.stock = MakeStockCode(0x1101, "600036");
    hit.conditionText = "MACD>0";
    // The answer is a set of bits, here 14. Clearing the sound and keep boxes below takes away 2
    // and 8 and leaves 4.
    EXPECT_EQ(SendMessage(alarm, g_msgCompileData, 0, reinterpret_cast<LPARAM>(&hit)), 2 | 4 | 8);
    CheckDlgButton(alarm, CAlarmSystemWnd::kSoundId, BST_UNCHECKED);
    CheckDlgButton(alarm, CAlarmSystemWnd::kKeepId, BST_UNCHECKED);
    EXPECT_EQ(SendMessage(alarm, g_msgCompileData, 0, reinterpret_cast<LPARAM>(&hit)), 4);
    // A null record is answered with 0 and adds no row, which the count of 2 below confirms.
    EXPECT_EQ(SendMessage(alarm, g_msgCompileData, 0, 0), 0);

    auto* hits = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(GetDlgItem(alarm, CAlarmSystemWnd::kHitsId)));
    ASSERT_NE(hits, nullptr);
    ASSERT_EQ(hits->GetItemCount(), 2);
    // Both rows come from the same record, so checking row 0 holds whichever end new hits are
    // added to. Column 2 shows the stock's name although the test sets only its code, so the
    // markets are added at the start.
    EXPECT_EQ(hits->GetItemText(0, 0), "03-15 10:35");
    EXPECT_EQ(hits->GetItemText(0, 2), "招商银行");
    EXPECT_EQ(hits->GetItemText(0, 3), "MACD>0");
    char count[32] = {};
    GetDlgItemText(alarm, CAlarmSystemWnd::kCountId, count, sizeof count);
    EXPECT_STREQ(count, "共2条预警");

    // Closing hides it; code 5 brings it up again.
    PostMessage(alarm, WM_COMMAND, IDCANCEL, 0);
    Pump();
    ASSERT_TRUE(IsWindow(alarm));
    EXPECT_FALSE(IsWindowVisible(alarm));
    EXPECT_EQ(SendMessage(alarm, g_msgCompileData, 5, 0), 1);
    EXPECT_TRUE(IsWindowVisible(alarm));
    // Asking again gives the same handle, so there is one alarm window that is hidden and shown,
    // not one for each request.
    EXPECT_EQ(HWND(static_cast<DWORD>(OpenExpress(0, request))), alarm);
}

TEST_F(LibraryWindowsTest, NavigatorTreeHandsTheFormulaToTheProgram) {
    // A bar of the framework, which reflects its children's notices.
    CWnd barWindow;
    ASSERT_TRUE(barWindow.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 180, 300),
                                   CWnd::FromHandle(owner_), 4112));
    const HWND bar = barWindow.m_hWnd;
    CompManRequest request(kCompManFormulaTree);
    request.second = &barWindow;
    const HWND tree(static_cast<DWORD>(OpenExpress(0, request)));
    ASSERT_TRUE(IsWindow(tree));
    EXPECT_EQ(GetParent(tree), bar);
    auto* formulas = static_cast<CFormulaTreeWnd*>(CWnd::FromHandlePermanent(tree));
    ASSERT_NE(formulas, nullptr);
    ASSERT_TRUE(formulas->SelectFormula(Find("MACD")));
    // The notice carries just the window, the id and the code. The formula therefore has to come
    // from the tree's selection, which is why SelectFormula goes first.
    NMHDR header{tree, 32810, NM_DBLCLK};
    // Sent to the bar as a real control would do; the bar reflects it to the tree, which then
    // tells the program with code 0x1002.
    SendMessage(bar, WM_NOTIFY, 32810, reinterpret_cast<LPARAM>(&header));
    ASSERT_EQ(drags_.size(), 1u);
    EXPECT_EQ(drags_[0].code, 0x1002u);
    EXPECT_EQ(drags_[0].lParam, reinterpret_cast<LPARAM>(Find("MACD")));

    // New formulas show up in it.
    CExpression* added = AddFormula("NEWONE", CExpression::kTechnical);
    Library().FormulaSaved(*added);
    EXPECT_TRUE(formulas->SelectFormula(added));
    // Without a bar to sit in, no tree is made and the answer is 0.
    request.second = nullptr;
    EXPECT_EQ(OpenExpress(0, request), 0);
}

TEST_F(LibraryWindowsTest, ControlColoursReachTheTreesListsAndLabels) {
    const HWND manager(static_cast<DWORD>(Entry<ZelOpenCompileProc>(kZelOpenCompileEntry)(owner_, 0, 0)));
    const HWND tree = GetDlgItem(manager, CFormulaManagerWnd::kTreeId);
    const auto setColors = Entry<CompManSetControlColorProc>(kSetControlColorEntry);
    ASSERT_NE(setColors, nullptr);
    // Entry 0 is the background and entry 1 the text colour, as the two checks on the tree show.
    const COLORREF colors[16] = {RGB(0, 0, 64), RGB(255, 255, 0)};
    setColors(0, colors);
    EXPECT_EQ(static_cast<COLORREF>(SendMessage(tree, TVM_GETBKCOLOR, 0, 0)), RGB(0, 0, 64));
    EXPECT_EQ(static_cast<COLORREF>(SendMessage(tree, TVM_GETTEXTCOLOR, 0, 0)), RGB(255, 255, 0));
    // Windows made later take them as well.
    CompManRequest request(kCompManAlarmSystem);
    const HWND alarm(static_cast<DWORD>(OpenExpress(0, request)));
    const HWND hits = GetDlgItem(alarm, CAlarmSystemWnd::kHitsId);
    EXPECT_EQ(static_cast<COLORREF>(SendMessage(hits, LVM_GETBKCOLOR, 0, 0)), RGB(0, 0, 64));
    // The pixel is read from the screen, so the waiting paint messages have to be handled first.
    Pump();
    EXPECT_EQ(ScreenPixel(alarm, {2, 2}), RGB(0, 0, 64));

    // Null drops the custom colours, and the tree goes back to the system's window colour.
    setColors(0, nullptr);
    EXPECT_EQ(static_cast<COLORREF>(SendMessage(tree, TVM_GETBKCOLOR, 0, 0)), GetSysColor(COLOR_WINDOW));
}

// On the library's background the editor's fields keep an edge of their
// own, so the user sees where to type, an empty field too.
TEST_F(LibraryWindowsTest, EditorFieldsShowTheirEdgesOnTheLibrarysBackground) {
    const auto setColors = Entry<CompManSetControlColorProc>(kSetControlColorEntry);
    ASSERT_NE(setColors, nullptr);
    const COLORREF colors[16] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    setColors(0, colors);
    const HWND editor = CompManLibrary::Instance().OpenEditor(nullptr, CExpression::kTechnical, owner_)->m_hWnd;
    Pump();
    for (const int id : {CFormulaEditorWnd::kNameId, CFormulaEditorWnd::kParameterMinId, CFormulaEditorWnd::kSourceId}) {
        RECT field{};
        GetWindowRect(GetDlgItem(editor, id), &field);
        // The point lies on the field's left border at half its height. GetWindowRect gives screen
        // coordinates, while ScreenPixel is given the editor, so the point is converted to client
        // coordinates first.
        POINT edge{field.left, (field.top + field.bottom) / 2};
        ScreenToClient(editor, &edge);
        // The background is pure black, so a border of another colour is enough to pass; the exact
        // shade is left open.
        EXPECT_NE(ScreenPixel(editor, edge), RGB(0, 0, 0)) << id;
    }
    setColors(0, nullptr);
}

}  // namespace
}  // namespace compmantest
