// What the tests of cfgsend and of the sending library share: reading the
// stand-in utility's log and writing bytes as hex, as the stand-in logs them.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

inline std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two lower-case hex digits a byte.
inline std::string hex(const std::string &bytes)
{
    std::string out;
    char pair[3];
    for (unsigned char c : bytes) {
        snprintf(pair, sizeof pair, "%02x", c);
        out += pair;
    }
    return out;
}

// The value of the first "key=" line of a stand-in's log, or "(none)".
inline std::string logged(const std::string &log, const std::string &key)
{
    std::istringstream lines(readFile(log));
    std::string line;
    while (std::getline(lines, line))
        if (line.compare(0, key.size() + 1, key + "=") == 0)
            return line.substr(key.size() + 1);
    return "(none)";
}
