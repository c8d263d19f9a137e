// The table of module rules against the utility's own reading: every text the
// page's steps read by a fixed id is read with the limit the table gives it,
// the table names no text the page does not read, and every format is
// filled with arguments of exactly the kinds and number the table lists. A
// module check judges modules by this table, so a drift between the two would
// pass modules the utility cuts or leaves empty.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/layout_table.h"
#include "content/module_rules.h"
#include "content/page_content.h"
#include "content/page_job.h"
#include "content/string_table.h"
#include "content/value_format.h"
#include "recording_surface.h"
#include "render/page_renderer.h"
#include "resource_ids.h"
#include "sample_page.h"

namespace {

// The texts of a string table, noting the limit of every read.
class RecordingTexts : public TableTexts {
public:
    explicit RecordingTexts(const StringTable &table) : TableTexts(table) {}
    int loadString(unsigned id, char *buffer, int limit) const override
    {
        limits[id].insert(limit);
        return TableTexts::loadString(id, buffer, limit);
    }
    mutable std::map<unsigned, std::set<int>> limits;
};

// The records that between them take every branch that reads a text: each
// paper code in tray 1, both units of the custom sizes, each network speed,
// the network off and on, option bytes with and without their flag, zero and
// other capacities, a default source.
std::vector<StatusRecord> recordsReadingEveryText()
{
    std::vector<StatusRecord> records;
    for (int code = 0; code < 256; ++code) {
        StatusRecord r = samplePageRecord();
        r.trayPaper[0] = static_cast<uint8_t>(code);
        r.flags =
            static_cast<uint8_t>((code & 1 ? kFlagInches : 0) | kFlagTrayStates | kFlagFileList);
        r.netFlags = static_cast<uint8_t>((code & 4 ? 0x80 : 0) | (code & 3));
        r.optionByteA = static_cast<uint8_t>(code & 8 ? 0x81 : 0x01);
        r.capacityBytes = code & 16 ? 0 : 64u << 20;
        r.defaultSource = 2;
        records.push_back(r);
    }
    return records;
}

// Runs every step that reads the module's texts, on each record; returns the
// texts they made.
std::vector<std::string> runPageSteps(const TextSource &texts)
{
    std::vector<std::string> made;
    for (const StatusRecord &record : recordsReadingEveryText()) {
        PageJob job;
        prepareSamplePage(job, texts, record);
        const PageTexts &p = job.page.texts;
        for (const char *t :
             {p.titleText, p.modelText, p.infoText1, p.infoText2, p.infoText3, p.infoText4,
              p.sectionText1, p.sectionText2, p.sectionText3, p.sectionText4})
            made.push_back(t);
        for (const PageRow &row : job.page.rows)
            made.push_back(row.value);
        for (int i = 0; i < job.page.fileCount; ++i)
            made.push_back(job.page.files[i].kind);
        made.push_back(job.page.networkNotice);
        for (int kind = 0; kind <= kLastFileKind; ++kind) {
            char out[64];
            formatFileKind(ValueSource{job.texts, job.characters, job.statusRecord()}, kind, out,
                           sizeof out);
            made.push_back(out);
        }
        RecordingSurface surface;
        drawPrinterPage(surface, job.page);
    }
    return made;
}

// Texts the shell and the print job read (captions, dialog and error texts),
// through Win32 code that the native tests do not run.
bool readByWindowsCode(unsigned id)
{
    return id == IDS_CAPTION || id == IDS_WAIT_TEXT || id == IDS_CONFIRM_TEXT ||
           id == IDS_PRINTING_TEXT || id == IDS_PRINT_ERROR_CAPTION || id == IDS_OUT_OF_DISK ||
           id == IDS_OUT_OF_MEMORY;
}

TEST(ModuleRules, EveryTextThePageReadsHasItsRuleAndItsLimit)
{
    StringTable table = samplePageStrings();
    const RecordingTexts texts(table);
    runPageSteps(texts);

    for (const auto &read : texts.limits) {
        const unsigned id = read.first;
        const TextRule *rule = findTextRule(id);
        if (rule != nullptr) {
            EXPECT_EQ(read.second, std::set<int>{rule->readLimit}) << "text " << id;
        } else if (id >= kFirstRowString && id < kFirstRowString + kLoadedRowCount) {
            EXPECT_EQ(read.second, std::set<int>{kRowStringLimit}) << "row string " << id;
        } else {
            // Labels, read by the layout loader.
            EXPECT_EQ(read.second, std::set<int>{kLabelSize}) << "text " << id << " has no rule";
        }
    }
    for (const TextRule &rule : moduleTextRules()) {
        if (!readByWindowsCode(rule.id)) {
            EXPECT_TRUE(texts.limits.count(rule.id)) << "the page never reads text " << rule.id;
        }
    }
}

// "<id:%d:%d>" for a format of two numbers: its id shows whether it was filled.
std::string formatOf(const TextRule &rule, int extra, bool otherFirstKind)
{
    std::string text = "<" + std::to_string(rule.id);
    for (size_t i = 0; i < rule.arguments.size() + static_cast<size_t>(extra); ++i) {
        const bool number =
            i >= rule.arguments.size() || rule.arguments[i].kind == FormatArg::Number;
        text += (number != (otherFirstKind && i == 0)) ? ":%d" : ":%s";
    }
    return text + ">";
}

bool filled(const std::vector<std::string> &made, unsigned id)
{
    const std::string mark = "<" + std::to_string(id) + ":";
    for (const std::string &t : made)
        if (t.find(mark) != std::string::npos)
            return true;
    return false;
}

TEST(ModuleRules, EveryFormatTakesExactlyTheArgumentsItsRuleLists)
{
    std::vector<const TextRule *> formats;
    for (const TextRule &rule : moduleTextRules())
        if (!rule.arguments.empty())
            formats.push_back(&rule);
    ASSERT_EQ(formats.size(), 10u);

    StringTable table = samplePageStrings();
    for (const TextRule *rule : formats)
        table[rule->id] = formatOf(*rule, 0, false);
    const TableTexts texts(table);
    const std::vector<std::string> made = runPageSteps(texts);
    for (const TextRule *rule : formats)
        EXPECT_TRUE(filled(made, rule->id)) << table[rule->id] << " was not filled";

    // One conversion more, or the first of the other kind, and the formatter
    // refuses the format.
    for (const TextRule *rule : formats) {
        for (bool other : {false, true}) {
            StringTable changed = table;
            changed[rule->id] = formatOf(*rule, other ? 0 : 1, other);
            const TableTexts changedTexts(changed);
            EXPECT_FALSE(filled(runPageSteps(changedTexts), rule->id))
                << changed[rule->id] << " was filled";
        }
    }
}

}  // namespace
