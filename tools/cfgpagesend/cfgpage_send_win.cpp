// The sending library's functions, as include/cfgpage_send.h declares them.
#include "cfgpage_send.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "code_page.h"
#include "content/status_record.h"
#include "record_json.h"
#include "send_core_win.h"

namespace {

// The arguments of a send, checked; CFGPAGE_SEND_DONE or the failure, told.
int checkSend(const char *commandLine, const void *record, DWORD recordSize, DWORD timeoutSeconds,
              int answer, DWORD flags, char *message, DWORD messageSize)
{
    if (message == nullptr && messageSize != 0)
        return CFGPAGE_SEND_BAD_ARGUMENT;
    if (commandLine == nullptr)
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT, "the command line is missing", message,
                          messageSize);
    if (record == nullptr)
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT, "the record is missing", message, messageSize);
    if (timeoutSeconds < 1 || timeoutSeconds > 86400)
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT,
                          "the time limit is " + std::to_string(timeoutSeconds) +
                              " s; it takes whole seconds from 1 to 86400",
                          message, messageSize);
    if (answer != CFGPAGE_ANSWER_PERSON && answer != CFGPAGE_ANSWER_YES &&
        answer != CFGPAGE_ANSWER_NO)
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT,
                          "the answer is " + std::to_string(answer) + "; it takes 0, 1 or 2",
                          message, messageSize);
    if ((flags & ~static_cast<DWORD>(CFGPAGE_SEND_DEBUG_LINES)) != 0)
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT,
                          "the flags are " + std::to_string(flags) +
                              "; only CFGPAGE_SEND_DEBUG_LINES (1) is known",
                          message, messageSize);
    if (recordSize != kStatusRecordSize)
        return answerWith(CFGPAGE_SEND_RECORD_INVALID,
                          "the record holds " + std::to_string(recordSize) +
                              " bytes; a record has 824",
                          message, messageSize);
    return CFGPAGE_SEND_DONE;
}

// One send, its arguments checked; the message after it its lines.
int send(SendRequest &request, DWORD flags, char *message, DWORD messageSize, int *told)
{
    request.caller = "cfgpagesend.dll";
    request.utilityArgument = "the utility argument";
    std::string text;
    UtilityDebugLines debugLines;
    const bool readDebugOutput = (flags & CFGPAGE_SEND_DEBUG_LINES) != 0;
    const int code = sendToUtility(request, &text, readDebugOutput ? &debugLines : nullptr, told);
    // After the message, one line each: why the utility's lines could not
    // be read, and the lines it wrote.
    if (!debugLines.unread.empty())
        debugLines.lines.insert(debugLines.lines.begin(), debugLines.unread);
    for (const std::string &line : debugLines.lines)
        text += (text.empty() ? "" : "\n") + line;
    putMessage(text, message, messageSize);
    return code;
}

// What an exported function returns when the work inside it failed for want
// of memory: no exception leaves the library.
int internalError(char *message, DWORD messageSize)
{
    putMessage("cfgpagesend.dll ran out of memory; the call was given up", message, messageSize);
    return CFGPAGE_SEND_INTERNAL_ERROR;
}

int sendEx(const char *utility, const char *commandLine, const void *record, DWORD recordSize,
           DWORD timeoutSeconds, int answer, DWORD flags, char *message, DWORD messageSize)
{
    putMessage("", message, messageSize);
    if (int failed = checkSend(commandLine, record, recordSize, timeoutSeconds, answer, flags,
                               message, messageSize))
        return failed;
    SendRequest request;
    request.utility = utility != nullptr ? utility : "";
    request.commandLine = commandLine;
    request.record = static_cast<const uint8_t *>(record);
    request.timeoutSeconds = timeoutSeconds;
    request.answer = answer;
    return send(request, flags, message, messageSize, nullptr);
}

