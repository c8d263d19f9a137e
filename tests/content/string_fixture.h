// A job whose texts come from an in-memory string table, fresh for each test.
#pragma once

#include <gtest/gtest.h>

#include "content/page_job.h"
#include "content/string_table.h"

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override { job.texts = &texts; }

    StringTable strings;
    const TableTexts texts{strings};
    PageJob job;
};
