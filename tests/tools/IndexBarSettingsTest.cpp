/*
 * Checks the dialog that edits the instruments in the status bar's index rows. The tests open
 * CDlgIndexUserDef on a StatusIndexData, work it from steps queued with Then, and look at the data
 * after OK. The steps must be queued before DoModal or, in the last test, before the right click
 * that opens the dialog, since neither returns until the dialog closes. That last test goes
 * through a real status bar and also checks what was saved.
 */
#include <array>
#include <string>
#include <vector>

#include "comm/CStockInfo.h"
#include "formula/DragDataRecord.h"
#include "formula/ViewParamBlock.h"
#include "messages/RegisteredMessages.h"
#include "platform/base/CRect.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowDataApi.h"
#include "shell/CStatusBarWnd.h"
#include "shell/IndexBarSettingsApi.h"
#include "shell/ShellServices.h"
#include "shell/StatusIndexData.h"
#include "tests/support/ui/IdleScript.h"
#include "tests/tools/ToolsDialogTest.h"
#include "tools/settings/CDlgIndexUserDef.h"
#include "tools/blocks/CDlgSelectStock.h"

namespace toolstest {
namespace {

constexpr int kFirstRowList = 10158;
constexpr int kSecondRowList = 16134;
constexpr int kIntervalEdit = 10036;

class IndexBarSettingsTest : public ToolsDialogTest {
protected:
    // A code that the tables hold brings its whole record along; any other stays a bare code,
    // which is how a test plants an unknown entry. Entry takes the position in the list first and
    // the slot second.
    static void Place(StatusIndexData& data, int slot, std::vector<StockCode> codes) {
        for (std::size_t row = 0; row < codes.size(); ++row) {
            data.Entry(static_cast<int>(row), slot).record.code = codes[row];
            if (CStockInfo* record = FindStockOrNull(codes[row]))
                data.Entry(static_cast<int>(row), slot).record.Copy(record);
        }
    }
    static CStockInfo* FindStockOrNull(const StockCode& code) { return Stock(code.marketType, code.GetCode()); }
    // Lists every position, with an empty text for an unused one, so gaps and leftovers show in a
    // comparison.
    static std::vector<std::string> SlotCodes(StatusIndexData& data, int slot) {
        std::vector<std::string> codes;
        for (int row = 0; row < StatusIndexData::kRows; ++row)
            codes.emplace_back(data.Entry(row, slot).record.code.GetCode().GetString());
        return codes;
    }
};

TEST_F(IndexBarSettingsTest, InstrumentsJoinTheListThatLastHadTheFocus) {
    StatusIndexData data;
    Place(data, 1,
          {Code(0x1101, "600000"), Code(0x1101, "600004"), Code(0x1101, "600006"), Code(0x1101, "600007"),
           Code(0x1101, "600008"), Code(0x1101, "600009")});
    int seconds = 5;
    CDlgIndexUserDef dialog(CWnd::FromHandle(owner_), &data);
    // The dialog writes the interval back through this pointer, in seconds, and OK copies the
    // states in m_bShow to the data. A test that sets neither sees an empty interval box and every
    // row hidden.
    dialog.m_pSeconds = &seconds;
    dialog.m_bShow = {TRUE, TRUE, FALSE, FALSE};
    const std::vector<std::string> stored{"浦发银行", "白云机场", "东风汽车", "中国国贸", "首创股份", "上海机场"};
    Then([&] {
        EXPECT_EQ(ListBoxRows(kSecondRowList), stored);
        ::SetFocus(Item(kIntervalEdit));
        dialog.AddInstrument(Code(0x1101, "600010"));
        EXPECT_EQ(ListBoxRows(kSecondRowList), stored) << "no list has the focus";
        ::SetFocus(Item(kSecondRowList));
        // A dropped instrument follows the same rule as AddInstrument. The list is full at six,
        // and with nothing selected the last one, 600009, makes room.
        DragDataRecord drop;
        const StockCode seventh = Code(0x1101, "600010");
        drop.SetStockCode(&seventh);
        dialog.SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&drop));
        EXPECT_EQ(ListBoxRows(kSecondRowList),
                  (std::vector<std::string>{"浦发银行", "白云机场", "东风汽车", "中国国贸", "首创股份", "包钢股份"}))
            << "a seventh replaces the last";
        ::SendMessage(Item(kSecondRowList), LB_SETCURSEL, 1, 0);
        // The selected 600004 is taken out and the new code goes to the end, not into the gap, so
        // 600006 moves up to index 1.
        dialog.AddInstrument(Code(0x1201, "000001"));
        EXPECT_EQ(ListBoxRows(kSecondRowList),
                  (std::vector<std::string>{"浦发银行", "东风汽车", "中国国贸", "首创股份", "包钢股份", "平安银行"}))
            << "or the selected one";
        dialog.AddInstrument(Code(0x1101, "600006"));
        EXPECT_EQ(ListBoxRows(kSecondRowList).size(), 6u) << "held already";
        EXPECT_EQ(::SendMessage(Item(kSecondRowList), LB_GETCURSEL, 0, 0), 1) << "and selected";
        for (const StockCode& refused : {Code(0x1401, "880001"), Code(0xF101, "F00001")}) {
            dialog.AddInstrument(refused);
            EXPECT_EQ(ListBoxRows(kSecondRowList).size(), 6u);
        }
        EXPECT_EQ(boxes_, (std::vector<std::string>{"不是有效的代码，请重新选择！", "不是有效的代码，请重新选择！"}));
        ::SetWindowText(Item(kIntervalEdit), "8");
        ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The checks inside the steps count only if the steps ran, so a dialog that closed early must
    // not pass.
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_EQ(SlotCodes(data, 1),
              (std::vector<std::string>{"600000", "600006", "600007", "600008", "600010", "000001"}));
    EXPECT_EQ(data.Entry(5, 1).record.GetName(), "平安银行");
    EXPECT_EQ(seconds, 8);
    EXPECT_TRUE(data.IsShown(0)) << "row 1's box is hidden and keeps its state";
    EXPECT_TRUE(data.IsShown(1));
}

TEST_F(IndexBarSettingsTest, ACodeTypedInARowListIsFoundWithTheKeyboardSpirit) {
    StatusIndexData data;
    CDlgIndexUserDef dialog(CWnd::FromHandle(owner_), &data);
    // The first digit has a step of its own, so that the dialog's loop handles it before the next
    // step types the rest of 600010.
    Then([&] {
        ::SetFocus(Item(kSecondRowList));
        backend_->TypeText("6");  // through the dialog's loop
    });
    Then([&] {
        Type("00010");
        PressKey(VK_RETURN);
        EXPECT_EQ(ListBoxRows(kSecondRowList), std::vector<std::string>{"包钢股份"});
        ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_EQ(data.Entry(0, 1).record.code, Code(0x1101, "600010"));
}

TEST_F(IndexBarSettingsTest, OpenedFromAPageItEmptiesUnknownEntriesAndOkHidesEveryRow) {
    StatusIndexData data;
    // 999999 is not in the code tables, so Place leaves only its code, between two entries that
    // are known.
    Place(data, 0, {Code(0x1100, "1A0001"), Code(0x1101, "999999"), Code(0x1200, "2A01")});
    data.SetShown(1, TRUE);
    // The dialog is given no seconds to edit, so this interval must outlive OK.
    data.SetRotationInterval(7000);
    data.Entry(0, 0).quote[0] = 3000000;
    CDlgIndexUserDef dialog(CWnd::FromHandle(owner_), &data);
    Then([&] {
        EXPECT_EQ(ListBoxRows(kFirstRowList), (std::vector<std::string>{"上证指数", "深证成指"}));
        // The entry is emptied in the data itself while the dialog is still open, before OK.
        EXPECT_EQ(data.Entry(1, 0).record.code.marketType, 0) << "the code tables do not hold it";
        EXPECT_EQ(ItemText(kIntervalEdit), "") << "no interval given";
        ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    for (int slot = 0; slot < StatusIndexData::kSlots; ++slot) EXPECT_FALSE(data.IsShown(slot)) << slot;
    // OK closes the gap: 2A01 moves from position 2 to 1, and the position it leaves must lose its
    // name too.
    EXPECT_EQ(SlotCodes(data, 0), (std::vector<std::string>{"1A0001", "2A01", "", "", "", ""}));
    EXPECT_EQ(data.Entry(0, 0).quote[0], 0) << "the run-time values start again";
    EXPECT_TRUE(data.Entry(2, 0).record.NameView().empty()) << "no name left behind for the ticker to show";
    EXPECT_EQ(data.RotationInterval(), 7000);
}

TEST_F(IndexBarSettingsTest, TheStatusBarsRightClickEditsTheRowsThroughTheDialogAndThePicker) {
    GetShellServices().runIndexBarSettings = &CDlgIndexUserDef::RunSettings;
    {
        // Saved before the status bar is made, because a StatusIndexData takes up the stored state
        // when it is constructed. The check at the end of the test relies on the same.
        StatusIndexData stored;
        Place(stored, 0, {Code(0x1100, "1A0001")});
        ASSERT_TRUE(stored.Save());
    }
    auto* status = new CStatusBarWnd;
    ASSERT_TRUE(status->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 24), CWnd::FromHandle(owner_),
                               CStatusBarWnd::kControlId, nullptr));
    status->TickerData().BuildCells(0);
    status->Invalidate();
    status->UpdateWindow();
    std::vector<WORD> pickerOptions;
    // Plays the user of the instrument picker by writing a code into the caller's record and
    // answering OK. Any other dialog gets no answer, so the settings dialog really runs.
    dialogAnswer_ = [&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        auto* picker = dynamic_cast<CDlgSelectStock*>(request.object);
        if (picker == nullptr) return std::nullopt;
        pickerOptions.push_back(picker->m_wOptions);
        EXPECT_EQ(picker->m_pCallerRecord->stockCode.marketType, 0) << "a cleared record";
        picker->m_pCallerRecord->stockCode = Code(0x1101, "600000");
        return IDOK;
    };
    Then([&] {
        EXPECT_EQ(ItemText(kIntervalEdit), "5");
        EXPECT_EQ(::IsDlgButtonChecked(GetActiveWindow(), 33406), 0u);
        ::SetFocus(Item(kSecondRowList));
        // The picked instrument goes to the list that was given the focus just before.
        ClickItem(10066);
        EXPECT_EQ(ListBoxRows(kSecondRowList), std::vector<std::string>{"浦发银行"});
        ::SetWindowText(Item(kIntervalEdit), "3");
        ClickItem(33406);
        ClickItem(IDOK);
    });
    const CRect area = status->IndexArea();
    // The whole settings dialog runs inside this click, so the queued steps are over when it
    // returns.
    Click(status->m_hWnd, {area.left + 4, area.top + 4}, VK_RBUTTON);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_EQ(pickerOptions, std::vector<WORD>{CDlgSelectStock::kPickIntoRecord});
    StatusIndexData& data = status->TickerData();
    EXPECT_EQ(data.Entry(0, 1).record.code, Code(0x1101, "600000"));
    EXPECT_TRUE(data.IsShown(1));
    // The box takes seconds and the data holds milliseconds, so 3 becomes 3000.
    EXPECT_EQ(data.RotationInterval(), 3000);
    plat::Clock::Advance(3000);
    EXPECT_EQ(data.CurrentRow(), 0) << "the rotation starts again";
    StatusIndexData saved;
    EXPECT_EQ(saved.RotationInterval(), 3000);
    EXPECT_EQ(saved.Entry(0, 1).record.GetName(), "浦发银行");
    status->DestroyWindow();
    // The services are shared, so the default from a fresh ShellServices is put back for later
    // tests.
    GetShellServices().runIndexBarSettings = ShellServices().runIndexBarSettings;
}

}  // namespace
}  // namespace toolstest
