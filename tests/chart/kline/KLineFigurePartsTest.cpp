#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "chart/core/CCutBase.h"
#include "chart/core/CChartPainter.h"
#include "chart/core/CFigureGroup.h"
#include "chart/core/ChartSeries.h"
#include "chart/core/KLineBarRequest.h"
#include "chart/core/RegionParts.h"
#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/CTechAnalysisObj.h"
#include "chart/kline/KLineFigureParts.h"
#include "chart/figure/CAreaStatChart.h"
#include "formula/CExpression.h"
#include "formula/PublicFormulaObjects.h"
#include "platform/base/CRect.h"
#include "platform/gdi/RecordingDC.h"
#include "tests/chart/core/RegionFixture.h"
#include "tests/chart/kline/KLineDataFixture.h"
#include "tests/chart/kline/SeriesFixture.h"

namespace {

const RECT kPaneRect{0, 0, 400, 200};
const RECT kPaneMargins{0, 0, 0, 0};

// A region holding one pane: its figures and their group.
class PaneRegion : public CCutBase {
public:
    explicit PaneRegion(CKxView* view) : CCutBase(kPaneRect, view) {}

    // A bar figure of the formula, or of the expression, on the pane.
    klinetest::KLineFigure& AddFigure(LPCTSTR formula, CExpression* expression, BOOL shared) {
        auto figure = std::make_unique<klinetest::KLineFigure>(kPaneRect, kPaneMargins, formula, 4, nullptr, expression);
        klinetest::KLineFigure& added = *figure;
        added.SetParent(this);
        added.SetView(m_pView);
        added.SetSharedArea(shared);
        m_arrChildren.push_back(&added);
        m_arrFigures.push_back(std::move(figure));
        return added;
    }
    const std::vector<std::unique_ptr<CKxBase>>& Figures() const { return m_arrFigures; }
};

// A pane of the main K-line under a MACD-like indicator and a selection
// formula, both drawn over the K-line, grouped in that member order; the
// region and its view hold the figures in the reverse order.
class KLineFigurePartsTest : public SeriesTest {
protected:
    void SetUp() override {
        SeriesTest::SetUp();
        indicator_ = &AddFormula("DIFF", CExpression::kTechnical, "D:C-REF(C,1);");
        selection_ = &AddFormula("UP12", CExpression::kScreening, "S:C>12;");
        selectionFigure_ = &region_.AddFigure("", selection_, TRUE);
        indicatorFigure_ = &region_.AddFigure("", indicator_, TRUE);
        main_ = &region_.AddFigure("KLINE", nullptr, FALSE);
        groups_.push_back(std::make_unique<CFigureGroup>(kPaneRect, &view_, &region_));
        for (CKxBase* member : std::vector<CKxBase*>{main_, indicatorFigure_, selectionFigure_}) {
            groups_.back()->AddMember(member->GetId(), FALSE);
        }
        for (const auto& figure : region_.Figures()) {
            auto& pane = static_cast<klinetest::KLineFigure&>(*figure);
            pane.SetBars(Bars());
            pane.GetPainter()->SetFigureLists(&region_.Figures(), &groups_);
            if (CTechAnalysisObj* series = pane.GetSeries()) {
                series->SetDataCount(static_cast<int>(Bars().size()));
                series->Calculate(Bars().data(), 0, static_cast<int>(Bars().size()), nullptr, nullptr);
            }
        }
        region_.AttachToView(&view_, FALSE);
    }

    CFigureGroup& Group() { return *groups_.front(); }
    // The main figure's bars drawn as candles with its group's signals;
    // the selection's images, in order.
    std::vector<plat::DrawRecord> DrawnSignalImages() {
        plat::RecordingDC dc{400, 200};
        main_->GetPainter()->SetValueRange(0, 2000, -1, -1, -1, -1, -1);
        KLineStyleRecord style;
        style.eventMode = -1;
        style.styleId = CChartPainter::kCandleStyle;
        main_->DrawBars(&dc, style);
        return dc.RecordsOf(plat::DrawOp::Image);
    }

