// The rectangle helpers: empty rectangles, unions, and subtraction that must leave a rectangle.
#include <gtest/gtest.h>

#include "testroot.h"
#include "windows.h"

namespace {

// Tables of rectangles are run through the rectangle functions, and both the returned flag and the
// output rectangle are compared with expected values. R builds the operands and Same turns a
// mismatch into a message showing both sets of coordinates. Rectangles are half-open, so ones that
// merely touch do not intersect.
RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

::testing::AssertionResult Same(const RECT& a, const RECT& b) {
    if (EqualRect(&a, &b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.left << "," << a.top << "," << a.right << ","
                                         << a.bottom << ") vs (" << b.left << "," << b.top << ","
                                         << b.right << "," << b.bottom << ")";
}

class Rects : public ::testing::Test {
protected:
    void SetUp() override { w16test::freshRoot(); }
};

TEST_F(Rects, IntersectAndUnion) {
    struct Case {
        RECT a, b;
        BOOL meets;
        RECT inter;
        RECT uni;
    } cases[] = {
        {R(0, 0, 10, 10), R(5, 5, 15, 15), TRUE, R(5, 5, 10, 10), R(0, 0, 15, 15)},
        {R(0, 0, 10, 10), R(10, 0, 20, 10), FALSE, R(0, 0, 0, 0), R(0, 0, 20, 10)},   // touching
        {R(0, 0, 10, 10), R(3, 3, 3, 8), FALSE, R(0, 0, 0, 0), R(0, 0, 10, 10)},      // empty b
        {R(5, 5, 5, 5), R(1, 1, 2, 2), FALSE, R(0, 0, 0, 0), R(1, 1, 2, 2)},
    };
    for (const Case& c : cases) {
        // The output starts as -1 in every field, so a call that failed to write an empty result
        // would be noticed.
        RECT out{-1, -1, -1, -1};
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.meets);
        EXPECT_TRUE(Same(out, c.inter));
        UnionRect(&out, &c.a, &c.b);
        EXPECT_TRUE(Same(out, c.uni));
    }
    // One rectangle has no width and the other has its edges reversed; both count as empty, so
    // their union is empty too.
    RECT e1 = R(0, 0, 0, 5), e2 = R(3, 3, 1, 1), out;
    EXPECT_FALSE(UnionRect(&out, &e1, &e2));
    EXPECT_TRUE(IsRectEmpty(&out));
}

TEST_F(Rects, SubtractLeavesARectangleOrTheWhole) {
    struct Case {
        RECT a, b;
        BOOL nonEmpty;
        RECT result;
    } cases[] = {
        {R(0, 0, 10, 10), R(0, 0, 10, 4), TRUE, R(0, 4, 10, 10)},     // the top band
        {R(0, 0, 10, 10), R(-5, 6, 15, 20), TRUE, R(0, 0, 10, 6)},    // the bottom, overhanging
        {R(0, 0, 10, 10), R(7, -1, 11, 11), TRUE, R(0, 0, 7, 10)},    // the right side
        {R(0, 0, 10, 10), R(2, 2, 5, 5), TRUE, R(0, 0, 10, 10)},      // a hole: unchanged
        {R(0, 0, 10, 10), R(-1, -1, 11, 11), FALSE, R(0, 0, 0, 0)},   // all of it
    };
    // A part is cut away only if b spans a completely in one direction and reaches past an edge in
    // the other. (7, -1, 11, 11) covers the full height from x = 7, leaving (0, 0, 7, 10).
    for (const Case& c : cases) {
        RECT out;
        EXPECT_EQ(SubtractRect(&out, &c.a, &c.b), c.nonEmpty);
        EXPECT_TRUE(Same(out, c.result));
    }
}

TEST_F(Rects, PointsAndAdjustments) {
    RECT r;
    SetRect(&r, 10, 20, 30, 40);
    EXPECT_TRUE(PtInRect(&r, POINT{10, 20}));
    EXPECT_FALSE(PtInRect(&r, POINT{30, 25}));   // right and bottom edges are outside
    EXPECT_FALSE(PtInRect(&r, POINT{15, 40}));
    // A positive amount widens and a negative one shrinks, on both sides: 10-2, 20+3, 30+2, 40-3.
    InflateRect(&r, 2, -3);
    EXPECT_TRUE(Same(r, R(8, 23, 32, 37)));
    OffsetRect(&r, -8, 1);
    EXPECT_TRUE(Same(r, R(0, 24, 24, 38)));
    RECT copy;
    CopyRect(&copy, &r);
    EXPECT_TRUE(EqualRect(&copy, &r));
    SetRectEmpty(&copy);
    EXPECT_TRUE(IsRectEmpty(&copy));
    EXPECT_FALSE(EqualRect(&copy, &r));
}

}  // namespace
