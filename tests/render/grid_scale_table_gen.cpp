// Writes grid_scale_table.inc: every surface size and grid value, within the
// ranges below, whose scaled value lies one below the whole number that exact
// arithmetic gives (the y factor lies just below 1/480). Built and run on an
// x86_64 machine, whose double arithmetic is the page's rule:
//
//   cmake --build build/host --target grid_scale_table_gen
//   build/host/bin/grid_scale_table_gen >tests/render/grid_scale_table.inc
#include <cstdio>

#include "render/page_renderer.h"
#include "grid_scale_table.h"

namespace {

void writeAxis(const char *name, int gridEnd, bool vertical)
{
    std::printf("const GridScaleException %s[] = {\n", name);
    int count = 0;
    for (int size = 1; size <= kGridScaleMaxSurface; ++size) {
        const PageScale scale = vertical ? pageScale(1, size) : pageScale(size, 1);
        for (int g = 0; g <= gridEnd; ++g) {
            const int scaled = vertical ? scaleGridY(scale, g) : scaleGridX(scale, g);
            const int exact = g * size / gridEnd;
            if (scaled == exact)
                continue;
            std::printf("%s{%d, %d, %d},", count % 6 == 0 ? "    " : " ", size, g, exact - scaled);
            if (++count % 6 == 0)
                std::printf("\n");
        }
    }
    if (count % 6 != 0)
        std::printf("\n");
    // An axis without exceptions still needs one entry; size 0 marks the end.
    std::printf("    {0, 0, 0},\n};\n");
}

}  // namespace

int main()
{
    std::printf("// Written by grid_scale_table_gen on an x86_64 machine; do not edit.\n"
                "// {surface size, grid value, exact value minus scaled value}.\n");
    writeAxis("kGridScaleExceptionsX", 640, false);
    writeAxis("kGridScaleExceptionsY", 480, true);
    return 0;
}
