// The ten texts that head the page, each in a field of its own capacity.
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
