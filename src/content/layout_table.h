// The layout table: the page's numbered rows, loaded from row strings 4000 to
// 4038 of the resource module.
#pragma once

#include <cstdint>

struct PageJob;

enum {
    kLayoutRowCount = 55,
    kLoadedRowCount = 39,
    kFirstRowString = 4000,
    kRowStringLimit = 128,
    kLabelSize = 128,
    kRowValueSize = 32,
};

struct LayoutRow {
    int32_t shown;
    int32_t labelId;
    int32_t param3;
    int32_t x;
    int32_t y;
    int32_t align;  // 0 centred, 2 right, anything else left
    int32_t param7;
    int32_t param8;
    char label[kLabelSize];
    char value[kRowValueSize];
};

struct LayoutTable {
    LayoutRow rows[kLayoutRowCount];
};

// Reads the numbers of a row string: separators are runs of spaces and commas;
// each token is read with parseDecimal. Fills up to eight numbers and returns
// how many were present.
int parseRowNumbers(const char *text, int32_t numbers[8]);

// Whether the model variant leaves row `n` out (neither loaded nor drawn).
bool isRowSkipped(int n, int32_t variant);

// Empties the job's table and loads rows 0 to 38 from its texts for its
// modelVariant.
void loadLayoutTable(PageJob &job);

// Whether row `n` is drawn: 3 to 54, shown, not 19, network rows only while
// networkShown, and not left out by the model variant.
bool isRowVisible(const PageJob &job, int n);
