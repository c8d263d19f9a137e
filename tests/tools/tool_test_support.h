// Small helpers shared by the record tool tests: files in a scratch folder and
// 824-byte records written by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/status_record.h"

// A file in a folder of the running test's own, so that tests run in parallel
// never share one.
inline std::filesystem::path workPath(const std::string &name)
{
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto folder = std::filesystem::path(WORK_DIR) /
                  (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::create_directories(folder);
    return folder / name;
}

inline void writeFile(const std::filesystem::path &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A record written byte by byte, independent of the encoder.
struct RawRecord {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kStatusRecordSize, 0);

    void fill(size_t offset, size_t count, uint8_t value)
    {
        std::memset(bytes.data() + offset, value, count);
    }
    void put(size_t offset, const std::string &text)
    {
        std::memcpy(bytes.data() + offset, text.data(), text.size());
    }
    void file(int index, const std::string &name, uint8_t kind)
    {
        size_t at = kFilesOffset + kFileEntrySize * index;
        fill(at, 64, 0);
        put(at, name);
        bytes[at + 64] = kind;
    }
    std::string str() const { return std::string(bytes.begin(), bytes.end()); }
};
