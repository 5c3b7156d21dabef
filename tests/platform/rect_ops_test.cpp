// Rectangle intersection at its edges: disjoint, touching, contained, empty and inverted.
#include "platform/rect_ops.h"
#include "world/rect_print.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::Intersect;
using platform::IsEmptyOrInverted;

// Tests Intersect and IsEmptyOrInverted on tables of rectangles whose right and bottom edges are
// exclusive. The expected values follow one rule: take the larger left and top and the smaller
// right and bottom, then raise right to left, or bottom to top, where it falls short. Disjoint or
// inverted input thus gives a zero-sized rectangle, never a negative one. The two limits serve the
// cases that span the whole coordinate range.
constexpr LONG kMin = std::numeric_limits<LONG>::min();
constexpr LONG kMax = std::numeric_limits<LONG>::max();

// Usable where a clip has to be known at compile time.
static_assert(Intersect(RECT{0, 0, 4, 4}, RECT{2, 2, 8, 8}) == RECT{2, 2, 4, 4});

TEST(RectIntersect, EdgeCasesGiveTheOverlapOrAnEmptyRectangleThatIsNeverInverted)
{
    struct Case {
        const char* name;
        RECT a, b;
        RECT expected;
        bool empty;
    };
    const RECT surface{0, 0, 10, 10};
    // In "apart left and right", left is max(0, 15) = 15 and right is min(10, 20) = 10, raised to
    // 15, which leaves {15, 2, 15, 8}. Its height is still 6, so one zero side is enough to count
    // as empty.
    const Case cases[] = {
        {"overlapping corners", surface, {5, 5, 15, 15}, {5, 5, 10, 10}, false},
        {"identical", surface, surface, surface, false},
        {"contained", surface, {2, 3, 4, 5}, {2, 3, 4, 5}, false},
        {"hanging off the top left", surface, {-5, -5, 5, 5}, {0, 0, 5, 5}, false},
        {"wider and lower than the other", surface, {-3, 4, 20, 6}, {0, 4, 10, 6}, false},
        {"one pixel in the far corner", surface, {9, 9, 11, 11}, {9, 9, 10, 10}, false},
        {"the whole coordinate range", surface, {kMin, kMin, kMax, kMax}, surface, false},
        {"touching at the right edge", surface, {10, 0, 20, 10}, {10, 0, 10, 10}, true},
        {"touching at the bottom edge", surface, {0, 10, 10, 20}, {0, 10, 10, 10}, true},
        {"touching at a corner", surface, {10, 10, 20, 20}, {10, 10, 10, 10}, true},
        {"apart left and right", surface, {15, 2, 20, 8}, {15, 2, 15, 8}, true},
        {"apart above and below", surface, {2, 15, 8, 20}, {2, 15, 8, 15}, true},
        {"apart both ways", surface, {20, 30, 25, 35}, {20, 30, 20, 30}, true},
        {"far off to the left", surface, {-30, 2, -20, 8}, {0, 2, 0, 8}, true},
        {"zero width inside", surface, {5, 0, 5, 10}, {5, 0, 5, 10}, true},
        {"zero height inside", surface, {0, 5, 10, 5}, {0, 5, 10, 5}, true},
        {"inverted inside", surface, {8, 8, 2, 2}, {8, 8, 8, 8}, true},
        {"inverted across", surface, {12, 4, -2, 6}, {12, 4, 12, 6}, true},
        {"both inverted", {6, 6, 1, 1}, {7, 5, 2, 3}, {7, 6, 7, 6}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both argument orders must give the same rectangle, including the position of an empty
        // one.
        for (const RECT& r : {Intersect(c.a, c.b), Intersect(c.b, c.a)}) {
            EXPECT_EQ(r, c.expected);
            EXPECT_EQ(IsEmptyOrInverted(r), c.empty);
            EXPECT_GE(r.Width(), 0);
            EXPECT_GE(r.Height(), 0);
        }
    }
}

TEST(RectIntersect, EmptinessCountsInvertedRectanglesAsEmpty)
{
    struct Case {
        RECT r;
        bool empty;
    };
    // {5, 5, 4, 4} has two negative sides whose product is positive, so each side must be tested
    // on its own. The distance from kMin to kMax does not fit in a LONG, so edges have to be
    // compared rather than subtracted in that type.
    const Case cases[] = {
        {{0, 0, 1, 1}, false}, {{-2, -2, -1, -1}, false}, {{0, 0, 0, 0}, true},
        {{0, 0, 1, 0}, true},  {{0, 0, 0, 1}, true},      {{5, 5, 4, 6}, true},
        {{5, 5, 6, 4}, true},  {{5, 5, 4, 4}, true},      {{kMin, 0, kMax, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEmptyOrInverted(c.r), c.empty) << c.r;
}

} // namespace
