#include "content/page_content.h"

#include <cstring>

#include "content/layout_table.h"
#include "content/page_job.h"
#include "content/resource_text.h"
#include "content/status_record.h"
#include "content/text_format.h"
#include "content/value_format.h"
#include "resource_ids.h"

template <size_t N>
static void loadPageText(const PageJob &job, char (&out)[N], unsigned id)
{
    char text[kPageStringLimit];
    loadResourceString(job.texts, id, text);
    copyText(out, N, text, sizeof text, job.characters);
}

// "%3d.%3d.%3d.%3d" from the address bytes, the byte at the highest offset
// first: always 15 characters of digits, spaces and dots.
static void formatAddress(const uint8_t address[4], char *out)
{
    const FormatArg args[4] = {numberArg(address[3]), numberArg(address[2]), numberArg(address[1]),
                               numberArg(address[0])};
    formatText(out, kRowValueSize, "%3d.%3d.%3d.%3d", args, 4, CharacterRule());
}

static void buildPageTexts(const PageJob &job, const StatusRecord &record, PageTexts &pageTexts)
{
    loadPageText(job, pageTexts.titleText, IDS_TITLE);

    char format[kPageStringLimit];
    loadResourceString(job.texts, IDS_MODEL_FORMAT, format);
    const FormatArg name = textArg(record.deviceName);
    formatText(pageTexts.modelText, sizeof pageTexts.modelText, format, &name, 1, job.characters);

    loadPageText(job, pageTexts.infoText1, IDS_INFO1);
    loadPageText(job, pageTexts.infoText2, IDS_INFO2);
    loadPageText(job, pageTexts.infoText3, IDS_INFO3);
    loadPageText(job, pageTexts.infoText4, IDS_INFO4);
    loadPageText(job, pageTexts.sectionText1, IDS_SECTION1);
    loadPageText(job, pageTexts.sectionText2, IDS_SECTION2);
    loadPageText(job, pageTexts.sectionText3, IDS_SECTION3);
    loadPageText(job, pageTexts.sectionText4, IDS_SECTION4);
}

void padHeading(PageJob &job, int row)
{
    LayoutRow &r = job.layoutTable.rows[row];
    loadResourceString(job.texts, static_cast<unsigned>(r.labelId), r.label, kPageStringLimit);
    size_t n = strnlen(r.label, sizeof r.label);
    for (; n < kHeadingWidth; ++n)
        r.label[n] = ' ';
    r.label[n] = '\0';
}

bool buildPageContent(PageJob &job)
{
    const StatusRecord &record = *job.statusRecord;
    auto rowValue = [&job](int row) { return job.layoutTable.rows[row].value; };

    buildPageTexts(job, record, job.pageTexts);

    // Row 3: the default paper source names trays 1 to 4 as 2 to 5.
    if (record.defaultSource >= 2 && record.defaultSource <= 5) {
        const FormatArg tray = numberArg(record.defaultSource - 1);
        formatText(rowValue(3), kRowValueSize, "Tray %d", &tray, 1, job.characters);
    } else {
        rowValue(3)[0] = '\0';
    }

    padHeading(job, 4);
    for (int tray = 1; tray <= 4; ++tray)
        formatPaperValue(job, tray, rowValue(4 + tray));  // rows 5 to 8
    padHeading(job, 9);
    formatPaperValue(job, 5, rowValue(10));
    padHeading(job, 11);
    formatPaperValue(job, 11, rowValue(12));
    formatPaperValue(job, 12, rowValue(13));
    padHeading(job, 14);
    for (int selector = 0; selector < 4; ++selector)
        formatTrayState(job, selector, rowValue(15 + selector));  // rows 15 to 18
    for (int selector = 4; selector < 8; ++selector)
        formatTrayState(job, selector, rowValue(16 + selector));  // rows 20 to 23
    formatOptionA(job, rowValue(24));
    formatFlagState(job, 3, rowValue(25));
    formatFlagState(job, 2, rowValue(26));
    formatOptionB(job, rowValue(27));

    formatAddress(record.address1, rowValue(28));
    formatAddress(record.address2, rowValue(29));
    formatAddress(record.address3, rowValue(30));

    formatNetValue(job, 1, rowValue(31));  // sets networkShown for this page
    formatNetValue(job, 2, rowValue(32));

    copyText(rowValue(33), kRowValueSize, record.netIdText, sizeof record.netIdText,
             job.characters);
    copyText(rowValue(34), kRowValueSize, record.netNameText, sizeof record.netNameText,
             job.characters);
    copyText(rowValue(37), kRowValueSize, record.row37Text, sizeof record.row37Text,
             job.characters);
    formatCapacity(job, rowValue(38));
    return true;
}
