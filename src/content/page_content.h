// Page content: builds the whole page from the job's record, layout table and
// texts.
#pragma once

#include "content/page.h"

struct PageJob;

// Builds `page` from the job: the ten page texts, every row with its label
// and value and whether it is shown, the file list and the network notice.
// Run after loadLayoutTable. Without a record taken, the page is empty (no
// texts, no rows shown, no files) with the network shown.
void buildPageContent(const PageJob &job, Page &page);
