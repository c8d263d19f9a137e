#include "dialog_fit.h"

#include "content/module_rules.h"
#include "resource_ids.h"
#include "utf_text.h"

namespace {

const uint32_t kNoPrefix = 0x80;  // SS_NOPREFIX: "&" is shown as it is

// A dialog's message: the dialog, the string the utility fills its control
// with, and the most bytes it reads of it.
struct DialogText {
    unsigned dialog;
    unsigned string;
    const char *what;
};
const DialogText kDialogTexts[] = {
    {IDD_WAIT, IDS_WAIT_TEXT, "wait text"},
    {IDD_CONFIRM, IDS_CONFIRM_TEXT, "print question"},
    {IDD_PRINTING, IDS_PRINTING_TEXT, "printing text"},
};

// The text as the control shows it: "&&" as "&", another "&" marks the
// letter after it and is not drawn.
std::u16string withoutPrefixes(const std::u16string &text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// A dialog unit across or down in pixels, as the system converts them.
int pixels(int units, int base, int per)
{
    return static_cast<int>((static_cast<long long>(units) * base) / per);
}

}  // namespace

int wrappedLines(const std::u16string &text, int width, bool prefix, const DialogFont &font,
                 DialogMeasurer &measurer)
{
    const std::u16string shown = prefix ? withoutPrefixes(text) : text;
    int lines = 0;
    size_t at = 0;
    do {
        // One paragraph: up to a line feed (a carriage return before it
        // belongs to the break).
        size_t end = shown.find(u'\n', at);
        if (end == std::u16string::npos)
            end = shown.size();
        size_t stop = end;
        if (stop > at && shown[stop - 1] == u'\r')
            --stop;
        size_t line = at;
        do {
            // The most characters from `line` that fit the width, at least one.
            size_t fit = line + 1;
            while (fit < stop && measurer.width(font, shown.substr(line, fit + 1 - line)) <= width)
                ++fit;
            if (fit >= stop) {
                line = stop;
            } else {
                // Back to the last space of the line, the space the line
                // ends at included; a word alone wider than the line breaks
                // where it stops fitting.
                size_t space = fit;
                while (space > line && !isSpace(shown[space]))
                    --space;
                if (space > line || isSpace(shown[line]))
                    fit = space;
                line = fit;
                while (line < stop && isSpace(shown[line]))
                    ++line;
            }
            ++lines;
        } while (line < stop);
        at = end + 1;
    } while (at <= shown.size() && at - 1 < shown.size());
    return lines;
}

std::vector<Finding> checkDialogFit(const ModuleContent &module, DialogMeasurer &measurer)
{
    std::vector<Finding> findings;
    for (const DialogText &entry : kDialogTexts) {
        const auto dialog = module.dialogs.find(entry.dialog);
        const auto text = module.strings.find(entry.string);
        if (dialog == module.dialogs.end() || text == module.strings.end())
            continue;
        const DialogControl *control = nullptr;
        for (const DialogControl &c : dialog->second.controls)
            if (c.id == IDC_MESSAGE && control == nullptr)
                control = &c;
        if (control == nullptr)
            continue;
        const DialogFont &font = dialog->second.font;
        DialogFontMetrics metrics = {};
        if (!measurer.metrics(font, &metrics) || metrics.lineHeight <= 0 ||
            metrics.averageWidth <= 0)
            continue;
        // The text as far as the utility reads it: a longer one is the byte
        // check's finding (UTF-16 units, the bytes of a single-byte code page).
        std::u16string message = text->second;
        if (const TextRule *rule = findTextRule(entry.string))
            if (message.size() > static_cast<size_t>(rule->placeBytes))
                message.resize(static_cast<size_t>(rule->placeBytes));
        const int width = pixels(control->width, metrics.averageWidth, 4);
        const int height = pixels(control->height, metrics.lineHeight, 8);
        const int shows = height / metrics.lineHeight;
        const int needs =
            wrappedLines(message, width, (control->style & kNoPrefix) == 0, font, measurer);
        if (needs <= shows)
            continue;
        std::string what;
        for (const DialogRule &rule : moduleDialogRules())
            if (rule.id == entry.dialog)
                what = rule.what;
        const std::string face = font.face.empty() ? "the system font" : utf16ToUtf8(font.face);
        findings.push_back(Finding{
            "dialog", entry.dialog, what,
            "its " + std::string(entry.what) + " (string " + std::to_string(entry.string) + ") " +
                quotedText(utf16ToUtf8(message)) + " needs " + std::to_string(needs) +
                " lines of " + std::to_string(metrics.lineHeight) +
                " pixels in its text control, which shows " + std::to_string(shows) + " (" +
                std::to_string(height) + " pixels high, " + std::to_string(width) + " wide, in " +
                quotedText(face) + " " + std::to_string(font.points) + " pt): the rest is cut"});
    }
    return findings;
}
