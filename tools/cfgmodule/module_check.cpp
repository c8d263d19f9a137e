#include "module_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "code_page.h"
#include "content/line_text.h"
#include "content/layout_table.h"
#include "content/module_rules.h"
#include "content/page_words.h"
#include "content/resource_text.h"
#include "content/string_table.h"
#include "content/text_format.h"
#include "content/value_format.h"
#include "resource_ids.h"
#include "utf_text.h"

namespace {

const uint32_t kVisibleStyle = 0x10000000;  // WS_VISIBLE

// Far more than any place on the page: a filled format that reaches it is
// counted no further.
const size_t kFilledLimit = 256;
const uint16_t kButtonClass = 0x0080;
const uint16_t kStaticClass = 0x0082;

std::string quoted(const std::string &utf8)
{
    return quotedText(utf8);
}

std::string plural(size_t n, const char *one, const char *many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string describeArguments(const std::vector<FormatArg> &args)
{
    size_t numbers = 0;
    for (const FormatArg &a : args)
        numbers += a.kind == FormatArg::Number ? 1 : 0;
    if (args.size() == 1)
        return numbers == 1 ? "one value, a number" : "one value, a text";
    if (numbers == args.size())
        return std::to_string(args.size()) + " values, all numbers";
    return std::to_string(args.size()) + " values";
}

std::string kindName(FormatArg::Kind kind)
{
    return kind == FormatArg::Number ? "a number" : "a text";
}

class Checker {
public:
    Checker(const ModuleContent &module, int codePage, const CharacterRule &characters)
        : module_(module), codePage_(codePage), characters_(characters), texts_(table_, &characters)
    {
        for (int n = 0; n < kLoadedRowCount; ++n)
            rowNames_[n] = "row " + std::to_string(n);
        // The texts as the utility receives them: each character in the code
        // page's bytes, one without a code there as "?".
        for (const auto &entry : module.strings) {
            std::vector<uint32_t> unmapped;
            table_[entry.first] =
                encodeCodePoints(utf16CodePoints(entry.second), codePage, &unmapped);
            if (!unmapped.empty())
                unmapped_[entry.first] = std::move(unmapped);
        }
    }

    std::vector<Finding> run()
    {
        for (const TextRule &rule : moduleTextRules()) {
            // A page word left out is a note (pageWordNotes), not a problem.
            if (heldPageWord(rule.id) != nullptr && table_.count(rule.id) == 0)
                continue;
            if (checkText(rule.id, rule.what, rule.readLimit, rule.placeBytes) &&
                !rule.arguments.empty())
                checkFormat(rule);
        }
        checkPaperSuffixes();
        checkRows();
        checkEncoding();
        checkDialogs();
        checkIcon();
        std::stable_sort(
            findings_.begin(), findings_.end(), [](const Finding &a, const Finding &b) {
                return rank(a.resource) != rank(b.resource) ? rank(a.resource) < rank(b.resource)
                                                            : a.id < b.id;
            });
        return findings_;
    }

private:
    static int rank(const std::string &resource)
    {
        return resource == "string" ? 0 : resource == "dialog" ? 1 : 2;
    }

    void report(const char *resource, unsigned id, const std::string &what,
                const std::string &message)
    {
        findings_.push_back(Finding{resource, id, what, message});
    }

    // Code page bytes as UTF-8, for quoting.
    std::string utf8(const char *bytes, size_t size) const
    {
        return codePageToUtf8(bytes, size, codePage_);
    }

    // How the text as long as `length` bytes is cut at `limit` bytes.
    std::string overLimit(const std::string &bytes, size_t limit) const
    {
        std::string message = std::to_string(bytes.size()) + " bytes in code page " +
                              std::to_string(codePage_) + ", over its limit of " +
                              std::to_string(limit);
        const size_t kept = characters_.cut(bytes.data(), limit);
        if (kept < limit)
            message += "; the cut there falls inside a character, so " +
                       plural(kept, "byte is", "bytes are") + " kept";
        return message;
    }

    // A text read with `readLimit` that stands in a place of `placeBytes`.
    // False when it is missing.
    bool checkText(unsigned id, const std::string &what, int readLimit, int placeBytes,
                   const std::string &whenMissing = "")
    {
        const auto it = table_.find(id);
        if (it == table_.end()) {
            report("string", id, what,
                   "missing or empty" + (whenMissing.empty() ? "" : ": " + whenMissing));
            return false;
        }
        const auto lost = unmapped_.find(id);
        if (lost != unmapped_.end()) {
            std::string list;
            for (size_t i = 0; i < lost->second.size() && i < 3; ++i) {
                char point[16];
                std::snprintf(point, sizeof point, "U+%04X",
                              static_cast<unsigned>(lost->second[i]));
                list += (i == 0 ? "" : ", ") + std::string(point);
            }
            if (lost->second.size() > 3)
                list += " ...";
            report("string", id, what,
                   "has characters with no code in code page " + std::to_string(codePage_) + " (" +
                       list + "): the utility reads \"?\" in their place");
        }
        const size_t limit = static_cast<size_t>(std::min(readLimit - 1, placeBytes));
        if (it->second.size() > limit)
            report("string", id, what, overLimit(it->second, limit));
        return true;
    }

    // A module's own paper suffix stands after each paper word, the two
    // within one value: a word that leaves no room for it loses the suffix's
    // end. (A word past its own limit is named already; the held suffixes
    // fit beside any word within it.)
    void checkPaperSuffixes()
    {
        for (unsigned suffixId : {IDS_PAPER_SUFFIX_SE, IDS_PAPER_SUFFIX_LE}) {
            const auto suffix = table_.find(suffixId);
            if (suffix == table_.end())
                continue;
            const size_t suffixBytes =
                std::min(suffix->second.size(), static_cast<size_t>(kWordLimit - 1));
            for (int number = 0; number < 128; ++number) {
                const unsigned wordId = paperWordFor(number);
                const auto word = wordId != 0 ? table_.find(wordId) : table_.end();
                if (word == table_.end() ||
                    word->second.size() > static_cast<size_t>(kPaperWordMax))
                    continue;
                const size_t total = word->second.size() + suffixBytes;
                if (total <= kValueTextSize - 1)
                    continue;
                report("string", wordId, findTextRule(wordId)->what,
                       quoted(utf8(word->second.data(), word->second.size())) +
                           " with the suffix " + quoted(utf8(suffix->second.data(), suffixBytes)) +
                           " (string " + std::to_string(suffixId) + ") takes " +
                           std::to_string(total) + " bytes in code page " +
                           std::to_string(codePage_) + ", over the value's " +
                           std::to_string(kValueTextSize - 1) + ": the suffix is cut");
            }
        }
    }

    static bool fillsPastItsPlace(const TextRule &rule, const char *format)
    {
        char filled[kFilledLimit];
        formatText(filled, sizeof filled, format, rule.arguments.data(), rule.arguments.size(),
                   CharacterRule());
        return std::strlen(filled) > static_cast<size_t>(rule.filledBytes);
    }

    void checkFormat(const TextRule &rule)
    {
        // The format as the utility reads it, cut at its limit.
        std::vector<char> format(static_cast<size_t>(rule.readLimit));
        loadResourceString(&texts_, rule.id, format.data(), rule.readLimit);
        const FormatScan scan = scanFormat(format.data());
        if (scan.understood && scan.count == rule.arguments.size() &&
            std::equal(
                scan.kinds, scan.kinds + std::min<size_t>(scan.count, kScannedConversions),
                rule.arguments.begin(),
                [](FormatArg::Kind kind, const FormatArg &arg) { return kind == arg.kind; }) &&
            !fillsPastItsPlace(rule, format.data()))
            return;
        const std::string shown = quoted(utf8(format.data(), std::strlen(format.data())));
        const std::vector<FormatArg> &args = rule.arguments;
        if (!scan.understood) {
            report("string", rule.id, rule.what,
                   "conversion " + quoted(utf8(format.data() + scan.badAt, scan.badLength)) +
                       " of " + shown + " is not one the utility fills: the value stays empty");
            return;
        }
        if (scan.count > args.size()) {
            report("string", rule.id, rule.what,
                   shown + " asks for " + plural(scan.count, "value", "values") +
                       "; the utility passes " + describeArguments(args) +
                       ": the value stays empty");
            return;
        }
        if (scan.count < args.size()) {
            report("string", rule.id, rule.what,
                   shown + " uses " + (scan.count == 0 ? "none" : std::to_string(scan.count)) +
                       " of the " + plural(args.size(), "value", "values") +
                       " the utility passes: " +
                       (args.size() - scan.count == 1 ? "one is" : "some are") + " left out");
            return;
        }
        for (size_t i = 0; i < scan.count && i < kScannedConversions; ++i) {
            if (scan.kinds[i] != args[i].kind) {
                report("string", rule.id, rule.what,
                       "conversion " + std::to_string(i + 1) + " of " + shown + " takes " +
                           kindName(scan.kinds[i]) + "; the utility passes " +
                           kindName(args[i].kind) + " there: the value stays empty");
                return;
            }
        }
        char filled[kFilledLimit];
        formatText(filled, sizeof filled, format.data(), args.data(), args.size(), CharacterRule());
        const std::string bytes = filled;
        const size_t limit = static_cast<size_t>(rule.filledBytes);
        if (bytes.size() > limit) {
            std::string values;
            for (size_t i = 0; i < args.size(); ++i) {
                values += i == 0 ? "" : " and ";
                values += args[i].kind == FormatArg::Number ? std::to_string(args[i].number)
                                                            : quoted(args[i].text);
            }
            const bool endless = bytes.size() == sizeof filled - 1;
            report("string", rule.id, rule.what,
                   "filled with " + values + ", " + shown + " gives " +
                       (endless ? "more than " + std::to_string(bytes.size() - 1) +
                                      " bytes, over its limit of " + std::to_string(limit)
                                : overLimit(bytes, limit)));
        }
    }

    void checkRows()
    {
        std::map<unsigned, std::vector<int>> labels;  // label id, the rows that show it
        for (int n = 0; n < kLoadedRowCount; ++n) {
            if (!isRowRead(n))
                continue;
            const unsigned id = static_cast<unsigned>(kFirstRowString + n);
            const std::string &what = rowNames_[n];
            const bool last = n == kLoadedRowCount - 1;
            if (!checkText(id, what, kRowStringLimit, kRowStringLimit - 1,
                           last ? "the layout loader stops here, and the row stays off the page"
                                : "the layout loader stops here, and this row and those after "
                                  "it stay off the page"))
                continue;
            char text[kRowStringLimit];
            loadResourceString(&texts_, id, text);
            LayoutRow row = {};
            RowTokens tokens;
            const int count = decodeLayoutRow(text, row, &tokens);
            for (int i = 0; i < count; ++i) {
                if (tokens.whole[i] && !tokens.beyond[i])
                    continue;
                const std::string token =
                    quoted(utf8(text + tokens.offset[i], static_cast<size_t>(tokens.length[i])));
                const std::string number = "number " + std::to_string(i + 1) + ", " + token;
                if (!tokens.whole[i])
                    report("string", id, what,
                           number + ", is no plain decimal number: it reads as " +
                               std::to_string(tokens.value[i]));
                else if (tokens.beyond[i])
                    report("string", id, what,
                           number + ", lies beyond the 32-bit range: it reads as " +
                               std::to_string(tokens.value[i]));
            }
            if (count < 8) {
                report("string", id, what,
                       "holds " + plural(static_cast<size_t>(count), "number", "numbers") +
                           " where 8 belong: the layout loader stops at this row" +
                           (last ? "" : ", and the rows after it stay off the page"));
            } else if (tokens.more) {
                report("string", id, what,
                       "holds more than 8 numbers: those after the eighth are ignored");
            }
            if (!isRowShown(n, row) || count < 2)
                continue;
            if (row.labelId < 1 || row.labelId > 0xFFFF)
                report("string", id, what,
                       "its label id " + std::to_string(row.labelId) + " names no string");
            else
                labels[static_cast<unsigned>(row.labelId)].push_back(n);
            if (count >= 5 && !standsOnPageGrid(row.x, row.y))
                report("string", id, what,
                       "stands at (" + std::to_string(row.x) + ", " + std::to_string(row.y) +
                           "), off the " + std::to_string(kPageGridWidth) + " x " +
                           std::to_string(kPageGridHeight) + " page grid");
        }
        for (const auto &label : labels) {
            std::string what = label.second.size() == 1 ? "label of row " : "label of rows ";
            for (size_t i = 0; i < label.second.size(); ++i)
                what += (i == 0 ? "" : ", ") + std::to_string(label.second[i]);
            if (!checkText(label.first, what, kLabelSize, kLabelSize - 1))
                continue;
            // A label that is one of the page's own words shows in two places.
            if (heldPageWord(label.first) != nullptr)
                report("string", label.first, what,
                       std::string("is also the ") + findTextRule(label.first)->what +
                           ": the page shows this text in both places");
        }
    }

    // Whether `bytes` hold a character of more than one byte and are
    // well-formed UTF-8 throughout.
    static bool isUtf8WithSequences(const std::string &bytes)
    {
        bool sequence = false;
        for (size_t i = 0; i < bytes.size();) {
            const unsigned char lead = static_cast<unsigned char>(bytes[i]);
            if (lead < 0x80) {
                ++i;
                continue;
            }
            size_t length = 0;
            unsigned char low = 0x80, high = 0xBF;
            if (lead >= 0xC2 && lead <= 0xDF)
                length = 2;
            else if (lead >= 0xE0 && lead <= 0xEF) {
                length = 3;
                low = lead == 0xE0 ? 0xA0 : 0x80;
                high = lead == 0xED ? 0x9F : 0xBF;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                length = 4;
                low = lead == 0xF0 ? 0x90 : 0x80;
                high = lead == 0xF4 ? 0x8F : 0xBF;
            } else {
                return false;
            }
            if (bytes.size() - i < length)
                return false;
            for (size_t k = 1; k < length; ++k) {
                const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
                if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
                    return false;
            }
            sequence = true;
            i += length;
        }
        return sequence;
    }

    // A script saved as UTF-8 and compiled as if in a single-byte code page
    // (the resource compiler's default, 1252, or the check's): each UTF-8
    // byte of a letter became a character of its own, "Ã¨" for "è". Named
    // once, at the shortest such text, when it is so for most of the texts
    // with characters outside ASCII and for more than one.
    void checkEncoding()
    {
        size_t beyondAscii = 0, looking = 0;
        unsigned first = 0;
        std::string firstText, firstRead;
        int readAs = 0;
        for (const auto &entry : module_.strings) {
            const std::vector<uint32_t> points = utf16CodePoints(entry.second);
            if (std::all_of(points.begin(), points.end(), [](uint32_t c) { return c < 0x80; }))
                continue;
            ++beyondAscii;
            for (const int codePage : {static_cast<int>(kDefaultCodePage), codePage_}) {
                if (codePage == kUtf8CodePage)
                    continue;
                std::vector<uint32_t> unmapped;
                const std::string bytes = encodeCodePoints(points, codePage, &unmapped);
                if (!unmapped.empty() || !isUtf8WithSequences(bytes))
                    continue;
                // The shortest such text shows it best.
                const std::string read = codePageToUtf8(bytes.data(), bytes.size(), codePage);
                if (looking++ == 0 || read.size() < firstText.size()) {
                    first = entry.first;
                    firstText = read;
                    firstRead = bytes;
                    readAs = codePage;
                }
                break;
            }
        }
        if (looking < 2 || 2 * looking < beyondAscii)
            return;
        report("string", first, "its texts",
               quoted(firstText) + " and " + plural(looking - 1, "other text", "other texts") +
                   " look like UTF-8 read as code page " + std::to_string(readAs) + " (" +
                   quoted(firstRead) +
                   " in UTF-8): the script was saved as UTF-8 but compiled without "
                   "#pragma code_page(65001); put that line at its top, before its texts, and "
                   "build the module again");
    }

    static std::string className(const DialogControl &control)
    {
        switch (control.classAtom) {
        case 0x0080: return "button";
        case 0x0081: return "edit field";
        case 0x0082: return "static text";
        case 0x0083: return "list box";
        case 0x0084: return "scroll bar";
        case 0x0085: return "combo box";
        default: break;
        }
        if (control.classAtom != 0)
            return "control of class " + std::to_string(control.classAtom);
        std::string name;
        for (char16_t c : control.className)
            name.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        return "control of class " + quoted(name);
    }

    // Whether `control` is of the class `atom`, by atom or by its name.
    static bool isClass(const DialogControl &control, uint16_t atom)
    {
        if (control.classAtom != 0)
            return control.classAtom == atom;
        std::string name;
        for (char16_t c : control.className)
            name.push_back(c < 0x80 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?');
        return name == (atom == kButtonClass ? "button" : "static");
    }

    void checkControl(const DialogRule &rule, const DialogTemplate &dialog, uint32_t id,
                      uint16_t atom, const std::string &role)
    {
        const DialogControl *found = nullptr;
        for (const DialogControl &control : dialog.controls)
            if (control.id == id && found == nullptr)
                found = &control;
        const std::string kind = atom == kButtonClass ? "button" : "static text";
        if (found == nullptr)
            report("dialog", rule.id, rule.what,
                   "has no control " + std::to_string(id) + " (" + role + ")");
        else if (!isClass(*found, atom))
            report("dialog", rule.id, rule.what,
                   "control " + std::to_string(id) + " (" + role + ") is a " + className(*found) +
                       ", not a " + kind);
    }

    void checkDialogs()
    {
        for (const DialogRule &rule : moduleDialogRules()) {
            const auto it = module_.dialogs.find(rule.id);
            if (it == module_.dialogs.end()) {
                report("dialog", rule.id, rule.what, std::string("missing: ") + rule.whenMissing);
                continue;
            }
            const DialogTemplate &dialog = it->second;
            if (rule.visibleWhenCreated && !(dialog.style & kVisibleStyle))
                report("dialog", rule.id, rule.what,
                       "is not visible when created, and the utility never shows it itself");
            checkControl(rule, dialog, IDC_MESSAGE, kStaticClass, "its message");
            if (rule.hasButtons) {
                checkControl(rule, dialog, kOkButton, kButtonClass, "the OK button");
                checkControl(rule, dialog, kCancelButton, kButtonClass, "the Cancel button");
            }
        }
    }

    void checkIcon()
    {
        const auto it = module_.iconGroups.find(IDI_APP);
        if (it == module_.iconGroups.end()) {
            report("icon", IDI_APP, "window icon", "missing: the main window has no icon");
            return;
        }
        if (it->second.images == 0)
            report("icon", IDI_APP, "window icon", "lists no image: the main window has no icon");
        for (unsigned image : it->second.missingImages)
            report("icon", IDI_APP, "window icon",
                   "its image " + std::to_string(image) + " is missing");
    }

    const ModuleContent &module_;
    const int codePage_;
    const CharacterRule &characters_;
    std::string rowNames_[kLoadedRowCount];
    StringTable table_;
    std::map<unsigned, std::vector<uint32_t>> unmapped_;
    TableTexts texts_;
    std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> checkModule(const ModuleContent &module, int codePage,
                                 const CharacterRule &characters)
{
    return Checker(module, codePage, characters).run();
}

std::vector<Finding> pageWordNotes(const ModuleContent &module)
{
    std::vector<Finding> notes;
    for (const TextRule &rule : moduleTextRules()) {
        const char *held = heldPageWord(rule.id);
        if (held != nullptr && module.strings.count(rule.id) == 0)
            notes.push_back(
                Finding{"string", rule.id, rule.what,
                        std::string("not given: the page shows the English word ") + quoted(held)});
    }
    return notes;
}

std::string quotedText(const std::string &utf8)
{
    std::string out = "\"";
    size_t characters = 0;
    for (size_t i = 0; i < utf8.size();) {
        if (characters == kQuotedCharacters) {
            out += "...";
            break;
        }
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const size_t end = std::min(utf8.size(), i + length);
        const bool c1 =
            lead == 0xC2 && end == i + 2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
        for (; i < end; ++i) {
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            if (c1 || isEscapedInLine(c)) {
                char escaped[5];
                escapeForLine(c, escaped);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
        ++characters;
    }
    return out + "\"";
}

std::string findingLine(const Finding &finding)
{
    return finding.resource + " " + std::to_string(finding.id) + " (" + finding.what +
           "): " + finding.message;
}

std::vector<unsigned> checkedDialogIds()
{
    std::vector<unsigned> ids;
    for (const DialogRule &rule : moduleDialogRules())
        ids.push_back(rule.id);
    return ids;
}

std::vector<unsigned> checkedIconIds()
{
    return {IDI_APP};
}
