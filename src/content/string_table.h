// An in-memory string table standing in for the resource module's strings
// (native tests, fuzzers, the record tool).
#pragma once

#include <map>
#include <string>

#include "content/resource_text.h"

typedef std::map<unsigned, std::string> StringTable;

// Reads texts from a StringTable: at most limit - 1 bytes, always terminated,
// cut at the limit whatever the bytes are (loadResourceString mends a parted
// character). The texts are in the code page of `characters` (none: every
// byte a character). The table and the rule must outlive the source.
class TableTexts : public TextSource {
public:
    explicit TableTexts(const StringTable &table, const CharacterRule *characters = nullptr)
        : TextSource(characters), table_(table)
    {
    }
    int loadString(unsigned id, char *buffer, int limit) const override;

private:
    const StringTable &table_;
};
