// The sending library's record check, linked as another toolchain links the
// library: a record whose texts fit, one whose device name runs into the
// title and is cut, and the errors of its arguments, each with its code and
// message.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "../win_common/beside_program_win.h"
#include "cfgpage_send.h"
// (after it)
#include "cfgpage_check.h"

namespace {

const char kFits[] =
    "{\"deviceName\": \"Office Printer 4200\", \"netFlags\": 128, \"netNameText\": \"office\"}";
const char kLong[] =
    "{\"deviceName\": \"Workgroup Laser 40N: a device name of fifty-nine characters\"}";

int check(const char *json, const char *module, std::string *message, UINT codePage = 1252)
{
    char buffer[2048];
    const int code = CfgPageRecordCheck(json, json != nullptr ? lstrlenA(json) : 0, codePage,
                                        module, buffer, sizeof buffer);
    *message = buffer;
    return code;
}

TEST(RecordCheck, EachAnswerHasItsCodeAndMessage)
{
    const std::string module = besideThisProgram("cfgpage-en.dll");
    std::string message;
    EXPECT_EQ(check(kFits, module.c_str(), &message), CFGPAGE_SEND_DONE);
    EXPECT_EQ(message, "");
    // Without a module named, the English one beside the library.
    EXPECT_EQ(check(kFits, nullptr, &message, 0), CFGPAGE_SEND_DONE) << message;

    EXPECT_EQ(check(kLong, module.c_str(), &message), CFGPAGE_CHECK_TEXTS_DO_NOT_FIT);
    const std::string over = "deviceName: \"Workgroup Laser 40N: a device n\" runs into the title "
                             "\"Configuration Page\" by ";
    const std::string cut = "\ndeviceName: \"Workgroup Laser 40N: a device name of fifty-nine "
                            "characters\" is cut to its first 31 of 59 bytes on the page: its room "
                            "is ";
    EXPECT_EQ(message.substr(0, over.size()), over);
    EXPECT_NE(message.find(cut), std::string::npos) << message;

    EXPECT_EQ(check("{\"flags\": 300}", module.c_str(), &message), CFGPAGE_SEND_RECORD_INVALID);
    EXPECT_EQ(message, "flags: 300 is out of range 0 to 255");
    const std::string missing = besideThisProgram("no-such-module.dll");
    EXPECT_EQ(check(kFits, missing.c_str(), &message), CFGPAGE_SEND_BAD_ARGUMENT);
    EXPECT_NE(message.find("no-such-module.dll"), std::string::npos) << message;
    EXPECT_EQ(check(kFits, module.c_str(), &message, 54936), CFGPAGE_SEND_BAD_ARGUMENT);
    EXPECT_EQ(message, "code page 54936 is not known on this system");
    char small[8];
    EXPECT_EQ(CfgPageRecordCheck(kLong, lstrlenA(kLong), 1252, module.c_str(), small, sizeof small),
              CFGPAGE_CHECK_TEXTS_DO_NOT_FIT);
    EXPECT_STREQ(small, "deviceN");
    EXPECT_EQ(CfgPageRecordCheck(kFits, lstrlenA(kFits), 1252, module.c_str(), nullptr, 5),
              CFGPAGE_SEND_BAD_ARGUMENT);
}

}  // namespace
