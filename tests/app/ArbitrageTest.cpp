/*
 * Drives the arbitrage dialog end to end on the sample market: entering two instruments, the
 * refusals, the formula text, and the page that opens after OK. DoModal blocks, so each test
 * queues its actions as an idle script beforehand and checks the outcome once the dialog has
 * closed. The fixture's modal hook lets the arbitrage dialog run for real but answers message
 * boxes and the stock picker itself, sharing boxes_ and picked_ with the tests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/pages/ShippedPages.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "formula/CExpression.h"
#include "formula/DragDataRecord.h"
#include "formula/FavoriteEntryApi.h"
#include "formula/PublicFormulaObjects.h"
#include "formula/ViewParamBlock.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "shell/CCompManLib.h"
#include "shell/CPageRegistry.h"
#include "shell/PageEntry.h"
#include "shell/PageFrameApi.h"
#include "tests/app/SampleReportFixture.h"
#include "tests/formula/SystemFormulaScope.h"
#include "tests/support/ui/DialogItems.h"
#include "tests/support/ui/IdleScript.h"
#include "tools/blocks/CDlgSelectStock.h"
#include "tools/analysis/CTLFXdlg.h"

namespace arbitragetest {
namespace {


class ArbitrageTest : public apptest::SampleReportTest {
protected:
    void SetUp() override {
        SampleReportTest::SetUp();
        formulas_.emplace();
        // The shipped page and indicator set the dialog opens.
        for (const ShippedPage& page : ShippedPages()) {
            if (CString(page.name) == "套利分析") GetPageRegistry()->InstallPage(CString(page.name), page.section, page.file);
        }
        // The indicator set the page opens with; the second test removes this entry to provoke the
        // report.
        WriteFavoriteEntry("套利分析", "TLFX");
        hook_.reset();
        // Answers every modal request while a test runs. A message box is recorded and confirmed,
        // the arbitrage dialog gets no answer and so really runs, and a stock picker receives
        // picked_. Anything else, including a picker while picked_ is null, is cancelled so that
        // no unexpected dialog blocks the test.
        hook_.emplace([this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind == plat::ModalKind::MessageBox) {
                boxes_.emplace_back(request.text.GetString());
                return IDOK;
            }
            if (request.kind == plat::ModalKind::Dialog && request.templateId == CTLFXdlg::IDD) return std::nullopt;
            auto* picker = dynamic_cast<CDlgSelectStock*>(request.object);
            if (picker == nullptr || picked_ == nullptr || picker->m_pCallerRecord == nullptr) return IDCANCEL;
            picker->m_pCallerRecord->stockCode = picked_->code;
            return IDOK;
        });
        owner_ = MakeTopLevel();
        // A modal dialog sends WM_ENTERIDLE to its owner when its queue runs empty, and that is
        // what moves the script forward. The dialogs must therefore be created with owner_ as
        // their parent.
        Handle(owner_, WM_ENTERIDLE, testsupport::IdleScript::OnEnterIdle);
        testsupport::IdleScript::Reset([] { ::SendMessage(::GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); });
    }

    // A named stock other than those given.
    static CStockInfo* OtherStock(const CStockInfo* stock, const CStockInfo* besides = nullptr) {
        std::vector<CStockInfo*> stocks;
        CollectMarketStocks(&stocks, 0x1000);
        for (CStockInfo* other : stocks) {
            if (other != stock && other != besides && !other->GetName().IsEmpty()) return other;
        }
        return nullptr;
    }
    static std::string Text(const CStockInfo& stock) { return (stock.code.GetCode() + " - " + stock.GetName()).str(); }
    // The name as the formula text uses it for a variable, with every space removed: "A B" becomes
    // "AB".
    static std::string Bare(const CStockInfo& stock) {
        CString name = stock.GetName();
        name.Remove(' ');
        return name.str();
    }
    static HWND Item(int id) { return testsupport::ActiveDialogItem(id); }
    static std::string ItemText(int id) { return testsupport::ActiveDialogItemText(id).str(); }
    static void SetItem(int id, const char* text) { ::SetWindowText(Item(id), text); }
    void ClickItem(int id) {
        CRect client;
        ::GetClientRect(Item(id), &client);
        Click(Item(id), client.CenterPoint());
    }

    // Undoes SetUp in reverse: the formulas were added after the base fixture was ready, so they
    // go before it is torn down.
    void TearDown() override {
        formulas_.reset();
        SampleReportTest::TearDown();
    }

    // The formula "TLFX" among them, as the program's start adds them.
    std::optional<formulatest::SystemFormulaScope> formulas_;
    HWND owner_;
    // What the hook hands to a stock picker; null makes the picker cancel.
    CStockInfo* picked_ = nullptr;
    std::vector<std::string> boxes_;
};

TEST_F(ArbitrageTest, OkCompilesTheSpreadAndOpensTheArbitragePageOnTheFirstInstrument) {
    CViewCutPage* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    CStockInfo* first = chart->GetCurrentStockInfo();
    ASSERT_NE(first, nullptr);
    CStockInfo* picked = OtherStock(first);
    CStockInfo* dropped = OtherStock(first, picked);
    // Covers picked as well: had the first search found nothing, the second would have run with
    // the same conditions and found nothing either.
    ASSERT_NE(dropped, nullptr);
    CExpression* tlfx = GetPublicFormulaObjects().FindFormula("TLFX", 1);
    ASSERT_NE(tlfx, nullptr);
    // Builds the three lines expected for a method. With variables A and B, method 1 leaves both
    // quote lines plain and ends in "计算结果:A*B,1073807360;", whereas method 0 puts that number on
    // the two quote lines and none on the result. "$HIGH" and "*" match the data item and the
    // operator selected further down.
    auto expected = [&](int method) {
        const std::string style = method == 0 ? ",1073807360" : "";
        const std::string close = method == 0 ? ";" : ",1073807360;";
        return Bare(*first) + ":\"" + first->code.GetCode().str() + "$HIGH\"" + style + ";\r\n" + Bare(*dropped) +
               ":\"" + dropped->code.GetCode().str() + "$HIGH\"" + style + ";\r\n" + "计算结果:" + Bare(*first) +
               "*" + Bare(*dropped) + close + "\r\n";
    };

    CTLFXdlg dialog(CWnd::FromHandle(owner_));
    // Queued before DoModal and run inside it. The lambda captures by reference, so the dialog and
    // the stocks have to outlive the modal loop.
    testsupport::IdleScript::Then([&] {
        EXPECT_EQ(ItemText(CTLFXdlg::kFirstEdit), Text(*first)) << "the page's stock";
        EXPECT_EQ(ItemText(CTLFXdlg::kSecondEdit), "");
        EXPECT_EQ(ItemText(CTLFXdlg::kFirstData), "d1");
        EXPECT_EQ(ItemText(CTLFXdlg::kSecondData), "d2");
        EXPECT_EQ(::SendMessage(Item(CTLFXdlg::kOperators), CB_GETCURSEL, 0, 0), 1);
        // The second instrument is still empty, so OK must complain and leave the dialog open for
        // the steps that follow.
        ClickItem(IDOK);
        EXPECT_EQ(boxes_, std::vector<std::string>{"必须选择代码！"});

        // The second picker's choice, then a drop, fill the second.
        picked_ = picked;
        ClickItem(CTLFXdlg::kSecondPicker);
        EXPECT_EQ(ItemText(CTLFXdlg::kSecondEdit), Text(*picked));
        DragDataRecord drop;
        drop.SetStockCode(&dropped->code);
        // The same message carries both kinds of drop: with a first parameter of 0 the record
        // names a stock, with kFormulaDragCode the pointer is a formula.
        dialog.SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&drop));
        EXPECT_EQ(ItemText(CTLFXdlg::kSecondEdit), Text(*dropped));
        EXPECT_EQ(ItemText(CTLFXdlg::kFirstEdit), Text(*first));
        dialog.SendMessage(g_msgCompileDragData, kFormulaDragCode, reinterpret_cast<LPARAM>(tlfx));
        EXPECT_EQ(dialog.m_pSecond, dropped) << "a dropped formula is no instrument";

        // Refusals: the variable names, an operator, what the library
        // cannot compile.
        boxes_.clear();
        ::SendMessage(Item(CTLFXdlg::kFirstDataItem + 2), BM_CLICK, 0, 0);
        ::SendMessage(Item(CTLFXdlg::kOperators), CB_SETCURSEL, 2, 0);
        SetItem(CTLFXdlg::kFirstData, "100");
        ClickItem(IDOK);
        // Each wrong field is put right before the next is spoiled, so every OK meets a single
        // fault. "100" lacks d1 and "2" lacks d2, while "d2*" passes the name check and fails only
        // when compiled.
        SetItem(CTLFXdlg::kFirstData, "d1");
        SetItem(CTLFXdlg::kSecondData, "2");
        ClickItem(IDOK);
        SetItem(CTLFXdlg::kSecondData, "d2*");
        ClickItem(IDOK);
        EXPECT_EQ(boxes_, (std::vector<std::string>{"请使用默认的变量名\" d1 \"！", "请使用默认的变量名\" d2 \"！",
                                                    "解析套利分析公式错误！"}));
        SetItem(CTLFXdlg::kSecondData, "d2");
        ::SendMessage(Item(CTLFXdlg::kOperators), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        EXPECT_EQ(dialog.BuildFormulaText(tlfx), 0) << "no operator";
        ::SendMessage(Item(CTLFXdlg::kOperators), CB_SETCURSEL, 2, 0);

        // Both methods: the style moves to the result line.
        for (const int method : {0, 1}) {
            // Set directly on the member, so BuildFormulaText is checked for both methods without
            // going through the radio buttons.
            dialog.m_nMethod = method;
            EXPECT_EQ(dialog.BuildFormulaText(tlfx), 1) << method;
            EXPECT_EQ(dialog.FormulaText().str(), expected(method)) << method;
        }
        ::SendMessage(Item(CTLFXdlg::kFirstMethod + 1), BM_CLICK, 0, 0);
        boxes_.clear();
        // By now the second method's button has been clicked, which is why the library's text is
        // later compared with expected(1).
        ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    // The list was emptied just before the last OK, so anything in it comes from that click. The
    // streamed front() is evaluated only when the check fails, that is, when there is an entry.
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    CExpression* compiled = GetCompManLib()->FindExpression("TLFX");
    ASSERT_NE(compiled, nullptr);
    EXPECT_EQ(compiled->GetSource().str(), expected(1)) << "the library keeps the text";

    PageFrame* frame = GetActiveChildFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPageEntry().name, "套利分析");
    CViewCutPage* page = ActiveView(frame);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetCurrentStockInfo(), nullptr);
    EXPECT_EQ(page->GetCurrentStockInfo()->code, first->code);
    auto* region = dynamic_cast<CCutTechAnalysis*>(page->GetTechAnalysisRegion(4));
    ASSERT_NE(region, nullptr);
    std::vector<std::string> panes;
    for (const auto& group : region->GetGroups()) {
        const CDrawTechKLine* figure = region->GetFigure(group->GetMemberIds().front());
        const CTechAnalysisObj* series = figure != nullptr ? figure->GetSeries() : nullptr;
        // A missing figure, series or expression becomes an empty name, so a broken pane shows up
        // as a mismatch in the list below instead of a null access.
        panes.push_back(series != nullptr && series->GetExpression() != nullptr ? series->GetExpression()->GetName().str() : "");
    }
    EXPECT_EQ(panes, (std::vector<std::string>{"KLINE", "TLFX"})) << "the set 套利分析";
}

// Removes the set but leaves the page installed. OK must then report the missing set and still end
// with IDOK, with the page open on the first instrument.
TEST_F(ArbitrageTest, AMissingIndicatorSetIsReportedAndThePageStillShowsTheFirstInstrument) {
    CViewCutPage* chart = OpenChart();
    ASSERT_NE(chart, nullptr);
    CStockInfo* first = chart->GetCurrentStockInfo();
    ASSERT_NE(first, nullptr);
    WriteFavoriteEntry("套利分析", nullptr);
    CTLFXdlg dialog(CWnd::FromHandle(owner_));
    testsupport::IdleScript::Then([&] {
        // Assigned directly, since this test is not about the picker; the remaining fields keep
        // the dialog's defaults.
        dialog.m_pSecond = OtherStock(first);
        ClickItem(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes_, std::vector<std::string>{"套利分析组合图不存在，请手手工加入！"});
    PageFrame* frame = GetActiveChildFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetPageEntry().name, "套利分析");
    ASSERT_NE(ActiveView(frame), nullptr);
    ASSERT_NE(ActiveView(frame)->GetCurrentStockInfo(), nullptr);
    EXPECT_EQ(ActiveView(frame)->GetCurrentStockInfo()->code, first->code);
}

}  // namespace
}  // namespace arbitragetest
