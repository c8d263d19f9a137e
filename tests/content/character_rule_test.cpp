// Cuts in UTF-8 (code page 65001): a text cut to a limit ends between two
// characters of one to four bytes, whichever of the cutting functions cuts
// it; a text that is not UTF-8 is cut at the limit, as in a single-byte code
// page.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/character_rule.h"
#include "content/resource_text.h"
#include "content/string_table.h"
#include "content/text_format.h"

namespace {

CharacterRule utf8Rule()
{
    CharacterRule rule;
    rule.utf8 = true;
    return rule;
}

std::string joined(const std::vector<std::string> &characters)
{
    std::string out;
    for (const std::string &c : characters)
        out += c;
    return out;
}

// The longest first part of whole characters within `limit` bytes.
size_t wholeCharacters(const std::vector<std::string> &characters, size_t limit)
{
    size_t length = 0;
    for (const std::string &c : characters) {
        if (length + c.size() > limit)
            break;
        length += c.size();
    }
    return length;
}

// Texts given character by character: the first and last character of each
// length (U+0080, U+07FF, U+0800, U+FFFF, U+10000, U+10FFFF), the characters
// on either side of the surrogates (U+D7FF, U+E000), and mixtures. Each is cut
// at every limit from 0 to its length by every function that cuts a text.
TEST(Utf8Cut, EveryLimitEndsBetweenCharacters)
{
    const std::vector<std::vector<std::string>> texts = {
        {"a", "é", "€", "𝄞", "b"},
        {"𝄞", "𝄞", "a"},
        {"€", "€", "€"},
        {"Ж", "Ж", "x", "Ж"},
        {"\u0080", "\u07FF", "\u0800", "\uFFFF"},
        {"\U00010000", "\U0010FFFF", "\uD7FF", "\uE000"},
        {"a", "b", "c"},
    };
    const CharacterRule rule = utf8Rule();
    for (const std::vector<std::string> &characters : texts) {
        const std::string text = joined(characters);
        StringTable strings = {{7, text}};
        const TableTexts source(strings, &rule);
        for (size_t limit = 0; limit <= text.size(); ++limit) {
            SCOPED_TRACE(testing::Message() << text << " cut at " << limit);
            const std::string expected = text.substr(0, wholeCharacters(characters, limit));
            EXPECT_EQ(rule.cut(text.c_str(), limit), expected.size());

            std::vector<char> out(limit + 2, '#');
            copyText(out.data(), limit + 1, text.c_str(), SIZE_MAX, rule);
            EXPECT_EQ(std::string(out.data()), expected) << "copyText";
            EXPECT_EQ(out[limit + 1], '#');

            // The text as a format's own characters, and as its argument.
            out.assign(limit + 2, '#');
            EXPECT_TRUE(formatText(out.data(), limit + 1, text.c_str(), nullptr, 0, rule));
            EXPECT_EQ(std::string(out.data()), expected) << "format";
            const FormatArg arg = textArg(text.c_str());
            EXPECT_TRUE(formatText(out.data(), limit + 1, "%s", &arg, 1, rule));
            EXPECT_EQ(std::string(out.data()), expected) << "argument";
            EXPECT_EQ(out[limit + 1], '#');
            if (limit > 0) {  // a precision of 0 sets no limit
                char filled[64];
                const std::string format = "[%." + std::to_string(limit) + "s]";
                EXPECT_TRUE(formatText(filled, sizeof filled, format.c_str(), &arg, 1, rule));
                EXPECT_EQ(std::string(filled), "[" + expected + "]") << "precision";
            }

            // A source that cuts its bytes at the limit, as LoadStringA may.
            char buffer[64];
            loadResourceString(&source, 7, buffer, static_cast<int>(limit + 1));
            EXPECT_EQ(std::string(buffer), expected) << "resource string";
        }
    }
}

// A text whose bytes before the cut are no well-formed UTF-8 (a Windows-1252
// text, a stray second byte, the first byte of no sequence, an overlong form,
// a surrogate, a code past U+10FFFF) is cut at the limit, even where the bytes
// at the limit look like a parted character. Only the bytes before the cut
// are read: a sequence that the limit parts counts as a character though the
// bytes after the limit may not complete it.
TEST(Utf8Cut, TextsThatAreNotUtf8AreCutAtTheLimit)
{
    struct Case {
        std::string bytes;
        size_t limit;
        size_t expected;
    } cases[] = {
        {"Gr\xF6\xDF"
         "e",
         3, 3},  // "Größe" in Windows-1252
        {"Gr\xF6\xDF"
         "e",
         4, 4},
        {"\x80"
         "abc",
         2, 2},
        {"ab\xC0\xAF", 3, 3},
        {"ab\xC1\xBF", 3, 3},
        {"ab\xE0\x80\x80", 4, 4},
        {"ab\xED\xA0\x80", 4, 4},
        {"ab\xF0\x80\x80\x80", 5, 5},
        {"ab\xF4\x90\x80\x80", 5, 5},
        {"ab\xF5\x80\x80\x80", 3, 3},
        {"ab\xFF", 3, 3},
        {"a\xC3("
         "\xE2\x82\xAC",
         5, 5},  // an ill-formed pair before a parted euro sign
        {"ab\xE2\x82\xFF", 4, 2},
        // Bytes that are well-formed as far as they go, for contrast.
        {"ab\xE0\xA0\x80", 4, 2},
        {"ab\xED\x9F\xBF", 4, 2},
        {"ab\xF4\x8F\xBF\xBF", 5, 2},
    };
    const CharacterRule rule = utf8Rule();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", byte "
                                        << static_cast<int>(static_cast<uint8_t>(c.bytes[2])));
        EXPECT_EQ(rule.cut(c.bytes.c_str(), c.limit), c.expected);
        std::vector<char> out(c.limit + 1, '#');
        copyText(out.data(), c.limit + 1, c.bytes.c_str(), SIZE_MAX, rule);
        EXPECT_EQ(std::string(out.data()), c.bytes.substr(0, c.expected));
    }
}

}  // namespace
