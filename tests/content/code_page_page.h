// The sample page with its texts and record in a code page of the test's
// choosing, for the tests that cut texts at their fields under that code
// page's character rule, with helpers to write such texts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "content/page_job.h"
#include "content/string_table.h"
#include "sample_page.h"

inline std::string repeat(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Puts `bytes` into a record's text field of `size` bytes: zero-filled, and
// cut at the field's end, where a text may lack its terminator.
inline void putField(char *field, size_t size, const std::string &bytes)
{
    std::memset(field, 0, size);
    std::memcpy(field, bytes.data(), bytes.size() < size ? bytes.size() : size);
}

// A fresh sample page read under `characters`: its strings and record to
// change, then build() loads the layout and builds the content.
class CodePagePageTest : public ::testing::Test {
protected:
    explicit CodePagePageTest(const CharacterRule &characters) : texts(strings, &job.characters)
    {
        strings = samplePageStrings();
        record = samplePageRecord();
        job.characters = characters;
    }

    void build() { prepareSamplePage(job, texts, record); }

    StringTable strings;
    StatusRecord record;
    PageJob job;
    // The texts read under the job's rule.
    const TableTexts texts;
};
