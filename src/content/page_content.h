// Page content: the ten texts that head the page and the value of each
// content row, built from the status record being handled.
#pragma once

#include "content/page_texts.h"

struct PageJob;

// Builds the job's page texts and the row values of its layout table from its
// statusRecord, pads the heading labels and sets networkShown (while row 31
// is built). Run after loadLayoutTable, with a record taken. Always returns
// true.
bool buildPageContent(PageJob &job);

// Reads row `row`'s label string again and pads it with spaces to 31
// characters; a label of 31 characters or more stays as it is.
void padHeading(PageJob &job, int row);
