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

// Copies `text` into the caller's buffer, cut to its size and terminated.
void putMessage(const std::string &text, char *message, DWORD messageSize)
{
    if (message == nullptr || messageSize == 0)
        return;
    const size_t length = text.size() < messageSize - 1 ? text.size() : messageSize - 1;
    std::memcpy(message, text.data(), length);
    message[length] = '\0';
}

int answerWith(int code, const std::string &text, char *message, DWORD messageSize)
{
    putMessage(text, message, messageSize);
    return code;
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
    putMessage("", message, messageSize);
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

    SendRequest request;
    request.utility = utility != nullptr ? utility : "";
    request.commandLine = commandLine;
    request.record = static_cast<const uint8_t *>(record);
    request.timeoutSeconds = timeoutSeconds;
    request.answer = answer;
    request.caller = "cfgpagesend.dll";
    request.utilityArgument = "the utility argument";
    std::string text;
    UtilityDebugLines debugLines;
    const bool readDebugOutput = (flags & CFGPAGE_SEND_DEBUG_LINES) != 0;
    const int code = sendToUtility(request, &text, readDebugOutput ? &debugLines : nullptr);
    // After the message, one line each: why the utility's lines could not
    // be read, and the lines it wrote.
    if (!debugLines.unread.empty())
        debugLines.lines.insert(debugLines.lines.begin(), debugLines.unread);
    for (const std::string &line : debugLines.lines)
        text += (text.empty() ? "" : "\n") + line;
    putMessage(text, message, messageSize);
    return code;
}

extern "C" int WINAPI CfgPageRecordFromJson(const char *json, DWORD jsonSize, UINT codePage,
                                            void *record, DWORD recordSize, char *message,
                                            DWORD messageSize)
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
