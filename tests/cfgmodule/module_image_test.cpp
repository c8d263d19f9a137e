// The reader of module files: what a module holds reads back whole, and a
// file cut short or broken is refused with a message, never read past its
// end (the tests hand the reader buffers of the file's exact size, so that
// AddressSanitizer sees any read beyond).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "module_builder.h"
#include "module_check.h"
#include "module_content.h"
#include "module_fixture.h"

namespace {

// The file of the clean module: its strings, dialogs and icon as a resource
// compiler writes them.
Bytes cleanModuleFile(bool wide = true, ModuleLayout *layout = nullptr)
{
    const ModuleContent content = cleanModule();
    std::vector<BuiltResource> resources = stringBlocks(content.strings);
    for (const auto &dialog : content.dialogs) {
        std::vector<BuiltControl> controls;
        for (const DialogControl &c : dialog.second.controls)
            controls.push_back(BuiltControl{c.id, c.classAtom != 0 ? c.classAtom : uint16_t(0x82)});
        resources.push_back(BuiltResource{5, static_cast<uint16_t>(dialog.first), 0x409,
                                          dialogTemplate(dialog.second.style, controls)});
    }
    resources.push_back(BuiltResource{14, IDI_APP, 0x409, iconGroup({1, 2})});
    resources.push_back(BuiltResource{3, 1, 0x409, Bytes(40, 0)});
    resources.push_back(BuiltResource{3, 2, 0x409, Bytes(40, 0)});
    return buildModule(resources, wide, layout);
}

bool readFile(const Bytes &file, ModuleContent *content, std::string *problem)
{
    // A buffer of exactly the file's size.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[file.size() ? file.size() : 1]);
    std::copy(file.begin(), file.end(), exact.get());
    return readModuleContent(exact.get(), file.size(), checkedDialogIds(), checkedIconIds(),
                             content, problem);
}

TEST(ModuleImage, ReadsBackWhatTheModuleHoldsFromEitherHeader)
{
    for (bool wide : {true, false}) {
        ModuleContent content;
        std::string problem;
        ASSERT_TRUE(readFile(cleanModuleFile(wide), &content, &problem)) << problem;
        const ModuleContent expected = cleanModule();
        EXPECT_EQ(content.strings, expected.strings) << (wide ? "64-bit" : "32-bit");
        ASSERT_EQ(content.dialogs.size(), 3u);
        EXPECT_EQ(content.dialogs[IDD_CONFIRM].controls.size(), 3u);
        EXPECT_EQ(content.dialogs[IDD_CONFIRM].controls[2].id,
                  static_cast<uint32_t>(kCancelButton));
        EXPECT_EQ(content.dialogs[IDD_WAIT].style & 0x10000000u, 0x10000000u);
        EXPECT_EQ(content.iconGroups[IDI_APP].images, 2u);
        EXPECT_TRUE(content.iconGroups[IDI_APP].missingImages.empty());
        CharacterRule characters;
        EXPECT_TRUE(checkModule(content, 1252, characters).empty());
    }
}

TEST(ModuleImage, FirstLanguageOfAResourceIsTheOneRead)
{
    std::vector<BuiltResource> resources = stringBlocks({{IDS_TITLE, u"Titel"}}, 0x407);
    const std::vector<BuiltResource> english = stringBlocks({{IDS_TITLE, u"Title"}}, 0x409);
    resources.insert(resources.end(), english.begin(), english.end());
    ModuleContent content;
    std::string problem;
    ASSERT_TRUE(readFile(buildModule(resources), &content, &problem)) << problem;
    EXPECT_EQ(content.strings[IDS_TITLE], u"Titel");
}

TEST(ModuleImage, EveryCutOfTheFileIsReadOrRefusedWithinIt)
{
    const Bytes file = cleanModuleFile();
    size_t refused = 0;
    for (size_t size = 0; size < file.size(); ++size) {
        ModuleContent content;
        std::string problem;
        if (!readFile(Bytes(file.begin(), file.begin() + static_cast<long>(size)), &content,
                      &problem)) {
            EXPECT_FALSE(problem.empty()) << "cut at " << size;
            ++refused;
        }
    }
    // Every cut loses some of the resource section, whose data ends the file.
    EXPECT_EQ(refused, file.size());
}

struct Breakage {
    const char *name;
    std::function<void(Bytes &, const ModuleLayout &)> change;
    const char *problem;
};

TEST(ModuleImage, BrokenStructuresAreRefusedWithTheirReason)
{
    const uint32_t root = 0x80000000u;
    const std::vector<Breakage> cases = {
        {"no MZ", [](Bytes &f, const ModuleLayout &) { f[0] = 'X'; },
         "not a module: no \"MZ\" header"},
        {"header offset past the end",
         [](Bytes &f, const ModuleLayout &) { put32(f, 0x3C, 0xFFFFFFF0u); },
         "the module header lies past the end of the file"},
        {"no PE signature", [](Bytes &f, const ModuleLayout &) { f[kHeaderOffset] = 'N'; },
         "not a module: no \"PE\" signature"},
        {"optional header past the end",
         [](Bytes &f, const ModuleLayout &) { put16(f, kHeaderOffset + 20, 0xFFFF); },
         "the optional header runs past the end of the file"},
        {"unknown optional header",
         [](Bytes &f, const ModuleLayout &l) { put16(f, l.optionalHeader, 0x107); },
         "the optional header is neither of a 32-bit nor of a 64-bit module"},
        {"too many sections",
         [](Bytes &f, const ModuleLayout &) { put16(f, kHeaderOffset + 6, 0xFFFF); },
         "the header names more sections than a module can have"},
        {"section table past the end",
         [](Bytes &f, const ModuleLayout &l) {
             // An optional header that ends 20 bytes before the file does.
             put16(f, kHeaderOffset + 20, static_cast<uint32_t>(f.size() - l.optionalHeader - 20));
         },
         "the section table runs past the end of the file"},
        {"resource directory outside every section",
         [](Bytes &f, const ModuleLayout &l) {
             put32(f, l.optionalHeader + 112 + 16, 0x7FFF0000u);
         },
         "the resource directory lies outside the file"},
        {"section data past the end",
         [](Bytes &f, const ModuleLayout &l) { put32(f, l.sectionTable + 20, 0x7FFFFFF0u); },
         "the resource directory lies outside the file"},
        {"more entries than the section holds",
         [](Bytes &f, const ModuleLayout &l) { put16(f, l.resources + 14, 0xFFFF); },
         "a resource directory's entries run past its section"},
        {"a subdirectory past the section",
         [root](Bytes &f, const ModuleLayout &l) { put32(f, l.resources + 20, root | 0xFFFFF0u); },
         "a resource directory runs past its section"},
        {"a directory that names itself",
         [root](Bytes &f, const ModuleLayout &l) {
             // The root's first type leads back to the root, whose entries
             // are directories where the languages' data belongs.
             put32(f, l.resources + 20, root | 0u);
         },
         "a resource directory nests deeper than three levels"},
        {"data where a directory belongs",
         [](Bytes &f, const ModuleLayout &l) { put32(f, l.resources + 20, 0x10u); },
         "a resource directory names data where a directory belongs"},
        {"an id beyond 16 bits",
         [](Bytes &f, const ModuleLayout &l) { put32(f, l.resources + 16, 0x10003u); },
         "a resource directory entry has no valid id"},
    };
    for (const Breakage &c : cases) {
        ModuleLayout layout;
        Bytes file = cleanModuleFile(true, &layout);
        c.change(file, layout);
        ModuleContent content;
        std::string problem;
        EXPECT_FALSE(readFile(file, &content, &problem)) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
    }
}

TEST(ModuleImage, ResourcesRunningPastTheirDataAreRefused)
{
    struct Case {
        const char *name;
        BuiltResource resource;
        const char *problem;
    };
    Bytes shortBlock = stringBlocks({{IDS_TITLE, u"Title"}})[0].data;
    shortBlock.resize(shortBlock.size() - 1);
    Bytes shortDialog = dialogTemplate(0, {{IDC_MESSAGE, 0x82}});
    shortDialog.resize(shortDialog.size() - 3);
    Bytes shortIcon = iconGroup({1, 2});
    shortIcon.pop_back();
    const std::vector<Case> cases = {
        {"string block", BuiltResource{6, IDS_TITLE / 16 + 1, 0x409, shortBlock},
         "string block 394 (strings 6288 to 6303) runs past its data"},
        {"dialog", BuiltResource{5, IDD_CONFIRM, 0x409, shortDialog},
         "dialog 103 runs past its data"},
        {"icon group", BuiltResource{14, IDI_APP, 0x409, shortIcon}, "icon 101 runs past its data"},
    };
    for (const Case &c : cases) {
        ModuleContent content;
        std::string problem;
        EXPECT_FALSE(readFile(buildModule({c.resource}), &content, &problem)) << c.name;
        EXPECT_EQ(problem, c.problem) << c.name;
    }
}

TEST(ModuleImage, ADirectoryOfTooManyEntriesIsRefused)
{
    // 300 types of 300 ids each: 90,000 entries, well past any module.
    std::vector<BuiltResource> resources;
    for (uint16_t type = 100; type < 400; ++type)
        for (uint16_t id = 1; id <= 300; ++id)
            resources.push_back(BuiltResource{type, id, 0, Bytes()});
    ModuleContent content;
    std::string problem;
    EXPECT_FALSE(readFile(buildModule(resources), &content, &problem));
    EXPECT_EQ(problem, "the resource directory lists too many entries");
}

const char kSharedData[] =
    "the resources' data add up to more than the file holds: resources share their data";

// Resources whose directories lead to one data entry: the file holds the data
// once, and reading it once for each would read far more than the file.
TEST(ModuleImage, ResourcesSharingTheirDataAreRefused)
{
    ModuleContent content;
    std::string problem;
    // One id: a module like any other, read whole.
    ASSERT_TRUE(readFile(sharedStringBlockModule(1, 1000), &content, &problem)) << problem;
    EXPECT_EQ(content.strings.size(), 16u);
    EXPECT_EQ(content.strings[15], std::u16string(1000, u'\u4141'));
    // Two ids, one block.
    EXPECT_FALSE(readFile(sharedStringBlockModule(2, 1000), &content, &problem));
    EXPECT_EQ(problem, kSharedData);
}

// The file of 2.4 MB whose 32,767 string-block ids all lead to one block of
// 16 strings of 65,535 units asks for some 100 GB when each id's block is read:
// refused after the first.
TEST(ModuleImage, TheFileWhoseEveryBlockIsOneIsRefused)
{
    ModuleContent content;
    std::string problem;
    const Bytes file = sharedStringBlockModule(32767, 65535);
    EXPECT_LT(file.size(), 2500000u);
    EXPECT_FALSE(readFile(file, &content, &problem));
    EXPECT_EQ(problem, kSharedData);
}

TEST(ModuleImage, AModuleWithoutResourcesReadsAsEmpty)
{
    ModuleContent content;
    std::string problem;
    Bytes file = buildModule({});
    put32(file, kHeaderOffset + 24 + 112 + 16, 0);
    ASSERT_TRUE(readFile(file, &content, &problem)) << problem;
    EXPECT_TRUE(content.strings.empty());
    EXPECT_TRUE(content.dialogs.empty());
}

}  // namespace
