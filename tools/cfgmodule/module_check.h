// Checks a resource module against what the utility takes from it: every text
// with the limit the utility reads it with, counted in bytes of a code page;
// every format against the arguments the utility passes it; the layout rows
// as the layout loader reads them; the dialogs and the window icon.
#pragma once

#include <string>
#include <vector>

#include "content/character_rule.h"
#include "module_content.h"

// One problem: the resource it is about and what is wrong, in plain words
// (UTF-8).
struct Finding {
    std::string resource;  // "string", "dialog" or "icon"
    unsigned id;
    std::string what;  // what the resource is to the utility, e.g. "page title"
    std::string message;
};

// Every problem of `module`, its texts read in `codePage` whose lead bytes
// `characters` holds, in the order of resource kind and id.
std::vector<Finding> checkModule(const ModuleContent &module, int codePage,
                                 const CharacterRule &characters);

// The page words `module` leaves out: notes, not problems, for the page shows
// the English word the utility holds in their place.
std::vector<Finding> pageWordNotes(const ModuleContent &module);
// A text of the module in quotes, as a finding shows it (UTF-8 in, UTF-8
// out): at most kQuotedCharacters characters of it, then "..."; each byte the
// utility's line writer escapes (control characters, the quote, the
// backslash) as \xNN, and so the bytes of a C1 control character (U+0080 to
// U+009F), which a terminal reading UTF-8 may take as a command.
enum { kQuotedCharacters = 80 };
std::string quotedText(const std::string &utf8);

// "string 6426 (info text 2): message"
std::string findingLine(const Finding &finding);

// The ids of the dialogs and icon groups the check reads.
std::vector<unsigned> checkedDialogIds();
std::vector<unsigned> checkedIconIds();
