// An in-memory string table standing in for the resource module's strings
// (native tests, fuzzers, the record tool).
#pragma once

#include <map>
#include <string>

#include "content/resource_text.h"

typedef std::map<unsigned, std::string> StringTable;

// Reads texts from a StringTable, as the system's string loader reads them
// from a module: at most limit - 1 characters, always terminated. The table
// must outlive the source.
class TableTexts : public TextSource {
public:
    explicit TableTexts(const StringTable &table) : table_(table) {}
    int loadString(unsigned id, char *buffer, int limit) const override;

private:
    const StringTable &table_;
};
