// What the utility takes from its resource module by a fixed id: each text
// with the limit it is read with, the most bytes that stand in its place, and
// for a format the arguments it is filled with. The utility reads its texts
// with these limits; a module check judges a module by the same table.
#pragma once

#include <cstddef>
#include <vector>

#include "content/text_format.h"

// Limits of the dialog and message texts, terminator included.
enum {
    kCaptionLimit = 128,       // window and dialog caption
    kWaitTextLimit = 144,      // the wait dialog's message
    kDialogTextLimit = 128,    // the print question and the printing message
    kErrorCaptionLimit = 128,  // the print-error box's caption
    kErrorTextLimit = 144,     // its message
    kNoticeLimit = 100,        // the network notice on the page
};

struct TextRule {
    unsigned id;
    const char *what;  // what the text is, in a few words
    int readLimit;     // bytes read, terminator included
    int placeBytes;    // the most bytes that stand in the text's place
    // A format: the arguments the utility passes it, each its widest value,
    // and the most bytes the filled text may take. No arguments: a plain text.
    std::vector<FormatArg> arguments;
    int filledBytes;
};

// Every text the utility reads by a fixed id, in id order: captions, dialog
// and message texts, page texts, value words and formats, and the page words
// a module may leave out (heldPageWord names them). Row strings and
// their labels are read as the layout table says.
const std::vector<TextRule> &moduleTextRules();

// The rule of text `id`, or null.
const TextRule *findTextRule(unsigned id);

// The dialogs the job creates from the module, and what it needs of each.
enum {
    kOkButton = 1,      // the print question's buttons, by the ids the system
    kCancelButton = 2,  // gives the OK and Cancel commands
};
struct DialogRule {
    unsigned id;
    const char *what;
    const char *whenMissing;  // what the job does without it
    bool visibleWhenCreated;  // the job never shows it: its template must
    bool hasButtons;          // OK and Cancel, which answer the question
};
// Dialogs 102, 103 and 104; each fills its message into static control
// IDC_MESSAGE.
const std::vector<DialogRule> &moduleDialogRules();

// A device name as long as a typical one: the model format, filled with it,
// must fit the model text.
extern const char kTypicalDeviceName[];
