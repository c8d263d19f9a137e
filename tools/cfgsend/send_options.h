// The command line of cfgsend. Window-free.
#pragma once

#include <string>

enum class Answer { person, yes, no };

struct SendOptions {
    bool help = false;
    std::string utility;  // empty: cfgpage.exe beside cfgsend.exe
    Answer answer = Answer::person;
    unsigned timeoutSeconds = 30;
    std::string commandLine;  // handed to the utility as it stands
    std::string recordPath;
};

// Reads argv[1..argc-1]. On failure returns false with a one-line reason in
// `error`.
bool parseSendOptions(int argc, char **argv, SendOptions *options, std::string *error);

extern const char sendUsage[];
