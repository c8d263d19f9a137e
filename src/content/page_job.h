// One job: everything the utility knows about the page it is making, from the
// command line to the printed page. Start-up fills the printer, the model
// variant, the texts' source and the paper choice; the received record, the
// layout rows and the page built from them follow as the job runs. The job
// sequence owns it for the run and hands it by reference to each step.
#pragma once

#include <cstdint>
#include <optional>

#include "content/character_rule.h"
#include "content/layout_table.h"
#include "content/page.h"
#include "content/resource_text.h"
#include "content/status_record.h"

enum { kCommandBufferSize = 144 };

struct PageJob {
    // Where every word, format and label of the page is read.
    const TextSource *texts = nullptr;
    // The character rule of the system's code page, in which the texts and
    // the record's texts come: every cut of a text ends between two
    // characters. Made once per run; the texts' source and the value texts
    // read it here.
    CharacterRule characters;

    char printerName[kCommandBufferSize] = {};  // first command-line token
    int32_t modelVariant = 0;                   // third token as a decimal number
    int32_t metricPaper = 0;                    // 1: the user's country takes A4; 0: Letter

    // The record of this run, decoded from the message's data block; empty
    // until a record has been taken.
    std::optional<StatusRecord> record;
    // The one reference every reader of the record reads through: null until
    // a record has been taken.
    const StatusRecord *statusRecord() const { return record ? &*record : nullptr; }

    LayoutTable layoutTable = {};
    // The page as built from the record and the layout, which every drawing
    // of it draws.
    Page page = {};
};

// The layout table's steps on the job's own table, texts and model variant.
inline void loadLayoutTable(PageJob &job)
{
    loadLayoutTable(job.layoutTable, job.texts, job.modelVariant);
}
inline bool isRowVisible(const PageJob &job, int n)
{
    return isRowVisible(job.layoutTable, n, job.modelVariant, job.page.networkShown);
}
