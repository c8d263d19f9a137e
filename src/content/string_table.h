// An in-memory string table standing in for the resource module's strings
// (native tests, fuzzers, the record tool).
#pragma once

#include <map>
#include <string>

typedef std::map<unsigned, std::string> StringTable;

// Makes `table` the source of loadResourceString; null removes it. The table
// must outlive its use.
void useStringTable(const StringTable *table);
