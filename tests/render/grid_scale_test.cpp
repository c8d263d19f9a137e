// Every grid value scaled to every surface size from 1 to 4000 units, checked
// against the table that an x86_64 machine computed: a build whose floating
// point differs (extended precision, a fused multiply, a division by 480)
// lands a unit off somewhere in it. Built into the native tests and into the
// Windows test programs of both Windows builds.
#include <gtest/gtest.h>

#include <sstream>

#include "render/page_renderer.h"
#include "grid_scale_table.h"

#include "grid_scale_table.inc"

namespace {

void checkAxis(const GridScaleException *table, int gridEnd, bool vertical)
{
    // The table runs in the order of this walk: by size, then by grid value.
    const GridScaleException *next = table;
    int differing = 0;
    std::ostringstream first;
    for (int size = 1; size <= kGridScaleMaxSurface; ++size) {
        const PageScale scale = vertical ? pageScale(1, size) : pageScale(size, 1);
        for (int g = 0; g <= gridEnd; ++g) {
            int expected = g * size / gridEnd;
            if (next->size == size && next->grid == g)
                expected -= (next++)->belowExact;
            const int scaled = vertical ? scaleGridY(scale, g) : scaleGridX(scale, g);
            if (scaled == expected)
                continue;
            if (++differing <= 8)
                first << "\n  size " << size << ", grid " << g << ": " << scaled << ", table "
                      << expected;
        }
    }
    EXPECT_EQ(next->size, 0) << "the table is out of order at size " << next->size;
    EXPECT_EQ(differing, 0) << "scaled grid values that differ from the x86_64 table, the first:"
                            << first.str();
}

TEST(GridScale, HorizontalValuesMatchTheTable)
{
    checkAxis(kGridScaleExceptionsX, 640, false);
}

TEST(GridScale, VerticalValuesMatchTheTable)
{
    checkAxis(kGridScaleExceptionsY, 480, true);
}

// The cases the page's rule names, read from the table as a check of the
// table itself: 496 units high, grid y 30 and 450 land one below.
TEST(GridScale, TableHoldsTheKnownCases)
{
    int known = 0;
    for (const GridScaleException *e = kGridScaleExceptionsY; e->size != 0; ++e)
        if (e->size == 496 && (e->grid == 30 || e->grid == 450) && e->belowExact == 1)
            ++known;
    EXPECT_EQ(known, 2);
    EXPECT_EQ(kGridScaleExceptionsX[0].size, 0) << "the x factor lies above 1/640";
}

}  // namespace
