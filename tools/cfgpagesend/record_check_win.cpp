// The sending library's record check, as include/cfgpage_check.h declares
// it: the record's texts measured on the page as cfgrecord check measures
// them.
#include <windows.h>

#include "cfgpage_send.h"
// (after it)
#include "cfgpage_check.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "code_page.h"
#include "content/status_record.h"
#include "language_code_page.h"
#include "module_check.h"
#include "module_content.h"
#include "page_fit.h"
#include "record_fit.h"
#include "record_json.h"

namespace {

void put(const std::string &text, char *message, DWORD messageSize)
{
    if (message == nullptr || messageSize == 0)
        return;
    const size_t length = text.size() < messageSize - 1 ? text.size() : messageSize - 1;
    std::memcpy(message, text.data(), length);
    message[length] = '\0';
}

int answer(int code, const std::string &text, char *message, DWORD messageSize)
{
    put(text, message, messageSize);
    return code;
}

// cfgpage-en.dll in this library's folder.
std::string moduleBesideLibrary()
{
    HMODULE self = nullptr;
    char path[MAX_PATH] = "";
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&moduleBesideLibrary), &self) == 0 ||
        GetModuleFileNameA(self, path, sizeof path) == 0)
        return "cfgpage-en.dll";
    std::string folder = path;
    const size_t slash = folder.find_last_of("\\/");
    return (slash == std::string::npos ? std::string() : folder.substr(0, slash + 1)) +
           "cfgpage-en.dll";
}

int check(const char *json, DWORD jsonSize, UINT codePage, const char *modulePath, char *message,
          DWORD messageSize)
{
    if (json == nullptr && jsonSize != 0)
        return answer(CFGPAGE_SEND_BAD_ARGUMENT, "the JSON text is missing", message, messageSize);
    if (jsonSize > kMaxRecordTextSize)
        return answer(CFGPAGE_SEND_BAD_ARGUMENT,
                      "the JSON text holds " + std::to_string(jsonSize) +
                          " bytes, over the 1 MiB a record's JSON may take",
                      message, messageSize);
    const std::string path = modulePath != nullptr ? modulePath : moduleBesideLibrary();
    std::string bytes, error;
    ModuleContent module;
    if (!readWholeFile(path, &bytes, &error))
        return answer(CFGPAGE_SEND_BAD_ARGUMENT, error, message, messageSize);
    if (!readModuleContent(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(),
                           checkedDialogIds(), checkedIconIds(), &module, &error))
        return answer(CFGPAGE_SEND_BAD_ARGUMENT, path + ": unreadable: " + error, message,
                      messageSize);
    int page = codePage != 0 ? static_cast<int>(codePage) : languageCodePage(module.language);
    if (page == 0)
        page = kDefaultCodePage;
    CharacterRule characters;
    if (codePage > 65535 || !characterRuleFor(page, &characters))
        return answer(CFGPAGE_SEND_BAD_ARGUMENT,
                      "code page " + std::to_string(page) + " is not known on this system", message,
                      messageSize);
    StatusRecord record;
    if (!recordFromJson(std::string(json != nullptr ? json : "", jsonSize), &record, &error, page))
        return answer(CFGPAGE_SEND_RECORD_INVALID, error, message, messageSize);
    std::string measuredWith;
    const std::unique_ptr<TextMeasurer> measurer = platformMeasurer(&measuredWith);
    if (!measurer)
        return answer(CFGPAGE_SEND_BAD_ARGUMENT, "the page cannot be measured: " + measuredWith,
                      message, messageSize);
    const RecordFit fit = checkRecordFit(record, module, page, characters, *measurer);
    std::string lines;
    for (const Finding &f : fit.findings)
        lines += (lines.empty() ? "" : "\n") + f.what + ": " + f.message;
    return answer(fit.findings.empty() ? CFGPAGE_SEND_DONE : CFGPAGE_CHECK_TEXTS_DO_NOT_FIT, lines,
                  message, messageSize);
}

}  // namespace

extern "C" int WINAPI CfgPageRecordCheck(const char *json, DWORD jsonSize, UINT codePage,
                                         const char *module, char *message, DWORD messageSize)
{
    put("", message, messageSize);
    if (message == nullptr && messageSize != 0)
        return CFGPAGE_SEND_BAD_ARGUMENT;
    // No exception leaves the library.
    try {
        return check(json, jsonSize, codePage, module, message, messageSize);
    } catch (...) {
        return answer(CFGPAGE_SEND_INTERNAL_ERROR,
                      "cfgpagesend.dll ran out of memory; the call was given up", message,
                      messageSize);
    }
}
