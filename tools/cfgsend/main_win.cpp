// cfgsend: starts the configuration page utility, hands it one status record
// and waits until it has ended: the sending library's work (send_core_win.h)
// behind a command line. See sendUsage for the command line and the exit
// codes, which are the library's result codes.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cfgpage_send.h"
#include "code_page.h"
#include "record_json.h"
#include "send_core_win.h"
#include "send_options.h"
#include "tool_options.h"
#include "win32/owner_win.h"

namespace {

int fail(int code, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    fputs("cfgsend: ", stderr);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
    return code;
}

// Reads RECORD (a file, or "-" for the standard input) into the record's 824
// bytes, JSON texts in `codePage`. CFGPAGE_SEND_DONE, or the failure, told.
int readRecord(const std::string &path, int codePage, uint8_t record[kStatusRecordSize])
{
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : path;
    if (!standardInput) {
        FILE *file = fopen(path.c_str(), "rb");
        if (file == nullptr)
            return fail(CFGPAGE_SEND_RECORD_UNREADABLE, "%s: the record file cannot be opened",
                        path.c_str());
        fclose(file);
    }
    std::string bytes, error;
    if (!readWholeFile(path, &bytes, &error))
        return fail(CFGPAGE_SEND_RECORD_INVALID, "%s", error.c_str());
    if (!recordFromFileBytes(bytes, name, record, &error, codePage)) {
        // Every message names the record's source, once.
        if (error.compare(0, name.size(), name) != 0)
            error = name + ": " + error;
        return fail(CFGPAGE_SEND_RECORD_INVALID, "%s", error.c_str());
    }
    return CFGPAGE_SEND_DONE;
}

// Ctrl+C and Ctrl+Break cancel the send: its event is set.
HANDLE cancelEvent = nullptr;

BOOL WINAPI cancelOnControl(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    SetEvent(cancelEvent);
    return TRUE;
}

}  // namespace

int main(int argc, char **argv)
{
    SendOptions options;
    std::string error;
    if (!parseSendOptions(argc, argv, &options, &error))
        return fail(CFGPAGE_SEND_BAD_ARGUMENT, "%s (cfgsend --help shows the usage)",
                    error.c_str());
    if (options.help) {
        fputs(sendUsage, stdout);
        return CFGPAGE_SEND_DONE;
    }
    if (options.version) {
        fputs(versionText("cfgsend").c_str(), stdout);
        return CFGPAGE_SEND_DONE;
    }
    const int codePage = options.codePage != 0 ? options.codePage : systemCodePage();
    if (!isKnownCodePage(codePage))
        return fail(CFGPAGE_SEND_BAD_ARGUMENT,
                    "code page %d is not known on this system (cfgsend --help shows the usage)",
                    codePage);

    uint8_t record[kStatusRecordSize];
    if (int failed = readRecord(options.recordPath, codePage, record))
        return failed;

    SendRequest request;
    request.utility = options.utility;
    request.commandLine = options.commandLine;
    request.record = record;
    request.timeoutSeconds = options.timeoutSeconds;
    request.answer = options.answer == Answer::yes  ? CFGPAGE_ANSWER_YES
                     : options.answer == Answer::no ? CFGPAGE_ANSWER_NO
                                                    : CFGPAGE_ANSWER_PERSON;
    request.caller = "cfgsend";
    request.utilityArgument = "--utility";
    request.reportOutcome = true;
    Owner cancel(CreateEventA(nullptr, TRUE, FALSE, nullptr), CloseHandle);
    cancelEvent = cancel.get();
    if (cancel && SetConsoleCtrlHandler(cancelOnControl, TRUE))
        request.cancel = cancel.get();
    std::string message;
    UtilityDebugLines debugLines;
    const int code = sendToUtility(request, &message, options.verbose ? &debugLines : nullptr);
    if (request.cancel != nullptr)
        SetConsoleCtrlHandler(cancelOnControl, FALSE);
    if (code != CFGPAGE_SEND_DONE)
        fail(code, "%s", message.c_str());
    if (!debugLines.unread.empty())
        fail(code, "%s", debugLines.unread.c_str());
    for (const std::string &line : debugLines.lines)
        fprintf(stderr, "%s\n", line.c_str());
    return code;
}
