// A realistic page: English texts and layout rows as a resource module would
// hold them, and a status record of a printer with four trays, a network and
// a few stored files.
#pragma once

#include "content/status_record.h"
#include "content/string_table.h"

StringTable samplePageStrings();
StatusRecord samplePageRecord();

// Makes `strings` the string source, points statusRecord at `record`, loads
// the layout and builds the page content.
void prepareSamplePage(const StringTable &strings, const StatusRecord &record);
