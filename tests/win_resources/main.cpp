#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "module_paths.h"

namespace {

std::vector<std::string> names;

}  // namespace

const std::vector<std::string> &moduleNames()
{
    return names;
}

std::string modulePath(const std::string &name)
{
    if (name.find_first_of("\\/:") != std::string::npos)
        return name;
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string path = program;
    return path.substr(0, path.find_last_of("\\/") + 1) + name;
}

// Arguments other than GoogleTest's own name the modules; they are taken
// before GoogleTest starts so that the parameterized suites see them.
int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--", 2) != 0)
            names.push_back(argv[i]);
    testing::InitGoogleTest(&argc, argv);
    if (names.empty()) {
        fprintf(stderr, "usage: %s MODULE.dll... [GoogleTest options]\n", argv[0]);
        return 2;
    }
    return RUN_ALL_TESTS();
}
