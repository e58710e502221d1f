/*
 * Checks CDrawGannSquare on its own: how cells are numbered, priced, described, hit and painted,
 * and how zoom, pan and the parameter record change them. Build sets the parameters, drops the
 * computed mark, sets the area and recalculates; the tests then read the cells or act on the
 * square. Two switches, ShowNumbers() and PricesFit(), belong to the class and not to one square,
 * so they outlive a test and are restored after each.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "chart/special/CDrawGannSquare.h"
#include "chart/special/GannParams.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/chart/special/GannFixture.h"

namespace ganntest {
namespace {

// The tool's area: a title bar of 20 pixels over a drawing area of 450 x 450.
const CRect kSquareArea(0, 0, 450, 470);

class GannSquareTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A value left over here would change the titles and cell texts that later tests expect.
        CDrawGannSquare::ShowNumbers() = 0;
        CDrawGannSquare::PricesFit() = 1;
    }

    // A square of n cells a side in the layout, numbered and described.
    void Build(int n, int layout, float start = 10.0f, float step = 0.1f, int algorithm = 0, int decimals = 3) {
        square_.SetPriceDecimals(decimals);
        square_.SetCellCount(n);
        square_.SetLayoutKind(layout);
        square_.SetStartPrice(start);
        square_.SetStep(step);
        square_.SetAlgorithm(algorithm);
        // Several tests call Build more than once on the same square, so the earlier result is
        // marked stale before the new calculation.
        square_.ClearComputed();
        square_.SetLayout(kSquareArea);
        // A failed ASSERT leaves Build alone; the calling test goes on.
        ASSERT_EQ(square_.Recalc(), 0);
    }
    // Cells are stored in the order of their numbers, number k at index k - 1, so the first valid
    // number is 1.
    CString DescriptionOf(int number) { return CDrawGannSquare::Describe(*square_.GetCells().at(number - 1)); }

    CDrawGannSquare square_;
};

struct NumberingCase {
    int n;
    int layout;
    // column, row, number
    std::vector<std::tuple<int, int, int>> cells;
};

TEST_F(GannSquareTest, NumbersFollowTheSpiralOrTheColumns) {
    const std::vector<NumberingCase> cases = {
        {3, 0, {{0, 0, 5}, {1, 0, 4}, {2, 0, 3}, {0, 1, 6}, {1, 1, 1}, {2, 1, 2}, {0, 2, 7}, {1, 2, 8}, {2, 2, 9}}},
        // 11 ends the centre row and 10 lies one row below it.
        {5, 0, {{4, 2, 11}, {4, 3, 10}, {4, 0, 13}, {0, 0, 17}, {0, 4, 21}, {4, 4, 25}, {1, 1, 5}}},
        {9, 0, {{4, 4, 1}, {5, 4, 2}, {5, 5, 9}, {8, 8, 81}}},
        {9, 1, {{0, 8, 1}, {0, 0, 9}, {1, 8, 10}, {8, 0, 81}}},
        {25, 0, {{12, 12, 1}, {13, 12, 2}, {24, 24, 625}}},
        {25, 1, {{0, 24, 1}, {0, 0, 25}, {1, 24, 26}, {24, 0, 625}}},
    };
    // Layout 0 starts in the centre, steps right and winds counterclockwise, so odd squares fall
    // on the lower right diagonal: 1 at (4, 4), 9 at (5, 5) and 81 at (8, 8) for nine cells a
    // side. Layout 1 fills columns from the bottom up, number = column * n + n - row: (1, 8) gives
    // 9 + 9 - 8 = 10.
    for (const NumberingCase& c : cases) {
        Build(c.n, c.layout);
        for (const auto& [column, row, number] : c.cells) {
            EXPECT_EQ(square_.NumberAt(column, row), number) << c.n << " layout " << c.layout << " at " << column << ","
                                                             << row;
        }
        EXPECT_EQ(square_.GetCells().size(), static_cast<std::size_t>(c.n * c.n));
    }
}

TEST_F(GannSquareTest, EveryOddCountFillsTheSquareOnce) {
    for (int n = 7; n <= 25; n += 2) {
        for (int layout : {0, 1}) {
            Build(n, layout);
            std::set<int> seen;
            for (int x = 0; x < n; ++x) {
                for (int y = 0; y < n; ++y) seen.insert(square_.NumberAt(x, y));
            }
            // n * n different numbers with 1 the smallest and n * n the largest leave no room for
            // a gap or a repeat.
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(n * n)) << n << " layout " << layout;
            EXPECT_EQ(*seen.begin(), 1);
            EXPECT_EQ(*seen.rbegin(), n * n);
        }
    }
}

TEST_F(GannSquareTest, CellsCarryPriceDegreeAndPercent) {
    Build(9, 0, 0.0f, 0.1f);
    // A start price of 0 measures against 1.
    EXPECT_EQ(DescriptionOf(1), "编号：1\r\n数据：0.000\r\n度数：0.00\r\n百分比：-100.00%");
    // The price is start + step * (number - 1) = 0 + 0.1 * 10 = 1, and each number past the first
    // adds 0.36 degrees. Against the base of 1 the change is 0 %, while cell 1 at price 0 shows
    // -100 %.
    EXPECT_EQ(DescriptionOf(11), "编号：11\r\n数据：1.000\r\n度数：3.60\r\n百分比：0.00%");
    Build(9, 0, 10.0f, 1.0f, 1);
    // Algorithm 1 subtracts the steps: number 11 is 10 - 1 * 10 = 0 and number 12 is -1. The
    // degree ignores the direction: 80 * 0.36 = 28.8 for number 81.
    EXPECT_STREQ(square_.GetCells().at(10)->text, "0.000");
    EXPECT_STREQ(square_.GetCells().at(11)->text, "-1.000") << "support levels go below zero";
    EXPECT_FLOAT_EQ(square_.GetCells().at(80)->degree, 28.8f);
    // The cells show the stock's decimals.
    Build(9, 0, 10.0f, 0.1f, 0, 2);
    EXPECT_STREQ(square_.GetCells().at(10)->text, "11.00");
    // With a start price other than 0 that price is the base: (11 - 10) / 10 = 10 %.
    EXPECT_EQ(DescriptionOf(11), "编号：11\r\n数据：11.00\r\n度数：3.60\r\n百分比：10.00%");
    EXPECT_EQ(square_.GetDescStr(0), nullptr);
    // Valid numbers run from 1 to 81 here; one step beyond either end gives a null pointer.
    EXPECT_EQ(square_.GetDescStr(82), nullptr);
}

TEST_F(GannSquareTest, TheTitleNamesTheParametersAndWhatCellsShow) {
    Build(9, 0, 12.34f, 0.1f);
    // Setting the decimals after Build is enough for the title. They apply to the start price; the
    // step keeps its three places, 0.100.
    square_.SetPriceDecimals(2);
    EXPECT_EQ(square_.GetTitleText(),
              "江恩正方   起始价格:12.34   变换系数:0.100   格数:9   阻力位   逆时针螺旋排列   显示价格");
    Build(25, 1, 12.34f, 0.1f, 1);
    square_.SetPriceDecimals(3);
    CDrawGannSquare::ShowNumbers() = 1;
    EXPECT_EQ(square_.GetTitleText(),
              "江恩正方   起始价格:12.340   变换系数:0.100   格数:25   支撑位   普通排列   显示编号");
}

TEST_F(GannSquareTest, HitTestsFollowZoomAndPan) {
    // Column 75 / 50 = 1 and row (45 - 20) / 50 = 0.
    Build(9, 0);
    // 50-pixel cells below the 20-pixel title.
    EXPECT_EQ(square_.HitTestCell(CPoint(75, 45))->number, square_.NumberAt(1, 0));
    // The last pixel inside the area still belongs to the corner cell.
    EXPECT_EQ(square_.HitTestCell(CPoint(449, 469))->number, 81);
    EXPECT_EQ(square_.HitTestCell(CPoint(10, 10)), nullptr) << "the title bar";
    square_.Zoom(TRUE);
    square_.Zoom(TRUE);
    // 120 %: 60-pixel cells, rebuilt at once.
    EXPECT_EQ(square_.GetZoom(), 12);
    EXPECT_EQ(square_.HitTestCell(CPoint(130, 30))->number, square_.NumberAt(2, 0));
    // Cell 1 is at column 4, row 4: left 4 * 60 + 2 = 242 and top 20 + 4 * 60 + 2 = 262. The 2
    // pixels are the gap on the left and upper sides.
    EXPECT_EQ(square_.GetCells().at(0)->rect, CRect(242, 262, 300, 320));
    // A shift by one whole cell, so the same point now falls one column and one row further: (130
    // + 60) / 60 = 3 and (30 - 20 + 60) / 60 = 1.
    square_.Pan(CPoint(-60, -60), FALSE, FALSE);
    EXPECT_EQ(square_.HitTestCell(CPoint(130, 30))->number, square_.NumberAt(3, 1));
    EXPECT_EQ(square_.HitTestCell(CPoint(500, 500)), nullptr) << "outside the panned square";
}

TEST_F(GannSquareTest, ZoomStaysWithinHalfAndDouble) {
    Build(9, 0);
    // Fifteen steps from 10 would reach 25 and stop at 20; the twenty steps back would reach 0 and
    // stop at 5.
    for (int i = 0; i < 15; ++i) square_.Zoom(TRUE);
    EXPECT_EQ(square_.GetZoom(), 20);
    for (int i = 0; i < 20; ++i) square_.Zoom(FALSE);
    EXPECT_EQ(square_.GetZoom(), 5);
    square_.Pan(CPoint(7, 3), FALSE, FALSE);
    // The last flag restores zoom 10 and the one before it clears the offset; the two work
    // independently.
    square_.Pan(CPoint(), FALSE, TRUE);
    EXPECT_EQ(square_.GetZoom(), 10);
    EXPECT_EQ(square_.GetPan(), CPoint(7, 3)) << "End keeps the offset";
    square_.Zoom(TRUE);
    square_.Pan(CPoint(), TRUE, FALSE);
    EXPECT_EQ(square_.GetPan(), CPoint());
    EXPECT_EQ(square_.GetZoom(), 11) << "Home keeps the zoom";
}

TEST_F(GannSquareTest, ADoubleClickSelectsACellOrOpensTheParameters) {
    GannView view;
    square_.SetView(&view);
    Build(9, 0);
    // The view hands over the tool's parameters as an untyped record that is edited in place.
    // Returning 1 accepts the changes, 0 discards them.
    view.answer = [](int, void* record) {
        auto* params = static_cast<GannSquareParams*>(record);
        EXPECT_EQ(params->cellCount, 9);
        EXPECT_DOUBLE_EQ(params->startPrice, 10.0);
        params->cellCount = 25;
        params->showNumbers = 1;
        return 1;
    };
    EXPECT_EQ(square_.OnLButtonDblClk(0, 5, 5), 0);
    EXPECT_EQ(view.codes, std::vector<int>{'p'});
    EXPECT_EQ(square_.GetCellCount(), 25);
    EXPECT_FALSE(square_.IsComputed());
    EXPECT_EQ(CDrawGannSquare::ShowNumbers(), 1);

    // Accepting new parameters left the cells uncomputed, so they are rebuilt before the next
    // click. With 25 a side they are 450 / 25 = 18 pixels wide, and (9, 29) is the middle of the
    // first.
    square_.Recalc();
    square_.OnLButtonDblClk(0, 9, 29);
    EXPECT_EQ(square_.GetSelectedNumber(), square_.NumberAt(0, 0));
    EXPECT_EQ(view.codes.size(), 1u) << "a cell is no title";
    view.answer = [](int, void*) { return 0; };
    EXPECT_EQ(square_.EditParams(), 0) << "cancelled";
}

TEST_F(GannSquareTest, DrawingColoursTheCentreCrossDiagonalsAndSelection) {
    Build(9, 0);
    ASSERT_EQ(square_.SelectAt(1, CPoint(75, 45)), 1);
    plat::RecordingDC dc(450, 470);
    square_.Draw(&dc, kSquareArea);
    // Finds the fill of one cell by its exact rectangle, gap included; when several match, the
    // last painted wins. RGB leaves the top byte 0, so the starting value 0xFFFFFFFF can't pass
    // for a colour.
    auto fillAt = [&dc](int column, int row) {
        const CRect cell(column * 50 + 2, 20 + row * 50 + 2, column * 50 + 50, 20 + row * 50 + 50);
        COLORREF fill = 0xFFFFFFFF;
        for (const plat::DrawRecord& record : dc.RecordsOf(plat::DrawOp::SolidRect)) {
            if (CRect(record.rect) == cell) fill = record.color;
        }
        return fill;
    };
    // The centre lies on the cross and on both diagonals, yet its own colour wins. The selected
    // cell (1, 0) is on none of them.
    EXPECT_EQ(fillAt(4, 4), RGB(200, 0, 0));
    EXPECT_EQ(fillAt(1, 0), RGB(200, 100, 255));
    EXPECT_EQ(fillAt(4, 1), RGB(0, 200, 200));
    EXPECT_EQ(fillAt(1, 4), RGB(0, 200, 200));
    EXPECT_EQ(fillAt(2, 2), RGB(0, 0, 200));
    // On the rising diagonal, where column + row = 8.
    EXPECT_EQ(fillAt(6, 2), RGB(0, 0, 200));
    std::vector<std::string> texts;
    for (const plat::DrawRecord& record : dc.RecordsOf(plat::DrawOp::Text)) texts.push_back(record.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "10.000"), texts.end());
}

TEST_F(GannSquareTest, CellsTooNarrowForPricesShowNumbersInEverySquare) {
    // Large prices in small cells: number 625 is 1000 + 624 * 100 = 63400, while the drawing below
    // leaves 200 / 25 = 8 pixels a cell.
    Build(25, 0, 1000.0f, 100.0f);
    // A new rectangle alone keeps the cells where they were.
    square_.ClearComputed();
    plat::RecordingDC dc(200, 220);
    square_.Draw(&dc, CRect(0, 0, 200, 220));
    EXPECT_EQ(CDrawGannSquare::PricesFit(), 0);
    EXPECT_TRUE(square_.GetTitleText().Right(8) == "显示编号") << "show numbers is off";
    std::string texts;
    for (const plat::DrawRecord& record : dc.RecordsOf(plat::DrawOp::Text)) texts += record.text + ",";
    // The commas around the number make sure it was drawn as a whole text and isn't part of a
    // longer one.
    EXPECT_NE(texts.find(",625,"), std::string::npos) << texts;

    CDrawGannSquare other;
    // Prices are declared to fit again, so the title of the second square, which was never drawn,
    // depends on ShowNumbers alone.
    CDrawGannSquare::PricesFit() = 1;
    CDrawGannSquare::ShowNumbers() = 1;
    EXPECT_TRUE(other.GetTitleText().Right(8) == "显示编号") << "shared by every square";
}

}  // namespace
}  // namespace ganntest
