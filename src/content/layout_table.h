// The layout table: the page's numbered rows, loaded from row strings 4000 to
// 4038 of the resource module.
#pragma once

#include <cstdint>

class TextSource;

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
    int32_t align;  // read by rowAlignment
    int32_t param7;
    int32_t param8;
    char label[kLabelSize];
};

// How a row's label stands at its x: a row's align number 0 centres it, 2
// ends it there, anything else starts it there.
enum class RowAlignment { centre, right, left };
RowAlignment rowAlignment(int32_t align);

struct LayoutTable {
    LayoutRow rows[kLayoutRowCount];
};

// Where the numbers of a row string stand, and whether each token is a number
// as written: an optional sign and decimal digits, nothing before or after.
struct RowTokens {
    int32_t value[8];   // what each number reads as
    int offset[8];      // where each of the numbers read begins in the text
    int length[8];      // and how many bytes its token runs
    bool whole[8];      // the number reader used all of the token
    bool beyond[8];     // its value lies beyond the 32-bit signed range (and saturated)
    bool more = false;  // a token follows the eighth number (and is ignored)
};

// Reads the numbers of a row string: separators are runs of spaces and commas;
// each token is read with parseDecimal. Fills up to eight numbers and returns
// how many were present; `tokens`, when given, says where they stand.
int parseRowNumbers(const char *text, int32_t numbers[8], RowTokens *tokens = nullptr);

// Decodes a row string as the layout loader does: its numbers, in order,
// into shown (a first number of 5 reads as 0, hidden), labelId, param3, x, y,
// align, param7 and param8; fields without a number keep their values, and
// the label is not read. Returns how many numbers the text holds (at most 8;
// the loader stops at a row of fewer); `tokens`, when given, says where they
// stand.
int decodeLayoutRow(const char *text, LayoutRow &row, RowTokens *tokens = nullptr);

// Where the loader reads row `n` from, for rows 0 to 38: 35 and 36 are never
// read (false), whatever the model variant.
bool isRowRead(int n);

// Rows the page can draw: 3 to 38 but 19, 35 and 36 (rows above 38 are never
// loaded).
bool isRowDrawable(int n);

// The page grid: every position of the page is given on it.
enum { kPageGridWidth = 640, kPageGridHeight = 480 };

// Whether a row's label stands on the page grid, where the page can show it.
inline bool standsOnPageGrid(int32_t x, int32_t y)
{
    return x >= 0 && x < kPageGridWidth && y >= 0 && y < kPageGridHeight;
}

// Whether the model variant leaves row `n` out (neither loaded nor drawn).
bool isRowSkipped(int n, int32_t variant);

// Empties `table` and loads rows 0 to 38 from `texts` for the model variant.
void loadLayoutTable(LayoutTable &table, const TextSource *texts, int32_t modelVariant);

// Whether row `n`, as decoded into `row`, is drawn on a page that shows the
// network and leaves no row out: a drawable row whose string shows it.
bool isRowShown(int n, const LayoutRow &row);

// Whether row `n` is drawn: 3 to 54, shown, not 19, network rows only while
// networkShown, and not left out by the model variant.
bool isRowVisible(const LayoutTable &table, int n, int32_t modelVariant, int networkShown);
