#include "content/layout_table.h"

#include <cstring>

#include "content/resource_text.h"
#include "content/text_format.h"

namespace {

bool isSeparator(char c)
{
    return c == ' ' || c == ',';
}

}  // namespace

int parseRowNumbers(const char *text, int32_t numbers[8], RowTokens *tokens)
{
    if (tokens != nullptr)
        *tokens = RowTokens();
    if (text == nullptr)
        return 0;
    int count = 0;
    const char *p = text;
    while (count < 8) {
        while (isSeparator(*p))
            ++p;
        if (*p == '\0')
            break;
        // A token runs to the next separator; it is read on its own so that the
        // white space skipped by the number reader never crosses into the next.
        const char *start = p;
        char token[kRowStringLimit];
        size_t n = 0;
        while (*p != '\0' && !isSeparator(*p)) {
            if (n + 1 < sizeof token)
                token[n++] = *p;
            ++p;
        }
        token[n] = '\0';
        const char *end = token;
        bool beyond = false;
        numbers[count] = parseDecimal(token, &end, &beyond);
        if (tokens != nullptr) {
            tokens->value[count] = numbers[count];
            tokens->beyond[count] = beyond;
            tokens->offset[count] = static_cast<int>(start - text);
            tokens->length[count] = static_cast<int>(p - start);
            // Leading white space is the number reader's, not the number's.
            tokens->whole[count] = end == token + n && static_cast<size_t>(p - start) == n &&
                                   !(token[0] == '\t' || token[0] == '\n' || token[0] == '\r' ||
                                     token[0] == '\v' || token[0] == '\f');
        }
        ++count;
    }
    if (tokens != nullptr && count == 8) {
        while (isSeparator(*p))
            ++p;
        tokens->more = *p != '\0';
    }
    return count;
}

int decodeLayoutRow(const char *text, LayoutRow &row, RowTokens *tokens)
{
    int32_t numbers[8] = {};
    const int count = parseRowNumbers(text, numbers, tokens);
    int32_t *const fields[8] = {&row.shown, &row.labelId, &row.param3, &row.x,
                                &row.y,     &row.align,   &row.param7, &row.param8};
    for (int k = 0; k < count; ++k)
        *fields[k] = numbers[k];
    if (count >= 1 && row.shown == 5)
        row.shown = 0;
    return count;
}

RowAlignment rowAlignment(int32_t align)
{
    if (align == 0)
        return RowAlignment::centre;
    if (align == 2)
        return RowAlignment::right;
    return RowAlignment::left;
}

bool isRowRead(int n)
{
    return n >= 0 && n < kLoadedRowCount && n != 35 && n != 36;
}

bool isRowDrawable(int n)
{
    return n >= 3 && n != 19 && isRowRead(n);
}

bool isRowSkipped(int n, int32_t variant)
{
    if (variant == 4 && (n == 7 || n == 17 || n == 22))
        return true;
    if ((variant == 3 || variant == 4 || variant == 5) && (n == 8 || n == 18 || n == 23))
        return true;
    return false;
}

void loadLayoutTable(LayoutTable &layoutTable, const TextSource *texts, int32_t modelVariant)
{
    std::memset(&layoutTable, 0, sizeof layoutTable);
    for (int n = 0; n < kLoadedRowCount; ++n) {
        if (!isRowRead(n) || isRowSkipped(n, modelVariant))
            continue;
        char text[kRowStringLimit];
        if (loadResourceString(texts, static_cast<unsigned>(kFirstRowString + n), text,
                               kRowStringLimit) == 0)
            return;

        LayoutRow &row = layoutTable.rows[n];
        const int count = decodeLayoutRow(text, row);
        if (count >= 2)
            loadResourceString(texts, static_cast<unsigned>(row.labelId), row.label, kLabelSize);
        // A row of fewer than eight numbers is the last one loaded.
        if (count < 8)
            return;
    }
}

bool isRowShown(int n, const LayoutRow &row)
{
    return isRowDrawable(n) && row.shown != 0;
}

bool isRowVisible(const LayoutTable &table, int n, int32_t modelVariant, int networkShown)
{
    if (n < 3 || n >= kLayoutRowCount || n == 19)
        return false;
    if (table.rows[n].shown == 0)
        return false;
    if (networkShown == 0 && n >= 28 && n <= 34)
        return false;
    return !isRowSkipped(n, modelVariant);
}
