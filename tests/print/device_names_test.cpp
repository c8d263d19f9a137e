#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "code_page_932.h"
#include "print/device_names.h"

namespace {

// The settings' device name is a 32-byte field; the comparison name is the
// printer name cut to 31 characters.
struct NameCase {
    const char *deviceName;
    const char *comparisonName;
    bool agree;
};

class DeviceNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DeviceNames, AgreeOverTheShorterLength)
{
    char field[32] = {};
    strncpy(field, GetParam().deviceName, sizeof field);
    EXPECT_EQ(compareDeviceNames(field, sizeof field, GetParam().comparisonName) == 0,
              GetParam().agree);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeviceNames,
    ::testing::Values(NameCase{"ABC", "ABC", true}, NameCase{"ABC", "ABCDEF", true},
                      NameCase{"ABCDEF", "ABC", true}, NameCase{"XYZ", "ABC", false},
                      NameCase{"abc", "ABC", false},  // case counts
                      NameCase{"ABD", "ABCDEF", false}, NameCase{"", "ABC", true},
                      NameCase{"ABC", "", true}, NameCase{"", "", true}));

TEST(DeviceNamesField, FullFieldWithoutTerminatorIsReadToItsEndOnly)
{
    // A driver may fill all 32 bytes; what follows the field is not part of
    // the name.
    struct {
        char field[32];
        char after[8];
    } settings;
    memset(settings.field, 'P', sizeof settings.field);
    memcpy(settings.after, "XXXXXXX", 8);
    std::string printer(40, 'P');
    EXPECT_EQ(compareDeviceNames(settings.field, sizeof settings.field, printer.c_str()), 0);
    printer[32] = 'Q';  // beyond the field: not compared
    EXPECT_EQ(compareDeviceNames(settings.field, sizeof settings.field, printer.c_str()), 0);
    printer[31] = 'Q';  // the field's last byte
    EXPECT_NE(compareDeviceNames(settings.field, sizeof settings.field, printer.c_str()), 0);
}

TEST(DeviceNamesField, FortyCharacterPrinterAgreesWithItsFirstThirtyOne)
{
    std::string printer = "Printer with a long name 0123456789ABCDE";
    ASSERT_EQ(printer.size(), 40u);
    char comparison[144] = {};
    memcpy(comparison, printer.c_str(), printer.size());
    comparison[31] = '\0';
    char field[32] = {};
    memcpy(field, printer.c_str(), 31);
    EXPECT_EQ(compareDeviceNames(field, sizeof field, comparison), 0);
    field[30] = '#';
    EXPECT_NE(compareDeviceNames(field, sizeof field, comparison), 0);
}

}  // namespace

// The printer name is cut to the 31 bytes the settings hold; in code page 932
// the cut ends between two characters, and the name still agrees with the
// settings however the system cut its copy of a long name.
TEST(ComparisonName, CutBetweenCharactersAndStillAgrees)
{
    const std::string printer = cp932("プリンタプリンタプリンタプリンタ");  // 32 bytes
    char comparison[kComparisonNameSize];
    makeComparisonName(printer.c_str(), printer.size(), comparison, codePage932());
    EXPECT_EQ(std::string(comparison), printer.substr(0, 30));
    for (size_t held : {30u, 31u, 32u}) {
        char field[32] = {};
        memcpy(field, printer.data(), held);
        EXPECT_EQ(compareDeviceNames(field, sizeof field, comparison), 0) << held;
    }

    makeComparisonName(printer.c_str(), printer.size(), comparison, CharacterRule());
    EXPECT_EQ(std::string(comparison), printer.substr(0, 31));
    const std::string western(40, 'P');
    makeComparisonName(western.c_str(), western.size(), comparison, codePage932());
    EXPECT_EQ(std::string(comparison), western.substr(0, 31));
}