int sendRequest(CfgPageRequest *request)
{
    if (request == nullptr || request->size < sizeof(CfgPageRequest))
        return CFGPAGE_SEND_BAD_ARGUMENT;
    request->outcome = CFGPAGE_OUTCOME_NONE;
    char *message = request->message;
    const DWORD messageSize = request->messageSize;
    putMessage("", message, messageSize);
    if (int failed = checkSend(request->commandLine, request->record, request->recordSize,
                               request->timeoutSeconds, request->answer, request->flags, message,
                               messageSize))
        return failed;
    if (request->cancelEvent != nullptr &&
        WaitForSingleObject(request->cancelEvent, 0) == WAIT_FAILED)
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT,
                          "the cancel event cannot be waited on (error " +
                              std::to_string(GetLastError()) + ")",
                          message, messageSize);
    SendRequest send_;
    send_.utility = request->utility != nullptr ? request->utility : "";
    send_.commandLine = request->commandLine;
    send_.record = static_cast<const uint8_t *>(request->record);
    send_.timeoutSeconds = request->timeoutSeconds;
    send_.answer = request->answer;
    send_.cancel = request->cancelEvent;
    send_.reportOutcome = true;
    int told = 0;
    const int code = send(send_, request->flags, message, messageSize, &told);
    request->outcome = told;
    return code;
}

int recordFromJsonText(const char *json, DWORD jsonSize, UINT codePage, void *record,
                       DWORD recordSize, char *message, DWORD messageSize)
{
    putMessage("", message, messageSize);
    if (message == nullptr && messageSize != 0)
        return CFGPAGE_SEND_BAD_ARGUMENT;
    if (json == nullptr && jsonSize != 0)
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT, "the JSON text is missing", message,
                          messageSize);
    if (record == nullptr || recordSize < kStatusRecordSize)
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT,
                          "the record needs room for 824 bytes, not " +
                              std::to_string(record == nullptr ? 0 : recordSize),
                          message, messageSize);
    if (jsonSize > kMaxRecordTextSize)
        return answerWith(CFGPAGE_SEND_RECORD_INVALID,
                          "the JSON text holds " + std::to_string(jsonSize) +
                              " bytes, more than 1 MiB: not a record",
                          message, messageSize);
    const int page = codePage == 0 ? systemCodePage() : static_cast<int>(codePage);
    if (codePage > 65535 || !isKnownCodePage(page))
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT,
                          "code page " + std::to_string(codePage) + " is not known on this system",
                          message, messageSize);
    StatusRecord decoded;
    std::string error;
    if (!recordFromJson(std::string(json != nullptr ? json : "", jsonSize), &decoded, &error, page))
        return answerWith(CFGPAGE_SEND_RECORD_INVALID, error, message, messageSize);
    encodeStatusRecord(decoded, static_cast<uint8_t *>(record));
    return CFGPAGE_SEND_DONE;
}

}  // namespace

extern "C" DWORD WINAPI CfgPageSendVersion(void)
{
    return CFGPAGE_SEND_VERSION;
}

extern "C" int WINAPI CfgPageSend(const char *utility, const char *commandLine, const void *record,
                                  DWORD recordSize, DWORD timeoutSeconds, int answer, char *message,
                                  DWORD messageSize)
{
    return CfgPageSendEx(utility, commandLine, record, recordSize, timeoutSeconds, answer, 0,
                         message, messageSize);
}

extern "C" int WINAPI CfgPageSendEx(const char *utility, const char *commandLine,
                                    const void *record, DWORD recordSize, DWORD timeoutSeconds,
                                    int answer, DWORD flags, char *message, DWORD messageSize)
{
    try {
        return sendEx(utility, commandLine, record, recordSize, timeoutSeconds, answer, flags,
                      message, messageSize);
    } catch (...) {
        return internalError(message, messageSize);
    }
}

extern "C" int WINAPI CfgPageSendRequest(CfgPageRequest *request)
{
    try {
        return sendRequest(request);
    } catch (...) {
        return request != nullptr ? internalError(request->message, request->messageSize)
                                  : CFGPAGE_SEND_INTERNAL_ERROR;
    }
}

extern "C" int WINAPI CfgPageRecordFromJson(const char *json, DWORD jsonSize, UINT codePage,
                                            void *record, DWORD recordSize, char *message,
                                            DWORD messageSize)
{
    try {
        return recordFromJsonText(json, jsonSize, codePage, record, recordSize, message,
                                  messageSize);
    } catch (...) {
        return internalError(message, messageSize);
    }
}
