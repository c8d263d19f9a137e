// A realistic page: English texts and layout rows as a resource module would
// hold them, and a status record of a printer with four trays, a network and
// a few stored files.
#pragma once

#include "content/status_record.h"
#include "content/string_table.h"

StringTable samplePageStrings();
StatusRecord samplePageRecord();

struct PageJob;

// Gives `job` the texts of `texts` and the record `record`, loads its layout
// and builds its page.
void prepareSamplePage(PageJob &job, const TextSource &texts, const StatusRecord &record);
