#include "print/job_end_line.h"

#include <cstdio>
#include <cstring>

#include "content/line_text.h"

namespace {

// Appends to a line that keeps room for its ending; nothing past `limit`.
class LineWriter {
public:
    LineWriter(char *line, size_t limit) : line_(line), limit_(limit) { line_[0] = '\0'; }

    void text(const char *text)
    {
        for (; *text != '\0'; ++text)
            byte(*text);
    }

    // A name in quotes, `size` bytes at most, cut with "..." when the line
    // runs out.
    void name(const char *name, size_t size)
    {
        enum : size_t { kNameRoom = 200 };
        byte('"');
        const size_t start = length_;
        for (size_t i = 0; i < size && name[i] != '\0'; ++i) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (length_ - start + 4 > kNameRoom) {
                text("...");
                break;
            }
            if (isEscapedInLine(c)) {
                char escaped[5];
                escapeForLine(c, escaped);
                text(escaped);
            } else {
                byte(static_cast<char>(c));
            }
        }
        byte('"');
    }

    void number(const char *label, long value)
    {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%s%ld", label, value);
        text(digits);
    }

    void unsignedNumber(const char *label, unsigned long value)
    {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%s%lu", label, value);
        text(digits);
    }

private:
    void byte(char c)
    {
        if (length_ + 1 < limit_) {
            line_[length_++] = c;
            line_[length_] = '\0';
        }
    }

    char *line_;
    size_t limit_;
    size_t length_ = 0;
};

}  // namespace

void formatJobEndLine(const JobEnd &end, char (&line)[kJobEndLineSize])
{
    // Room for the line feed and the terminator.
    LineWriter writer(line, kJobEndLineSize - 1);
    writer.text("cfgpage: no page: ");
    writer.text(end.step != nullptr ? end.step : "");
    writer.text("; printer ");
    writer.name(end.printer != nullptr ? end.printer : "", end.printerSize);
    if (end.hasBytes) {
        writer.unsignedNumber("; ", end.bytes);
        writer.text(end.bytes == 1 ? " byte" : " bytes");
    }
    if (end.hasResult)
        writer.number("; result ", end.result);
    if (end.hasError)
        writer.unsignedNumber("; error ", end.error);
    if (end.answered != nullptr) {
        writer.text("; settings' device ");
        writer.name(end.answered, end.answeredSize);
    }
    std::strcat(line, "\n");
}

std::string escapeControlCharacters(const std::string &text)
{
    std::string escapedText;
    escapedText.reserve(text.size());
    for (const char byte : text) {
        const unsigned char c = static_cast<unsigned char>(byte);
        // The line passed on keeps its own quotes and escapes.
        if (isEscapedInLine(c) && c != '"' && c != '\\') {
            char escaped[5];
            escapeForLine(c, escaped);
            escapedText += escaped;
        } else {
            escapedText += byte;
        }
    }
    return escapedText;
}
