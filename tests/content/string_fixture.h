// Installs an in-memory string table for one test and removes it afterwards.
#pragma once

#include <gtest/gtest.h>

#include "content/string_table.h"

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override { useStringTable(&strings); }
    void TearDown() override { useStringTable(nullptr); }

    StringTable strings;
};
