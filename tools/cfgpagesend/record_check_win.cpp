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
#include "send_core_win.h"

namespace {

// cfgpage-en.dll in this library's folder.
std::string moduleBesideLibrary()
{
    std::string path;
    DWORD error = ERROR_SUCCESS;
    return fileBesideThisModule("cfgpage-en.dll", &path, &error) ? path : "cfgpage-en.dll";
}

int check(const char *json, DWORD jsonSize, UINT codePage, const char *modulePath, char *message,
          DWORD messageSize)
{
    if (json == nullptr && jsonSize != 0)
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT, "the JSON text is missing", message,
                          messageSize);
    if (jsonSize > kMaxRecordTextSize)
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT,
                          "the JSON text holds " + std::to_string(jsonSize) +
                              " bytes, over the 1 MiB a record's JSON may take",
                          message, messageSize);
    const std::string path = modulePath != nullptr ? modulePath : moduleBesideLibrary();
    std::string bytes, error;
    ModuleContent module;
    if (!readWholeFile(path, &bytes, &error))
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT, error, message, messageSize);
    if (!readModuleContent(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(),
                           checkedDialogIds(), checkedIconIds(), &module, &error))
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT, path + ": unreadable: " + error, message,
                          messageSize);
    int page = codePage != 0 ? static_cast<int>(codePage) : languageCodePage(module.language);
    if (page == 0)
        page = kDefaultCodePage;
    CharacterRule characters;
    if (codePage > 65535 || !characterRuleFor(page, &characters))
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT,
                          "code page " + std::to_string(page) + " is not known on this system",
                          message, messageSize);
    StatusRecord record;
    if (!recordFromJson(std::string(json != nullptr ? json : "", jsonSize), &record, &error, page))
        return answerWith(CFGPAGE_SEND_RECORD_INVALID, error, message, messageSize);
    std::string measuredWith;
    const std::unique_ptr<TextMeasurer> measurer = platformMeasurer(&measuredWith);
    if (!measurer)
        return answerWith(CFGPAGE_SEND_BAD_ARGUMENT, "the page cannot be measured: " + measuredWith,
                          message, messageSize);
    const RecordFit fit = checkRecordFit(record, module, page, characters, *measurer);
    std::string lines;
    for (const Finding &f : fit.findings)
        lines += (lines.empty() ? "" : "\n") + f.what + ": " + f.message;
    return answerWith(fit.findings.empty() ? CFGPAGE_SEND_DONE : CFGPAGE_CHECK_TEXTS_DO_NOT_FIT,
                      lines, message, messageSize);
}

}  // namespace

extern "C" int WINAPI CfgPageRecordCheck(const char *json, DWORD jsonSize, UINT codePage,
                                         const char *module, char *message, DWORD messageSize)
{
    putMessage("", message, messageSize);
    if (message == nullptr && messageSize != 0)
        return CFGPAGE_SEND_BAD_ARGUMENT;
    // No exception leaves the library.
    try {
        return check(json, jsonSize, codePage, module, message, messageSize);
    } catch (...) {
        return answerWith(CFGPAGE_SEND_INTERNAL_ERROR,
                          "cfgpagesend.dll ran out of memory; the call was given up", message,
                          messageSize);
    }
}
