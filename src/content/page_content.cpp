#include "content/page_content.h"

#include <cstring>

#include "content/layout_table.h"
#include "content/resource_text.h"
#include "content/status_record.h"
#include "content/text_format.h"
#include "content/value_format.h"
#include "resource_ids.h"

PageTexts pageTexts;

// Copies `text` into `out` (capacity `cap`), cut to cap - 1 characters.
static void copyCut(char *out, size_t cap, const char *text, size_t textSize)
{
    size_t n = strnlen(text, textSize);
    if (n > cap - 1)
        n = cap - 1;
    memcpy(out, text, n);
    memset(out + n, 0, cap - n);
}

template <size_t N>
static void loadPageText(char (&out)[N], unsigned id)
{
    char text[kPageStringLimit];
    loadResourceString(id, text, sizeof text);
    copyCut(out, N, text, sizeof text);
}

static char *rowValue(int row)
{
    return layoutTable.rows[row].value;
}

// "%3d.%3d.%3d.%3d" from the address bytes, the byte at the highest offset
// first.
static void formatAddress(const uint8_t address[4], char *out)
{
    const FormatArg args[4] = {numberArg(address[3]), numberArg(address[2]),
                               numberArg(address[1]), numberArg(address[0])};
    formatText(out, kRowValueSize, "%3d.%3d.%3d.%3d", args, 4);
}

static void buildPageTexts(const StatusRecord &record)
{
    loadPageText(pageTexts.titleText, IDS_TITLE);

    char format[kPageStringLimit];
    loadResourceString(IDS_MODEL_FORMAT, format, sizeof format);
    const FormatArg name = textArg(record.deviceName);
    formatText(pageTexts.modelText, sizeof pageTexts.modelText, format, &name, 1);

    loadPageText(pageTexts.infoText1, IDS_INFO1);
    loadPageText(pageTexts.infoText2, IDS_INFO2);
    loadPageText(pageTexts.infoText3, IDS_INFO3);
    loadPageText(pageTexts.infoText4, IDS_INFO4);
    loadPageText(pageTexts.sectionText1, IDS_SECTION1);
    loadPageText(pageTexts.sectionText2, IDS_SECTION2);
    loadPageText(pageTexts.sectionText3, IDS_SECTION3);
    loadPageText(pageTexts.sectionText4, IDS_SECTION4);
}

void padHeading(int row)
{
    LayoutRow &r = layoutTable.rows[row];
    loadResourceString(static_cast<unsigned>(r.labelId), r.label, kPageStringLimit);
    size_t n = strnlen(r.label, sizeof r.label);
    for (; n < kHeadingWidth; ++n)
        r.label[n] = ' ';
    r.label[n] = '\0';
}

bool buildPageContent()
{
    const StatusRecord &record = *statusRecord;

    buildPageTexts(record);

    // Row 3: the default paper source names trays 1 to 4 as 2 to 5.
    if (record.defaultSource >= 2 && record.defaultSource <= 5) {
        const FormatArg tray = numberArg(record.defaultSource - 1);
        formatText(rowValue(3), kRowValueSize, "Tray %d", &tray, 1);
    } else {
        rowValue(3)[0] = '\0';
    }

    padHeading(4);
    for (int tray = 1; tray <= 4; ++tray)
        formatPaperValue(tray, rowValue(4 + tray));       // rows 5 to 8
    padHeading(9);
    formatPaperValue(5, rowValue(10));
    padHeading(11);
    formatPaperValue(11, rowValue(12));
    formatPaperValue(12, rowValue(13));
    padHeading(14);
    for (int selector = 0; selector < 4; ++selector)
        formatTrayState(selector, rowValue(15 + selector));  // rows 15 to 18
    for (int selector = 4; selector < 8; ++selector)
        formatTrayState(selector, rowValue(16 + selector));  // rows 20 to 23
    formatOptionA(rowValue(24));
    formatFlagState(3, rowValue(25));
    formatFlagState(2, rowValue(26));
    formatOptionB(rowValue(27));

    formatAddress(record.address1, rowValue(28));
    formatAddress(record.address2, rowValue(29));
    formatAddress(record.address3, rowValue(30));

    formatNetValue(1, rowValue(31));  // sets networkShown for this page
    formatNetValue(2, rowValue(32));

    copyCut(rowValue(33), kRowValueSize, record.netIdText, sizeof record.netIdText);
    copyCut(rowValue(34), kRowValueSize, record.netNameText, sizeof record.netNameText);
    copyCut(rowValue(37), kRowValueSize, record.row37Text, sizeof record.row37Text);
    formatCapacity(rowValue(38));
    return true;
}
