#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chart/paint/CAreaStatChart.h"
#include "chart/paint/CKxMinuteFigure.h"
#include "foundation/CPublicData.h"
#include "platform/core/CRuntimeClass.h"

namespace charttest {
namespace {

// A figure whose points and values the test lays out, counting the
// recomputes its base asks for.
class LaidOutFigure : public CKxMinuteFigure {
public:
    using CKxMinuteFigure::CKxMinuteFigure;

    void RecalAxisScalePos() override { ++recomputes; }

    // Points from x0 every step pixels; values one per point.
    void SetPoints(int count, float x0, float step) {
        m_nPointCount = count;
        m_arrPoints.clear();
        for (int i = 0; i <= count; ++i) m_arrPoints.push_back({x0 + step * static_cast<float>(i), 100 + i});
    }
    void SetValues(std::vector<float> values) {
        m_nValueCount = static_cast<int>(values.size()) - 1;
        m_arrValues = std::move(values);
    }
    void SetRange(double min, double max) {
        m_minValue.value = min;
        m_maxValue.value = max;
    }
    int RowHeight() const { return m_nRowHeight; }
    int PeriodCount() const { return m_nPeriodCount; }

    int recomputes = 0;
};

TEST(MinuteFigureTest, ConstructionCutsTheMarginsAndNeverLeavesANegativeArea) {
    const LaidOutFigure figure(CRect(10, 20, 210, 120), CRect(5, 6, 7, 8));
    EXPECT_EQ(figure.GetFigureArea(), CRect(15, 26, 203, 112));
    EXPECT_TRUE(figure.HasStyle(CKxDrawObj::kStyleNeverHit));
    EXPECT_EQ(figure.GetPainter()->GetOwner(), &figure);

    // Margins wider and taller than the rectangle.
    const LaidOutFigure squeezed(CRect(0, 0, 10, 10), CRect(4, 4, 20, 20));
    EXPECT_EQ(squeezed.GetFigureArea(), CRect(0, 0, 0, 0));

    // The creation function makes an empty figure of the class.
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CKxMinuteFigure"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CKxMinuteFigure)));
}

TEST(MinuteFigureTest, PointAndValueLookupsAcceptOnlyTheirRanges) {
    LaidOutFigure figure(CRect(0, 0, 100, 100), CRect());
    figure.SetPoints(3, 10.0F, 20.0F);
    figure.SetValues({1.9F, -2.7F, 3.0F});
    EXPECT_FLOAT_EQ(figure.GetPointX(2), 50.0F);
    EXPECT_FLOAT_EQ(figure.GetPointX(3), -1.0F) << "the extra position is not a point";
    EXPECT_FLOAT_EQ(figure.GetPointX(-1), -1.0F);
    EXPECT_EQ(figure.GetValueAt(0), 1);
    EXPECT_EQ(figure.GetValueAt(1), -2);
    EXPECT_EQ(figure.GetValueAt(2), 3) << "the entry at the value count";
    EXPECT_EQ(figure.GetValueAt(3), -1);
    EXPECT_EQ(figure.GetValueAt(-1), -1);
}

}  // namespace
}  // namespace charttest
