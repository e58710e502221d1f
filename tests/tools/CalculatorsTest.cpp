/*
 * Checks the stock and futures calculators, the futures fee settings and the arithmetic behind
 * them. The stock calculator is modeless, so its tests send commands to its window and read the
 * fields straight away. The futures dialogs are modal: their steps are queued with Then before
 * DoModal, and what a click did is looked at in a later step or after the dialog has closed. The
 * futures tests share one ini file, which each of them writes before building the settings or
 * dialog that reads it.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "formula/DragDataRecord.h"
#include "frame/NamedDialogApi.h"
#include "messages/RegisteredMessages.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "tests/support/FakeProcessControl.h"
#include "tests/tools/ToolsDialogTest.h"
#include "tools/calculators/CDlgFuturesCalc.h"
#include "tools/calculators/CDlgFuturesSetting.h"
#include "tools/calculators/CDlgInvestCalc.h"
#include "tools/calculators/FuturesFigures.h"
#include "tools/calculators/FuturesSettings.h"

namespace toolstest {
namespace {

// Text, Put and Command take a window handle and serve the modeless dialog; the modal tests use
// the inherited Item, ItemText and ClickItem instead.
class CalculatorsTest : public ToolsDialogTest {
protected:
    static CString Text(HWND dialog, int id) {
        CString text;
        CWnd::FromHandle(dialog)->GetDlgItemText(id, text);
        return text;
    }
    static void Put(HWND dialog, int id, const char* text) { CWnd::FromHandle(dialog)->SetDlgItemText(id, text); }
    static void Command(HWND dialog, int id) {
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(::GetDlgItem(dialog, id).value));
    }
    static CString FuturesFile() { return GetAppPath(kPathSetting) + "FuturesCalc.ini"; }
    // A file that cannot be read yields a visible marker, so a failed check prints something other
    // than an empty text.
    static std::string ReadFile(const CString& path) { return plat::ReadFileContents(path.str()).value_or("<missing>"); }
};

TEST_F(CalculatorsTest, TheStockCalculatorShowsTheRoundTripsFigures) {
    struct Case {
        const char* shares;
        const char* rate;
        const char* minimum;
        const char* buy;
        const char* sell;
        std::vector<std::string> shown;  // break-even, in, out, fees, profit, ratio
    };
    // The rate is per mille of each side's amount, with the minimum as a floor. First row: 10000 +
    // 55 goes in, 11000 - 60.5 comes out, the profit is 884.5, and 884.5 / 10055 gives 8.80%;
    // break-even is 10055 / 994.5. In the second row 5.5 is below the minimum, so each side costs
    // 10. Text that is no number counts as 0. At 1000 per mille the fee eats the whole sale, no
    // price breaks even, and 0 is shown.
    const Case cases[] = {
        {"1000", "5.5", "10", "10", "11", {"10.111", "10055.000", "10939.500", "115.500", "884.500", "8.80%"}},
        {"100", "5.5", "10", "10", "10.5", {"10.200", "1010.000", "1040.000", "20.000", "30.000", "2.97%"}},
        {"0", "5.5", "10", "10", "11", {"0.000", "0.000", "0.000", "0.000", "0.000", "0.000"}},
        {"1000", "abc", "0", "10", "11", {"10.000", "10000.000", "11000.000", "0.000", "1000.000", "10.00%"}},
        {"1000", "10", "0", "10", "10", {"10.202", "10100.000", "9900.000", "200.000", "-200.000", "-1.98%"}},
        {"1000", "1000", "0", "10", "10", {"0.000", "20000.000", "0.000", "20000.000", "-20000.000", "-100.00%"}},
    };
    CDlgInvestCalc dialog;
    ASSERT_TRUE(dialog.Create(CDlgInvestCalc::IDD, CWnd::FromHandle(owner_)));
    const HWND window = dialog.m_hWnd;
    EXPECT_EQ(Text(window, 10232), "5.5") << "the defaults";
    EXPECT_EQ(Text(window, 10243), "10");
    const int figures[] = {10235, 10236, 10043, 10044, 10045, 10046};
    for (const Case& c : cases) {
        Put(window, 10231, c.shares);
        Put(window, 10232, c.rate);
        Put(window, 10243, c.minimum);
        Put(window, 10233, c.buy);
        Put(window, 10234, c.sell);
        Command(window, IDOK);
        std::vector<std::string> shown;
        for (int id : figures) shown.emplace_back(Text(window, id).GetString());
        EXPECT_EQ(shown, c.shown) << c.shares << " at " << c.rate << " per mille";
    }

    // Base price 10, dividend 0.1, rights price 5, 0.2 rights and 0.3 bonus shares.
    const std::pair<int, const char*> exRights[] = {{10241, "10"}, {10238, "0.1"}, {10240, "5"}, {10239, "0.2"}, {10237, "0.3"}};
    for (const auto& [id, text] : exRights) Put(window, id, text);
    // The same button also works out the ex-rights price: (10 - 0.1 + 5 * 0.2) / (1 + 0.2 + 0.3) =
    // 10.9 / 1.5 = 7.267.
    Command(window, IDOK);
    EXPECT_EQ(Text(window, 10242), "7.267");

    DragDataRecord drop;
    const StockCode code = Code(0x1101, "600000");
    drop.SetStockCode(&code);
    // The message carries a bare pointer to a local record, which works because SendMessage
    // returns only after the window has handled it.
    dialog.SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&drop));
    EXPECT_EQ(Text(window, 10230), "600000");
    EXPECT_EQ(std::string(InvestCalcGetCode(code)), "600000");

    Put(window, 10232, "6.5");
    Put(window, 10243, "5");
    // Resetting clears the share count, the results and the minimum fee, but keeps the code and
    // the rate.
    Command(window, 10301);
    EXPECT_EQ(Text(window, 10230), "600000") << "the code and the rate stay";
    EXPECT_EQ(Text(window, 10232), "6.5");
    EXPECT_EQ(Text(window, 10231), "0");
    EXPECT_EQ(Text(window, 10242), "0.000");
    EXPECT_EQ(Text(window, 10243), "0");

    Put(window, 10243, "12.5");
    Command(window, IDOK);
    Command(window, IDCANCEL);
    EXPECT_FALSE(::IsWindow(window)) << "closing destroys the window";
    EXPECT_EQ(app_->GetProfileString("UserData", "PoundAge"), "6.5");
    // The rate is stored as it was typed, the minimum fee with three decimals.
    EXPECT_EQ(app_->GetProfileString("UserData", "MinPound"), "12.500");
}

// "Windows计算器" starts the desktop's calculator and goes on at once; one
// that is not installed is said so.
TEST_F(CalculatorsTest, TheDesktopCalculatorStartsOrIsReportedMissing) {
    const std::filesystem::path folder = plat::HostPath("C:\\JolenStar\\bin\\");
    std::filesystem::create_directories(folder);
    const char* const path = std::getenv("PATH");
    // Copied into a string because the pointer from getenv may no longer hold after setenv.
    const std::string savedPath = path != nullptr ? path : "";
    // The search path is cut down to one folder, so a calculator installed on the machine running
    // the test cannot be found.
    setenv("PATH", folder.c_str(), 1);
    // Records the program starts, so the test can count them and look at the path.
    testsupport::FakeProcessControl processes;
    CDlgInvestCalc dialog;
    ASSERT_TRUE(dialog.Create(CDlgInvestCalc::IDD, CWnd::FromHandle(owner_)));
    Command(dialog.m_hWnd, 10322);
    EXPECT_EQ(boxes_, std::vector<std::string>{"没有找到计算器程序。"});
    EXPECT_TRUE(processes.starts.empty());

    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\bin\\xcalc", "#!/bin/sh\n"));
    // The file has to be executable as well as present to count as an installed program.
    ASSERT_TRUE(plat::SetExecutable("C:\\JolenStar\\bin\\xcalc"));
    Command(dialog.m_hWnd, 10322);
    // Put back before the next ASSERT, which would leave the test on failure with the path still
    // changed.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(processes.starts[0].program, plat::ProgramPathOfHost(folder / "xcalc"));
    EXPECT_EQ(boxes_.size(), 1u) << "a started calculator is no message";
    dialog.DestroyWindow();
}

TEST_F(CalculatorsTest, ItsCommandShowsTheOneStockCalculatorAgain) {
    CWnd* shown = ShowNamedSingleton("CDlgInvestCalc", CWnd::FromHandle(owner_));
    ASSERT_NE(shown, nullptr) << "made by its class name";
    // A hidden calculator still exists, so the second call must show this same window and not
    // build another.
    shown->ShowWindow(SW_HIDE);
    EXPECT_EQ(ShowNamedSingleton("CDlgInvestCalc", CWnd::FromHandle(owner_)), shown);
    EXPECT_TRUE(::IsWindowVisible(shown->m_hWnd));
    // Cancelling ends the singleton, so the pointer is not used after this line.
    shown->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsNamedSingletonShown("CDlgInvestCalc"));
}

TEST(FuturesFiguresTest, MarginsFeesProfitAndPricesOfATrade) {
    FuturesProduct perLot;
    perLot.margin = 10;
    perLot.fee = 3;
    perLot.unitsPerLot = 10;
    perLot.feeKind = 1;
    // Opened at 3000, closed at 3100, 2 lots, direction 0 for a rising price, then the wanted
    // profit and the accepted loss in percent of the opening price.
    FuturesTrade trade{3000, 3100, 2, 0, 1, 2};
    const FuturesFigures figures = ComputeFutures(perLot, trade);
    EXPECT_FLOAT_EQ(figures.openAmount, 60000);
    EXPECT_FLOAT_EQ(figures.closeAmount, 62000);
    EXPECT_FLOAT_EQ(figures.openMargin, 6000);
    EXPECT_FLOAT_EQ(figures.closeMargin, 6200);
    // Fee kind 1 charges by the lot, on opening and on closing: 3 * 2 lots * 2 = 12. The price
    // gain is 100 * 20 tons = 2000, which leaves 1988.
    EXPECT_FLOAT_EQ(figures.fee, 12);
    EXPECT_FLOAT_EQ(figures.netProfit, 1988);
    // The rate is taken on both margins plus the fee: 6000 + 6200 + 12 = 12212.
    EXPECT_FLOAT_EQ(figures.profitRate, 1988.0f / 12212.0f * 100.0f);
    EXPECT_FLOAT_EQ(figures.breakEven, 3000.6f) << "the fee spread over the 20 tons";
    // One percent of 3000 lies above break-even, and the stop price two percent, or 60, below it.
    EXPECT_FLOAT_EQ(figures.minProfitPrice, 3030.6f);
    EXPECT_FLOAT_EQ(figures.maxStopPrice, 2940.6f);

    FuturesProduct perMille = perLot;
    perMille.fee = 1;
    // Fee kind 0 charges per mille of both amounts: 60 + 62 = 122. With direction 1 the rise of
    // 2000 becomes a loss, and the break-even, profit and stop prices change sides.
    perMille.feeKind = 0;
    trade.direction = 1;
    const FuturesFigures shortTrade = ComputeFutures(perMille, trade);
    EXPECT_FLOAT_EQ(shortTrade.fee, 122);
    EXPECT_FLOAT_EQ(shortTrade.netProfit, -2122);
    EXPECT_FLOAT_EQ(shortTrade.breakEven, 3000 - 122.0f / 20);
    EXPECT_FLOAT_EQ(shortTrade.minProfitPrice, shortTrade.breakEven - 30);
    EXPECT_FLOAT_EQ(shortTrade.maxStopPrice, shortTrade.breakEven + 60);

    // Zero lots would make the divisor of the spread fee zero; break-even then stays at the
    // opening price.
    trade.lots = 0;
    const FuturesFigures none = ComputeFutures(perLot, trade);
    EXPECT_FLOAT_EQ(none.breakEven, 3000) << "no lots, no fee to spread";
    EXPECT_FLOAT_EQ(none.profitRate, 0);
}

TEST_F(CalculatorsTest, TheFuturesKindsRoundTripAndARemovedKindStaysRemoved) {
    // The short entry stands between two good ones, to show that reading goes on behind it and
    // that aluminium gets index 1, not 2.
    ASSERT_TRUE(plat::ReplaceFileContents(FuturesFile().str(),
                                          "[futures]\r\n铜=10.000;3.000;10.000000;1;0.000;1\r\n坏=1;2\r\n"
                                          "铝=8.5;1;5;0;0.5;0\r\n[system]\r\nLoss=2.000\r\nminprofit=1.000\r\n"
                                          "Type=1\r\nMarket=1\r\nT0=0\r\n"));
    {
        FuturesSettings settings(FuturesFile());
        ASSERT_EQ(settings.Count(), 2) << "a value of fewer than six parts is skipped";
        EXPECT_EQ(settings.Product(0)->name, "铜");
        EXPECT_EQ(settings.Product(0)->feeKind, 1);
        EXPECT_FLOAT_EQ(settings.Product(1)->margin, 8.5f);
        EXPECT_FLOAT_EQ(settings.Product(1)->t0Fee, 0.5f);
        EXPECT_EQ(settings.Product(2), nullptr);
        EXPECT_FLOAT_EQ(settings.maxLoss, 2);
        EXPECT_EQ(settings.direction, 1);
        EXPECT_EQ(settings.productIndex, 1);
        settings.Remove(0);
    }
    // The skipped value is noted in the run log. Only a fragment is matched, so other text in the
    // log does not matter.
    const std::string log = plat::ReadFileContents((GetAppPath(kPathSetting) + "runlog.dat").str()).value_or("");
    EXPECT_NE(log.find("模块：Oriel  文件：DlgFuturesSetting 行：73 \r\n\t\t\t描述：1;2"), std::string::npos) << log;
    const std::string saved = ReadFile(FuturesFile());
    EXPECT_EQ(saved.find("铜="), std::string::npos) << saved;
    // Values are written back in a fixed form: 8.5 becomes 8.500, while the units per lot get six
    // decimals.
    EXPECT_NE(saved.find("铝=8.500;1.000;5.000000;0;0.500;0"), std::string::npos) << saved;
    FuturesSettings again(FuturesFile());
    EXPECT_EQ(again.Count(), 1);
    // The stored index is not adjusted to the one product left. Product gives null past the end,
    // so code that uses productIndex has to allow for that.
    EXPECT_EQ(again.productIndex, 1);
}

TEST_F(CalculatorsTest, TheFeeSettingsTakeOnlyPlainNumbers) {
    ASSERT_TRUE(plat::ReplaceFileContents(FuturesFile().str(), "[futures]\r\n铝=10.5;1;10;0;0;0\r\n"));
    FuturesSettings settings(FuturesFile());
    CDlgFuturesSetting dialog(CWnd::FromHandle(owner_), settings, 0);
    Then([&] {
        EXPECT_EQ(ItemText(10036), "10.5") << "trailing zeros cut";
        EXPECT_EQ(ItemText(10038), "10");
        EXPECT_EQ(::SendMessage(Item(10307), BM_GETCHECK, 0, 0), BST_CHECKED);
        ::SetWindowText(Item(10042), "铝");
        // Adding a product under a name already taken brings a message and leaves the dialog open
        // for another try.
        ClickItem(3);
    });
    Then([&] {
        EXPECT_EQ(boxes_, (std::vector<std::string>{"对不起，此名称已使用!"}));
        ::SetWindowText(Item(10042), "铜");
        ClickItem(3);
    });
    Then([&] {
        ASSERT_EQ(settings.Count(), 2);
        // The new product is now the one being edited, so these values end up in Product(1). The
        // first pair is spelled out because it fixes the element type for the braced ones after
        // it.
        for (const auto& [id, text] : {std::pair{10036, " 10 "}, {10037, "3"}, {10038, "10"}, {10041, "1.2.3"},
                                       {10039, "1"}, {10040, ""}})
            ::SetWindowText(Item(id), text);
        ::SendMessage(Item(10324), BM_CLICK, 0, 0);
        ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const FuturesProduct* copper = settings.Product(1);
    EXPECT_FLOAT_EQ(copper->margin, 10);
    EXPECT_FLOAT_EQ(copper->fee, 3);
    EXPECT_EQ(copper->feeKind, 1);
    EXPECT_FLOAT_EQ(copper->t0Fee, 1.2f) << "1.2.3 reads as 1.2";
    EXPECT_FLOAT_EQ(settings.minProfit, 1);
    EXPECT_FLOAT_EQ(settings.maxLoss, 0) << "empty is 0";

    // The list still holds the duplicate name message, which would spoil the exact comparison
    // below.
    boxes_.clear();
    CDlgFuturesSetting refusing(CWnd::FromHandle(owner_), settings, 1);
    Then([&] {
        ::SetWindowText(Item(10036), "-1");
        ClickItem(IDOK);
    });
    // The dialog closes with IDOK even when it refuses a value; only the message and the unchanged
    // margin of 10 tell the difference.
    EXPECT_EQ(refusing.DoModal(), IDOK);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"不合法的保证金比例!"}));
    EXPECT_FLOAT_EQ(settings.Product(1)->margin, 10) << "nothing taken";
}

TEST_F(CalculatorsTest, TheFuturesCalculatorComputesWithTheSelectedKind) {
    ASSERT_TRUE(plat::ReplaceFileContents(FuturesFile().str(), ""));
    {
        // With no product in the file there is nothing to compute with. The block ends this dialog
        // before the file is written anew, since a dialog saves its settings as it goes and would
        // overwrite the new text.
        CDlgFuturesCalc empty;
        empty.m_pParentWnd = CWnd::FromHandle(owner_);
        Then([&] { ClickItem(IDOK); });
        Then([&] { EXPECT_EQ(boxes_, (std::vector<std::string>{"计算失败"})); });
        empty.DoModal();
    }
    ASSERT_TRUE(plat::ReplaceFileContents(FuturesFile().str(), "[futures]\r\n铜=10;3;10;1;0;1\r\n"));
    {
        CDlgFuturesCalc dialog;
        dialog.m_pParentWnd = CWnd::FromHandle(owner_);
        Then([&] {
            for (const auto& [id, text] : {std::pair{10342, "3000"}, {10343, "3100"}, {10344, "2"}})
                ::SetWindowText(Item(id), text);
            // IDOK computes and leaves the dialog open, so the next step can read the fields. The
            // trade is the one from the figures test, with the same fee of 12 and profit of 1988.
            ClickItem(IDOK);
        });
        Then([&] {
            EXPECT_EQ(ItemText(10328), "60000");
            EXPECT_EQ(ItemText(10327), "12");
            EXPECT_EQ(ItemText(10330), "1988");
            EXPECT_EQ(ItemText(10332), "3000.6");
            // Together the two clicks leave direction 1 and a cleared profit. A recomputed trade
            // in that direction would show -2012, not 0.
            ClickItem(10324);
            ClickItem(10345);
        });
        Then([&] { EXPECT_EQ(ItemText(10330), "0"); });
        dialog.DoModal();
        EXPECT_EQ(dialog.Settings().direction, 1);
    }
    // The file written above had no such line, so it can only come from the saved direction.
    EXPECT_NE(ReadFile(FuturesFile()).find("Type=1"), std::string::npos) << "saved as the dialog goes";
}

}  // namespace
}  // namespace toolstest
