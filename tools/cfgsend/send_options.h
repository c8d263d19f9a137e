// The command line of cfgsend. Window-free.
#pragma once

#include <string>

enum class Answer { person, yes, no };

struct SendOptions {
    bool help = false;
    bool version = false;
    std::string utility;  // empty: cfgpage.exe beside cfgsend.exe
    Answer answer = Answer::person;
    unsigned timeoutSeconds = 30;
    bool verbose = false;     // the utility's debug output on the standard error
    int codePage = 0;         // of a JSON record's texts; 0: the system's
    std::string commandLine;  // handed to the utility as it stands
    std::string recordPath;   // "-": the standard input
};

// Reads argv[1..argc-1]. On failure returns false with a one-line reason in
// `error`. Whether the platform knows the code page is not checked here.
bool parseSendOptions(int argc, char **argv, SendOptions *options, std::string *error);

extern const char sendUsage[];
