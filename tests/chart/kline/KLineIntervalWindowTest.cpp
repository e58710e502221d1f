/*
 * The tests have a figure write its interval statistics into an array of 22 window controls and
 * read the texts back. The range comes either from the figure's selection or from the dates in two
 * pickers. SetUp creates the parent window and its children, then ten daily bars, and gives the
 * figure both the block and its bars. Window() hands out raw pointers to the children, so a
 * control's index in that array decides which value it receives. The range has to be set before
 * the fill call, since the texts are checked right after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/IntervalStats.h"
#include "chart/kline/KLineDataBlock.h"
#include "foundation/CPublicData.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/afx/CWnd.h"
#include "platform/base/CString.h"
#include "platform/core/CTime.h"
#include "tests/chart/kline/KLineDataFixture.h"
#include "tests/support/ui/UiTest.h"

namespace klinetest {
namespace {

constexpr int kControls = 22;

// The statistics window: static texts, and date pickers at 20 and 21.
class KLineIntervalWindowTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(window_.CreateEx(0, nullptr, "statistics", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU()));
        for (int i = 0; i < kControls; ++i) {
            // Rows are 12 pixels apart and 10 high, so the last control, index 21, ends at y 262,
            // inside the 300 pixel window.
            const CRect place(0, i * 12, 200, i * 12 + 10);
            if (i >= 20) {
                auto picker = std::make_unique<CDateTimeCtrl>();
                ASSERT_TRUE(picker->Create(WS_CHILD | WS_VISIBLE, place, &window_, 100 + i));
                controls_[i] = std::move(picker);
            } else {
                controls_[i] = std::make_unique<CWnd>();
                ASSERT_TRUE(controls_[i]->Create("Static", "", WS_CHILD | WS_VISIBLE, place, &window_, 100 + i));
            }
            // Same order as controls_, which keeps ownership; these pointers must not be used once
            // TearDown has reset the controls.
            pointers_[i] = controls_[i].get();
        }
        block_.stock.SetCode("600000");
        for (int i = 0; i < 10; ++i) block_.working.push_back(DayBar(i, 10 + i));
        figure_.SetDataBlock(&block_);
        figure_.SetBars(block_.working);
    }
    void TearDown() override {
        // Children go before their parent window, and the parent before the user-interface test's
        // own teardown.
        for (auto& control : controls_) control.reset();
        window_.DestroyWindow();
        UiTest::TearDown();
    }
    CString Text(int index) const {
        CString text;
        controls_[index]->GetWindowText(text);
        return text;
    }
    IntervalWindow Window() const { return IntervalWindow{pointers_.data(), kControls}; }
    // The cast holds only for 20 and 21, the two indexes SetUp fills with date pickers.
    CDateTimeCtrl& Picker(int index) { return static_cast<CDateTimeCtrl&>(*controls_[index]); }

    CWnd window_;
    std::array<std::unique_ptr<CWnd>, kControls> controls_;
    std::array<CWnd*, kControls> pointers_{};
    KLineDataBlock block_;
    KLineFigure figure_{CRect(0, 0, 400, 200), CRect(), 0, 4};
};

TEST_F(KLineIntervalWindowTest, TheSelectionFillsTheControls) {
    figure_.SetSelection(3.0F, 2.0F);  // bars 1 to 3
    EXPECT_EQ(figure_.FillIntervalWindow(Window()), 0);
    EXPECT_EQ(Text(19), CString("共3组数据"));
    // Prices in the stock's price unit: 1 with two decimals here, where
    // no market table knows the stock.
    EXPECT_EQ(Text(0), CString("10000.00"));
    EXPECT_EQ(Text(13), CString("2024-01-02"));
    EXPECT_EQ(Text(3), CString("13000.00"));
    // 13000.00 less 10000.00, and below it the same change as a share of the start: 3000 / 10000
    // is 30%.
    EXPECT_EQ(Text(9), CString("3000.00"));
    EXPECT_EQ(Text(7), CString("30.00%"));
    CTime to;
    ASSERT_EQ(Picker(21).GetTime(to), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(to.GetDay(), 4);
}

TEST_F(KLineIntervalWindowTest, TheDatePickersChooseTheBarsAndEmptyVolumesGiveNoAveragePrice) {
    // Changed after SetBars: the figure is expected to see edits of the block's bars without being
    // given them again.
    for (KLineRecord& bar : block_.working) bar.volume = 0;
    // Bar 0 is 1 January, so the 5th and 6th are bars 4 and 5; both ends count, which gives two
    // bars.
    Picker(20).SetTime(CTime(2024, 1, 5, 0, 0, 0));
    Picker(21).SetTime(CTime(2024, 1, 6, 0, 0, 0));
    EXPECT_EQ(figure_.FillIntervalWindowByDate(Window()), 0);
    EXPECT_EQ(Text(19), CString("共2组数据"));
    EXPECT_EQ(Text(0), CString("13000.00"));
    EXPECT_TRUE(Text(11).IsEmpty()) << "no volume, no average price";

    // Fewer than 22 controls: nothing is filled.
    EXPECT_EQ(figure_.FillIntervalWindow(IntervalWindow{pointers_.data(), kControls - 1}), 0);
}

}  // namespace
}  // namespace klinetest
