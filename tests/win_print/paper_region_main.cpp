/*
 * Runs the tests, or with --paper-region and a country returns that report as exit code.
 */
#include <gtest/gtest.h>

#include <cstring>

int reportPaperRegion(const char *expected);

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--paper-region") == 0)
        return reportPaperRegion(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
