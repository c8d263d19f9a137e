// Whether a status record's texts fit their places on the printed page: the
// page built from the record and a module's texts and layout as the utility
// builds it, drawn by the page's own renderer on a reference page (A4 at 300
// dots an inch) that measures each text with the page's fonts instead of
// drawing it. Each text of the record (the device name in the model text,
// the network id and name, the row 37 text, the files' names) that runs into
// its neighbour, past the page's frame, or is cut by its place on the page,
// is named with its room. Window-free; the measuring is the caller's.
#pragma once

#include <string>
#include <vector>

#include "content/status_record.h"
#include "module_check.h"
#include "module_content.h"
#include "page_fit.h"

// One text of the record as the page shows it, and its room.
struct RecordTextFit {
    std::string field;   // the record's field, as the JSON names it: "deviceName", "files[2].name"
    std::string shown;   // the text on the page, UTF-8
    int roomDots;        // from its anchor to its neighbour or the frame, in dots
    int roomCharacters;  // about as many characters of a typical width
    std::string neighbour;  // what bounds the room ("the title", "the page's right frame")
};

struct RecordFit {
    std::vector<RecordTextFit> texts;  // each text of the record the page shows
    std::vector<Finding> findings;     // resource "record", id 0, what its field
};

// The record's texts on the page that `module`'s texts, read in `codePage`
// with `characters`, and its layout make.
RecordFit checkRecordFit(const StatusRecord &record, const ModuleContent &module, int codePage,
                         const CharacterRule &characters, TextMeasurer &measurer);

// The dots of the reference page (300 an inch) in points (72 an inch), to
// one decimal.
std::string dotsInPoints(int dots);
