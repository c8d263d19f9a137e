// Page content: the ten texts that head the page and the value of each
// content row, built from the status record being handled.
#pragma once

enum {
    kPageStringLimit = 128,  // limit for page texts and heading labels
    kHeadingWidth = 31,      // heading labels are padded with spaces to this
};

// The page texts, each zero-terminated within its own capacity. A text longer
// than its capacity is cut to capacity - 1 characters.
struct PageTexts {
    char titleText[32];
    char modelText[32];
    char infoText1[32];
    char infoText2[12];
    char infoText3[20];
    char infoText4[12];
    char sectionText1[36];
    char sectionText2[12];
    char sectionText3[16];
    char sectionText4[32];
};

struct PageJob;

// Builds the job's page texts and the row values of its layout table from its
// statusRecord, pads the heading labels and sets networkShown (while row 31
// is built). Run after loadLayoutTable, with a record taken. Always returns
// true.
bool buildPageContent(PageJob &job);

// Reads row `row`'s label string again and pads it with spaces to 31
// characters; a label of 31 characters or more stays as it is.
void padHeading(PageJob &job, int row);
