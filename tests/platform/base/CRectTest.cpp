/*
 * Checks rectangle arithmetic, then intersection, union and subtraction. The first test changes
 * one rectangle step by step, so each expected value builds on the one before.
 */
#include <gtest/gtest.h>

#include "platform/base/CRect.h"

TEST(CRectTest, GeometryAndContainment) {
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(r.PtInRect(CPoint(30, 20)));  // right edge is outside
    EXPECT_FALSE(r.PtInRect(CPoint(10, 60)));  // bottom edge is outside
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    // A right edge left of the left edge counts as empty too, not just zero width.
    EXPECT_TRUE(CRect(5, 5, 4, 9).IsRectEmpty());

    r.OffsetRect(1, -1);
    EXPECT_EQ(r, CRect(11, 19, 31, 59));
    // Each side moves inward, so the width shrinks by 2 to 18 and the height by 4 to 36.
    r.DeflateRect(1, 2);
    EXPECT_EQ(r, CRect(12, 21, 30, 57));
    r.MoveToXY(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 18, 36));
    CRect flipped(10, 10, 0, 0);
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(0, 0, 10, 10));
}

TEST(CRectTest, SetOperations) {
    struct Case {
        CRect a, b, intersect, unite;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}},  // touching
        {{0, 0, 0, 0}, {3, 3, 6, 6}, {0, 0, 0, 0}, {3, 3, 6, 6}},         // empty side
    };
    for (const auto& c : cases) {
        CRect i, u;
        EXPECT_EQ(i.IntersectRect(&c.a, &c.b), !c.intersect.IsRectEmpty());
        EXPECT_EQ(i, c.intersect);
        u.UnionRect(&c.a, &c.b);
        EXPECT_EQ(u, c.unite);
    }

    CRect s, src(0, 0, 10, 10);
    CRect top(0, 0, 10, 4), middle(0, 4, 10, 6), corner(0, 0, 5, 5);
    s.SubtractRect(&src, &top);
    EXPECT_EQ(s, CRect(0, 4, 10, 10));
    // A cut counts only if it spans the source fully and leaves one rectangle; otherwise the
    // result is the whole source.
    s.SubtractRect(&src, &middle);
    EXPECT_EQ(s, src);  // a hole cannot be a rectangle
    s.SubtractRect(&src, &corner);
    EXPECT_EQ(s, src);
    // Nothing remains, which the return value reports.
    EXPECT_FALSE(s.SubtractRect(&src, &src));
}
