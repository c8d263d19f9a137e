// The page's scaled grid values, as x86_64 double arithmetic computes them:
// trunc(g * factor) equals the exact g * size / gridEnd, rounded down, except
// for the entries of grid_scale_table.inc.
#pragma once

enum { kGridScaleMaxSurface = 4000 };

struct GridScaleException {
    int size;        // surface width (x) or height (y); 0 ends the table
    int grid;        // grid value
    int belowExact;  // how far the scaled value lies below the exact one
};

extern const GridScaleException kGridScaleExceptionsX[];
extern const GridScaleException kGridScaleExceptionsY[];