    charttest::ListView view_;
    PaneRegion region_{&view_};
    CChartPainter::GroupList groups_;
    CExpression* indicator_ = nullptr;
    CExpression* selection_ = nullptr;
    klinetest::KLineFigure* main_ = nullptr;
    klinetest::KLineFigure* indicatorFigure_ = nullptr;
    klinetest::KLineFigure* selectionFigure_ = nullptr;
};

TEST_F(KLineFigurePartsTest, TheRegionCoreFindsAndOrdersKLineMembersByTheirSeries) {
    CFigureGroup& group = Group();
    EXPECT_EQ(group.FindMemberByKind(CExpression::kScreening), int(selectionFigure_->GetId()));
    EXPECT_EQ(group.FindMemberByKind(0x1 | 0x8), int(indicatorFigure_->GetId()));
    EXPECT_EQ(group.FindMemberByKind(CExpression::kColouredKLine), -1);
    EXPECT_EQ(group.FindMemberByExpression(selection_, TRUE), int(selectionFigure_->GetId()));
    CExpression unknown;
    EXPECT_EQ(group.FindMemberByExpression(&unknown, TRUE), -1);

    // Only the figure the others are drawn over goes to the head of the
    // view's list.
    ASSERT_EQ(view_.Objects().front(), selectionFigure_);
    group.SendMembersToBack();
    const std::vector<CKxBase*> expected{main_, selectionFigure_, indicatorFigure_};
    EXPECT_EQ(std::vector<CKxBase*>(view_.Objects().begin(), view_.Objects().begin() + 3), expected);

    // Objects that are no K-line figures, or have no series, answer
    // nothing.
    KLineFigureParts& parts = KLineFigureParts::Instance();
    CDrawTechKLine bare(kPaneRect, kPaneMargins, "", 4, nullptr, nullptr);
    for (CKxBase* figure : std::vector<CKxBase*>{&region_, &bare}) {
        EXPECT_FALSE(parts.IsOverlayFigure(figure));
        EXPECT_EQ(parts.GetFigureExpression(figure), nullptr);
        EXPECT_EQ(parts.GetFigureKind(figure), 0);
        EXPECT_FALSE(parts.HasFigureMarks(figure));
        parts.ClearFigureMarks(figure);
    }
    DWORD state = 0;
    EXPECT_FALSE(bare.GetAnalysisState(&state));
    EXPECT_EQ(bare.GetChartSeries(), nullptr);
}

TEST_F(KLineFigurePartsTest, PickedSignalsAreDrawnGreyedUntilTheRegionClearsTheMarks) {
    // The selection signals at the bars closing above 12.
    std::vector<plat::DrawRecord> images = DrawnSignalImages();
    ASSERT_EQ(images.size(), 3U);
    for (const plat::DrawRecord& image : images) {
        EXPECT_EQ(image.image, 22);
        EXPECT_EQ(image.rop, 0U);
    }

    // A hit in the strip under a bar picks the selection's signals.
    CTechAnalysisObj& selection = *selectionFigure_->GetSeries();
    const RECT bar{95, 80, 105, 120};
    EXPECT_EQ(selectionFigure_->GetPainter()->HitTest(CChartPainter::kHitSignal, {100, 130}, bar, 0), 1);
    EXPECT_EQ(selection.GetSignalFlags(), selection.m_ref.flags | ChartSeries::kImageSignalPicked);
    EXPECT_EQ(selection.GetKind(), CExpression::kScreening) << "the kind keeps apart from the marks";
    DWORD state = 0;
    ASSERT_TRUE(selectionFigure_->GetAnalysisState(&state));
    EXPECT_EQ(state & 0xE0000000, ChartSeries::kImageSignalPicked);
    images = DrawnSignalImages();
    ASSERT_EQ(images.size(), 3U);
    for (const plat::DrawRecord& image : images) EXPECT_EQ(image.rop, 3U);

    // The region clears the marks of its marked figures.
    EXPECT_EQ(region_.ClearFigureMarks(), 3);
    EXPECT_EQ(selection.GetSignalFlags(), selection.m_ref.flags);
    EXPECT_FALSE(KLineFigureParts::Instance().HasFigureMarks(selectionFigure_));
    for (const plat::DrawRecord& image : DrawnSignalImages()) EXPECT_EQ(image.rop, 0U);
}

}  // namespace
