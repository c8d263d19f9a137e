// Starting the utility and handing it one record: the work of cfgsend and of
// the sending library's CfgPageSend, written once.
#pragma once

#include <cstdint>
#include <string>

struct SendRequest {
    std::string utility;      // empty: cfgpage.exe beside the module that holds this code
    std::string commandLine;  // handed to the utility as it stands
    const uint8_t *record;    // the record's 824 bytes
    unsigned timeoutSeconds;  // 1 to 86400
    int answer;               // CFGPAGE_ANSWER_*
    // How messages name the caller ("cfgsend") and the way to name the utility
    // ("--utility").
    const char *caller;
    const char *utilityArgument;
};

// Starts the utility, finds its own window, sends it the record and waits for
// its end. Returns a CFGPAGE_SEND_* code; on every code but CFGPAGE_SEND_DONE
// a one-line message in `message`. Safe to run on several threads at once:
// each run keeps to the utility it started.
int sendToUtility(const SendRequest &request, std::string *message);
