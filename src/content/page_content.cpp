#include "content/page_content.h"

#include <cstring>

#include "content/layout_table.h"
#include "content/module_rules.h"
#include "content/page_job.h"
#include "content/page_words.h"
#include "content/resource_text.h"
#include "content/status_record.h"
#include "content/text_format.h"
#include "content/value_format.h"
#include "resource_ids.h"

namespace {

template <size_t N>
void loadPageText(const PageJob &job, char (&out)[N], unsigned id)
{
    char text[kPageStringLimit];
    loadResourceString(job.texts, id, text);
    copyText(out, N, text, sizeof text, job.characters);
}

// "%3d.%3d.%3d.%3d" from the address bytes, the byte at the highest offset
// first: always 15 characters of digits, spaces and dots.
void formatAddress(const PageJob &job, const uint8_t address[4], char *out)
{
    const FormatArg args[4] = {numberArg(address[3]), numberArg(address[2]), numberArg(address[1]),
                               numberArg(address[0])};
    formatText(out, kRowValueSize, "%3d.%3d.%3d.%3d", args, 4, job.characters);
}

void buildPageTexts(const PageJob &job, const StatusRecord &record, PageTexts &pageTexts)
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

// Pads a heading row's label, as the layout loaded it, with spaces to 31
// characters; a label of 31 characters or more stays as it is.
void padHeading(char (&label)[kLabelSize])
{
    size_t n = strnlen(label, sizeof label - 1);
    for (; n < kHeadingWidth; ++n)
        label[n] = ' ';
    label[n] = '\0';
}

bool isHeadingRow(int n)
{
    return n == 4 || n == 9 || n == 11 || n == 14;
}

// Every row's place and label from the layout, and whether it is shown.
void buildRows(const PageJob &job, Page &page)
{
    for (int n = 0; n < kLayoutRowCount; ++n) {
        const LayoutRow &from = job.layoutTable.rows[n];
        PageRow &row = page.rows[n];
        row.shown = isRowVisible(job.layoutTable, n, job.modelVariant, page.networkShown) ? 1 : 0;
        row.x = from.x;
        row.y = from.y;
        row.align = from.align;
        std::memcpy(row.label, from.label, sizeof row.label);
        if (isHeadingRow(n))
            padHeading(row.label);
    }
}

void buildRowValues(const PageJob &job, const StatusRecord &record, Page &page)
{
    const ValueSource values = {job.texts, job.characters, &record};
    auto rowValue = [&page](int row) { return page.rows[row].value; };

    // Row 3: the default paper source names trays 1 to 4 as 2 to 5.
    if (record.defaultSource >= 2 && record.defaultSource <= 5) {
        char format[kWordLimit];
        loadPageWord(job.texts, IDS_TRAY_FORMAT, format);
        const FormatArg tray = numberArg(record.defaultSource - 1);
        formatText(rowValue(3), kRowValueSize, format, &tray, 1, job.characters);
    }

    for (int tray = 1; tray <= 4; ++tray)
        formatPaperValue(values, tray, rowValue(4 + tray));  // rows 5 to 8
    formatPaperValue(values, 5, rowValue(10));
    formatPaperValue(values, 11, rowValue(12));
    formatPaperValue(values, 12, rowValue(13));
    for (int selector = 0; selector < 4; ++selector)
        formatTrayState(values, selector, rowValue(15 + selector));  // rows 15 to 18
    for (int selector = 4; selector < 8; ++selector)
        formatTrayState(values, selector, rowValue(16 + selector));  // rows 20 to 23
    formatOptionA(values, rowValue(24));
    formatFlagState(values, 3, rowValue(25));
    formatFlagState(values, 2, rowValue(26));
    formatOptionB(values, rowValue(27));

    formatAddress(job, record.address1, rowValue(28));
    formatAddress(job, record.address2, rowValue(29));
    formatAddress(job, record.address3, rowValue(30));

    formatNetValue(values, 1, rowValue(31));
    formatNetValue(values, 2, rowValue(32));

    copyText(rowValue(33), kRowValueSize, record.netIdText, sizeof record.netIdText,
             job.characters);
    copyText(rowValue(34), kRowValueSize, record.netNameText, sizeof record.netNameText,
             job.characters);
    copyText(rowValue(37), kRowValueSize, record.row37Text, sizeof record.row37Text,
             job.characters);
    formatCapacity(values, rowValue(38));
}

// The listed files: number, name and kind text of each.
void buildFileList(const PageJob &job, const StatusRecord &record, Page &page)
{
    const ValueSource values = {job.texts, job.characters, &record};
    page.fileCount = listedFileCount(record);
    for (int i = 0; i < page.fileCount; ++i) {
        const FileEntry &entry = record.files[i];
        PageFile &file = page.files[i];
        const FormatArg n = numberArg(i + 1);
        formatText(file.number, sizeof file.number, "%02d", &n, 1, job.characters);
        const FormatArg text = textArg(entry.name);
        formatText(file.name, sizeof file.name, "%s", &text, 1, job.characters);
        formatFileKind(values, entry.kind, file.kind, sizeof file.kind);
    }
}

void buildPageWords(const PageJob &job, PageWords &words)
{
    loadPageWord(job.texts, IDS_DUPLEX_WORD, words.duplex);
    loadPageWord(job.texts, IDS_FILE_ID_HEADER, words.fileId);
    loadPageWord(job.texts, IDS_FILE_NAME_HEADER, words.fileName);
    loadPageWord(job.texts, IDS_FILE_CONTENTS_HEADER, words.fileContents);
}

}  // namespace

void buildPage(const PageJob &job, Page &page)
{
    page = Page();
    buildPageWords(job, page.words);
    const StatusRecord *record = job.statusRecord();
    if (record == nullptr)
        return;

    buildPageTexts(job, *record, page.texts);
    page.networkShown = (record->netFlags & 0x80) ? 1 : 0;
    buildRows(job, page);
    buildRowValues(job, *record, page);
    buildFileList(job, *record, page);
    if (page.networkShown == 0)
        loadResourceString(job.texts, IDS_NETWORK_NOTICE, page.networkNotice);
}
