/*
 * Checks the text formatter, the decimal parser and the copying of text cut to a buffer. Most
 * cases are tables of input and expected result, run through one loop per test. The formatter must
 * either fill the whole format, cut to the buffer, or report failure and leave an empty text. The
 * last test repeats the cuts under code page 932, where a cut must not leave half a character.
 */
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "code_page_932.h"
#include "content/text_format.h"

namespace {

std::string fill(const char *format, std::vector<FormatArg> args, size_t cap = 64,
                 bool *ok = nullptr)
{
    // One byte more than the formatter is told about, as a guard. The capacity must be at least 1
    // here, because the result is read back as a terminated string; a capacity of 0 has its own
    // check further down.
    std::vector<char> out(cap + 1, '#');
    bool filled = formatText(out.data(), cap, format, args.data(), args.size(), CharacterRule());
    if (ok != nullptr)
        *ok = filled;
    EXPECT_EQ(out[cap], '#') << "wrote past the buffer";
    return std::string(out.data());
}

// Several results differ from standard C: a zero flag still pads when a precision is given, so
// %06.3d with -7 gives -00007. A precision of 0 prints a zero value as 0, and %#x keeps its prefix
// for 0.
TEST(FormatText, FillsConversionsLikeTheSystemFormatter)
{
    struct Case {
        const char *format;
        // Arguments carry 64-bit numbers, but the integer conversions use the low 32 bits:
        // 0x100000005 prints as 5 under %u. The h modifier doesn't narrow further, so 65541 stays
        // 65541, while %c takes the low byte, and 0x143 becomes C.
        std::vector<FormatArg> args;
        const char *expected;
    } cases[] = {
        {"%d MB", {numberArg(4095)}, "4095 MB"},
        {"%d", {numberArg(-5)}, "-5"},
        {"%i", {numberArg(INT32_MIN)}, "-2147483648"},
        {"%d", {numberArg(4294967295LL)}, "-1"},  // an int argument: 32 bits
        {"%u", {numberArg(-1)}, "4294967295"},
        {"%u", {numberArg(0x100000005LL)}, "5"},
        {"%x/%X", {numberArg(0xBEEF), numberArg(0xBEEF)}, "beef/BEEF"},
        {"%#x %#X %#x", {numberArg(255), numberArg(255), numberArg(0)}, "0xff 0XFF 0x0"},
        {"[%#5x][%#06x][%#.4x][%-#5x]",
         {numberArg(255), numberArg(255), numberArg(255), numberArg(255)},
         "[   0xff][0x0000ff][0x00ff][0xff   ]"},
        {"%hd %hu %hx",
         {numberArg(65535), numberArg(65541), numberArg(0x12345)},
         "65535 65541 12345"},
        {"%ld %lu %lx", {numberArg(-7), numberArg(-2), numberArg(-1)}, "-7 4294967294 ffffffff"},
        {"[%5d][%-5d][%05d][%-05d]",
         {numberArg(42), numberArg(42), numberArg(42), numberArg(42)},
         "[   42][42   ][00042][42   ]"},
        {"[%05d][%-5d]", {numberArg(-42), numberArg(-42)}, "[-0042][-42  ]"},
        // The precision is a minimum length counting the sign.
        {"[%.3d][%.3d][%6.3d][%.2d][%.4d]",
         {numberArg(7), numberArg(-7), numberArg(-7), numberArg(-123), numberArg(-12)},
         "[007][-07][   -07][-123][-012]"},
        {"[%06.3d][%05.4d][%08.3x][%.5x][%.3u]",
         {numberArg(-7), numberArg(-12), numberArg(10), numberArg(255), numberArg(7)},
         "[-00007][-0012][0000000a][000ff][007]"},
        {"[%.0d][%.0x][%1d][%003d]",
         {numberArg(5), numberArg(0), numberArg(0), numberArg(4)},
         "[5][0][0][004]"},
        {"%3d.%3d.%3d.%3d",
         {numberArg(1), numberArg(22), numberArg(255), numberArg(0)},
         "  1. 22.255.  0"},
        {"%d.%02d in", {numberArg(8), numberArg(5)}, "8.05 in"},
        {"%c%3c%-3c%03c|",
         {numberArg('A'), numberArg('b'), numberArg(0x143), numberArg('z')},
         "A  bC    z|"},
        {"<%s><%.2s><%5s><%-5s><%hs><%03s>",
         {textArg("abc"), textArg("abc"), textArg("abc"), textArg("abc"), textArg("x"),
          textArg("a")},
         "<abc><ab><  abc><abc  ><x><  a>"},
        {"<%.0s>", {textArg("abc")}, "<abc>"},  // a precision of 0 sets no limit
        {"<%s>", {textArg(nullptr)}, "<(null)>"},
        {"100%% %d%%", {numberArg(5)}, "100% 5%"},
        {"Tray", {numberArg(3)}, "Tray"},  // fewer conversions than arguments
        {"", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        // Starts at the opposite of what is expected, so a result that was not reported can't pass
        // for success.
        bool ok = false;
        EXPECT_EQ(fill(c.format, c.args, 64, &ok), c.expected);
        EXPECT_TRUE(ok);
    }
}

// One bad conversion discards the text already produced: "ok %s" without an argument gives an
// empty string and not "ok ". Missing arguments are an error, whereas surplus ones are accepted in
// the test above.
TEST(FormatText, ConversionsThatDoNotMatchTheArgumentsGiveTheEmptyText)
{
    struct Case {
        const char *format;
        std::vector<FormatArg> args;
    } cases[] = {
        {"%s", {numberArg(1)}},
        {"%c", {textArg("a")}},
        {"%d", {textArg("a")}},
        {"%d %d", {numberArg(1)}},
        {"%d", {}},
        {"ok %s", {}},
        {"%*d", {numberArg(3), numberArg(1)}},
        {"%.*s", {numberArg(3), textArg("abc")}},
        {"%q", {numberArg(1)}},
        {"%f", {numberArg(1)}},
        {"%n", {numberArg(1)}},
        {"%p", {numberArg(1)}},
        {"%+d", {numberArg(1)}},
        {"%ls", {textArg("wide")}},
        {"abc%", {numberArg(1)}},
        {"%5", {numberArg(1)}},
        {"%-5%", {numberArg(1)}},
        {"%0#x", {numberArg(1)}},  // flags stand in the order "-", "#", "0"
        {"%0-5d", {numberArg(1)}},
        {"%--5d", {numberArg(1)}},
        {"%lld", {numberArg(1)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        bool ok = true;
        EXPECT_EQ(fill(c.format, c.args, 64, &ok), "");
        EXPECT_FALSE(ok);
    }
}

TEST(FormatText, CutsAtTheBufferWhateverTheWidth)
{
    EXPECT_EQ(fill("abcdef", {}, 4), "abc");
    EXPECT_EQ(fill("abcdef", {}, 1), "");
    // Cutting keeps the front of the finished number, so three characters of -123456 are -12.
    EXPECT_EQ(fill("%d", {numberArg(-123456)}, 4), "-12");
    EXPECT_EQ(fill("%s!", {textArg("0123456789")}, 8), "0123456");
    // The width pads on the left, so the buffer is full of spaces before the 7 is reached. This
    // must end at the buffer and not run through two billion steps of output.
    EXPECT_EQ(fill("%2147483647d", {numberArg(7)}, 32), std::string(31, ' '));
    // The width itself is too large for any integer type here, and it must act as a very large
    // width and not wrap round to a small or negative one.
    EXPECT_EQ(fill("%99999999999999999999d", {numberArg(7)}, 8), std::string(7, ' '));
    EXPECT_EQ(fill("%.999999999d", {numberArg(7)}, 8), std::string(7, '0'));
    // The prefix comes before the zero padding, so it survives the cut: two characters of prefix
    // and five zeros fill the seven places.
    EXPECT_EQ(fill("%#040x", {numberArg(7)}, 8), "0x00000");
    EXPECT_EQ(fill("%-40s|", {textArg("a")}, 32), "a" + std::string(30, ' '));

    char untouched = '#';
    // With a capacity of 0 not even a terminator fits, so the call fails and the byte stays
    // untouched.
    EXPECT_FALSE(formatText(&untouched, 0, "x", nullptr, 0, CharacterRule()));
    EXPECT_EQ(untouched, '#');
}

TEST(ParseDecimal, ReadsSignAndDigitsAndSaturates)
{
    struct Case {
        const char *text;
        int32_t value;
        // Leading blanks and the sign count as used only when a digit follows: the blanks, sign
        // and digits of "  -17x" make 5, while " - 1" gives 0 and leaves the end pointer at the
        // start.
        size_t used;  // characters taken, 0 when no digits
    } cases[] = {
        {"42", 42, 2},
        {"  -17x", -17, 5},
        {"\t\n\r\v\f+8,", 8, 7},
        {"007", 7, 3},
        {"+", 0, 0},
        {"-", 0, 0},
        {" - 1", 0, 0},
        {"abc", 0, 0},
        {"", 0, 0},
        {"2147483647", INT32_MAX, 10},
        {"2147483648", INT32_MAX, 10},
        {"-2147483648", INT32_MIN, 11},
        {"-2147483649", INT32_MIN, 11},
        {"99999999999999999999999", INT32_MAX, 23},
        {"-99999999999999999999999", INT32_MIN, 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        const char *end = nullptr;
        // Beyond the 32-bit range the value stays at the limit, but the remaining digits are still
        // consumed: all 23 nines count as used.
        EXPECT_EQ(parseDecimal(c.text, &end), c.value);
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.used);
    }
    // The end pointer may be omitted when the caller needs just the value.
    EXPECT_EQ(parseDecimal(" 9"), 9);
}

}  // namespace

// Code page 932 texts cut at each limit: the cut ends between two characters,
// counted from the start of the text (a second byte may itself look like a
// lead byte, 0x9F in 亜, or like a backslash, 0x5C in ソ); half-width katakana
// are one byte each. A single-byte code page cuts at the limit, as ever.
TEST(CharacterCut, CopiesAndFilledFormatsEndBetweenCharacters)
{
    const CharacterRule japanese = codePage932();
    // The capacity counts bytes with the terminator. The six characters of the first text take 12
    // bytes and need 13; with 12, eleven bytes are free, so five characters fit and one byte stays
    // unused.
    struct Case {
        std::string text;  // UTF-8
        size_t cap;
        std::string expected;  // UTF-8
    } cases[] = {
        {"ネットワーク", 12, "ネットワー"},
        {"ネットワーク", 13, "ネットワーク"},
        {"aネットワーク", 12, "aネットワー"},
        {"亜亜亜", 4, "亜"},
        {"亜亜亜", 5, "亜亜"},
        {"a亜亜亜", 5, "a亜"},
        {"a亜亜亜", 6, "a亜亜"},
        {"ソソソ", 4, "ソ"},
        {"ｱｲｳｴ", 4, "ｱｲｳ"},
        {"ｱ亜ｲ", 3, "ｱ"},
        {"ｱ亜ｲ", 4, "ｱ亜"},
        {"亜", 2, ""},
        {"亜", 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.cap);
        const std::string bytes = cp932(c.text);
        std::vector<char> out(c.cap + 1, '#');
        // SIZE_MAX means the length sets no bound of its own, and the capacity alone decides where
        // the text is cut.
        copyText(out.data(), c.cap, bytes.c_str(), SIZE_MAX, japanese);
        EXPECT_EQ(std::string(out.data()), cp932(c.expected)) << "copyText";
        EXPECT_EQ(out[c.cap], '#');

        // The same text as a format's own characters, and as its argument.
        out.assign(c.cap + 1, '#');
        // The text can serve as a format because it contains no percent sign: in code page 932 a
        // second byte starts at 0x40, above the percent sign's 0x25.
        EXPECT_TRUE(formatText(out.data(), c.cap, bytes.c_str(), nullptr, 0, japanese));
        EXPECT_EQ(std::string(out.data()), cp932(c.expected)) << "format";
        const FormatArg arg = textArg(bytes.c_str());
        EXPECT_TRUE(formatText(out.data(), c.cap, "%s", &arg, 1, japanese));
        EXPECT_EQ(std::string(out.data()), cp932(c.expected)) << "argument";
        EXPECT_EQ(out[c.cap], '#');

        copyText(out.data(), c.cap, bytes.c_str(), SIZE_MAX, CharacterRule());
        EXPECT_EQ(std::string(out.data()), bytes.substr(0, c.cap - 1)) << "single-byte";
    }

    // Characters after a number, and a precision that would part a character.
    const std::string yen = cp932("円");
    const FormatArg number = numberArg(1234);
    char out[16];
    EXPECT_TRUE(formatText(out, sizeof out, ("%d" + yen + yen).c_str(), &number, 1, japanese));
    EXPECT_EQ(std::string(out), "1234" + yen + yen);
    // Seven bytes are free. The number takes four and the first character two, and the last byte
    // would hold half of the second character.
    EXPECT_TRUE(formatText(out, 8, ("%d" + yen + yen).c_str(), &number, 1, japanese));
    EXPECT_EQ(std::string(out), "1234" + yen);
    const std::string name = cp932("プリンタ");
    const FormatArg text = textArg(name.c_str());
    // The precision counts bytes, not characters: 5 covers two characters and half of a third,
    // which is dropped, while 6 covers exactly three.
    EXPECT_TRUE(formatText(out, sizeof out, "[%.5s]", &text, 1, japanese));
    EXPECT_EQ(std::string(out), "[" + cp932("プリ") + "]");
    EXPECT_TRUE(formatText(out, sizeof out, "[%.6s]", &text, 1, japanese));
    EXPECT_EQ(std::string(out), "[" + cp932("プリン") + "]");
}
