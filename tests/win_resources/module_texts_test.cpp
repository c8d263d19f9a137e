// Checks each resource module the utility can be given: every string, row,
// dialog and the icon is there, each text fits the place the utility gives it,
// every format takes exactly the arguments the utility passes, and the page's
// rows stand clear of each other on the page grid. Modules are loaded as data
// files, as a tool that only reads them would.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "content/layout_table.h"
#include "content/page_words.h"
#include "content/text_format.h"
#include "content/value_format.h"
#include "module_paths.h"
#include "resource_ids.h"

namespace {

// A typical device name, as the model text shows it.
const char kDeviceName[] = "Office Printer 4200";

class ResourceModuleTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        path_ = modulePath(GetParam());
        module_ = LoadLibraryExA(path_.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << path_ << ": error " << GetLastError();
    }

    void TearDown() override
    {
        if (module_ != nullptr)
            FreeLibrary(module_);
    }

    // The whole string, however long; empty when missing.
    std::string text(unsigned id) const
    {
        char buffer[4096];
        const int n = LoadStringA(module_, id, buffer, sizeof buffer);
        return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    }

    // A page word as the page shows it: the module's, or the English one.
    std::string word(unsigned id) const
    {
        const std::string given = text(id);
        return given.empty() ? heldPageWord(id) : given;
    }

    std::string path_;
    HMODULE module_ = nullptr;
};

struct TextLimit {
    unsigned id;
    size_t maxChars;
};

TEST_P(ResourceModuleTest, FixedTextsArePresentAndFitTheirPlaces)
{
    const std::vector<TextLimit> cases = {
        // Caption, dialog texts and the print-error box.
        {IDS_CAPTION, 127},
        {IDS_WAIT_TEXT, 127},
        {IDS_CONFIRM_TEXT, 127},
        {IDS_PRINTING_TEXT, 127},
        {IDS_PRINT_ERROR_CAPTION, 127},
        {IDS_OUT_OF_DISK, 127},
        {IDS_OUT_OF_MEMORY, 127},
        // Page texts, each within its field.
        {IDS_TITLE, 31},
        {IDS_INFO1, 31},
        {IDS_INFO2, 11},
        {IDS_INFO3, 19},
        {IDS_INFO4, 11},
        {IDS_SECTION1, 35},
        {IDS_SECTION2, 11},
        {IDS_SECTION3, 15},
        {IDS_SECTION4, 31},
        {IDS_NETWORK_NOTICE, 99},
        // Value words.
        {IDS_PAPER_SPECIAL, 29},
        {IDS_STATE_SET, 29},
        {IDS_STATE_CLEAR, 29},
        {IDS_NONE, 29},
        {IDS_SPEED_AUTO, 29},
        {IDS_NETWORK_OFF, 29},
        {IDS_NETWORK_ON, 29},
        // The page words, which every shipped module translates.
        {IDS_DUPLEX_WORD, 127},
        {IDS_FILE_ID_HEADER, 29},
        {IDS_FILE_NAME_HEADER, 29},
        {IDS_FILE_CONTENTS_HEADER, 29},
        {IDS_PAPER_SUFFIX_SE, 29},
        {IDS_PAPER_SUFFIX_LE, 29},
    };
    for (const TextLimit &c : cases) {
        const std::string s = text(c.id);
        EXPECT_FALSE(s.empty()) << "string " << c.id << " is missing";
        EXPECT_LE(s.size(), c.maxChars) << "string " << c.id << ": \"" << s << "\"";
    }
    for (unsigned id = IDS_FILE_KIND_4; id <= IDS_FILE_KIND_12; ++id) {
        const std::string s = text(id);
        EXPECT_FALSE(s.empty()) << "file kind word " << id << " is missing";
        EXPECT_LE(s.size(), 29u) << "file kind word " << id << ": \"" << s << "\"";
    }
}

TEST_P(ResourceModuleTest, PaperWordsLeaveRoomForTheOrientationSuffix)
{
    for (unsigned id = IDS_PAPER_FIRST; id <= IDS_PAPER_LAST; ++id) {
        if (id == 6544 || id == 6559 || id == 6560)  // no paper number names these
            continue;
        const std::string s = text(id);
        EXPECT_FALSE(s.empty()) << "paper word " << id << " is missing";
        EXPECT_LE(s.size(), static_cast<size_t>(kPaperWordMax))
            << "paper word " << id << ": \"" << s << "\"";
        for (unsigned suffix : {IDS_PAPER_SUFFIX_SE, IDS_PAPER_SUFFIX_LE})
            EXPECT_LE(s.size() + word(suffix).size(), 31u)
                << "paper word " << id << " with its suffix: \"" << s << word(suffix) << "\"";
    }
}

struct FormatCase {
    unsigned id;
    size_t maxFormatChars;                     // what the utility reads of the format
    std::vector<std::vector<FormatArg>> uses;  // argument lists it can receive
};

// Every argument list the utility passes, with the widest values it can hold.
const std::vector<FormatCase> &formatCases()
{
    static const std::vector<FormatCase> cases = {
        {IDS_SPEED_FORMAT, 29, {{numberArg(100)}, {numberArg(10)}}},
        {IDS_FILE_KIND_FORMAT_A, 29, {{numberArg(84)}, {numberArg(85)}}},
        {IDS_FILE_KIND_FORMAT_B, 29, {{numberArg(91)}, {numberArg(92)}}},
        {IDS_CAPACITY_FORMAT, 29, {{numberArg(4095)}, {numberArg(0)}}},
        {IDS_OPTION_B_FORMAT, 29, {{numberArg(60)}, {numberArg(0)}}},
        {IDS_OPTION_A_FORMAT, 29, {{numberArg(60)}, {numberArg(0)}}},
        {IDS_MM_FORMAT, 14, {{numberArg(65535), numberArg(9)}, {numberArg(0), numberArg(0)}}},
        {IDS_INCH_FORMAT, 14, {{numberArg(65535), numberArg(99)}, {numberArg(0), numberArg(5)}}},
        {IDS_MODEL_FORMAT, 127, {{textArg(kDeviceName)}}},
        {IDS_TRAY_FORMAT, 29, {{numberArg(4)}, {numberArg(1)}}},
    };
    return cases;
}

TEST_P(ResourceModuleTest, FormatsTakeTheirArgumentsAndFitAValue)
{
    for (const FormatCase &c : formatCases()) {
        const std::string format = text(c.id);
        ASSERT_FALSE(format.empty()) << "format " << c.id << " is missing";
        EXPECT_LE(format.size(), c.maxFormatChars) << "format " << c.id << ": \"" << format << "\"";
        for (const std::vector<FormatArg> &args : c.uses) {
            char out[4096];
            ASSERT_TRUE(formatText(out, sizeof out, format.c_str(), args.data(), args.size(),
                                   CharacterRule()))
                << "format " << c.id << " \"" << format << "\" does not match its arguments";
            EXPECT_LE(std::strlen(out), 31u) << "format " << c.id << " gives \"" << out << "\"";
            // Every argument is used: one fewer is refused.
            EXPECT_FALSE(formatText(out, sizeof out, format.c_str(), args.data(), args.size() - 1,
                                    CharacterRule()))
                << "format " << c.id << " \"" << format << "\" leaves an argument out";
        }
    }
    // The model format takes a text, not a number.
    const FormatArg number = numberArg(1);
    char out[64];
    EXPECT_FALSE(
        formatText(out, sizeof out, text(IDS_MODEL_FORMAT).c_str(), &number, 1, CharacterRule()));
}

TEST_P(ResourceModuleTest, LayoutRowsHoldEightNumbersAndALabel)
{
    for (int n = 0; n < kLoadedRowCount; ++n) {
        if (n == 35 || n == 36)  // never read
            continue;
        const std::string row = text(kFirstRowString + n);
        ASSERT_FALSE(row.empty()) << "row string " << kFirstRowString + n << " is missing";
        EXPECT_LE(row.size(), 127u) << "row " << n << ": \"" << row << "\"";
        int32_t numbers[8] = {};
        ASSERT_EQ(parseRowNumbers(row.c_str(), numbers), 8) << "row " << n << ": \"" << row << "\"";
        const std::string label = text(static_cast<unsigned>(numbers[1]));
        EXPECT_FALSE(label.empty()) << "row " << n << ": label " << numbers[1] << " is missing";
        EXPECT_LE(label.size(), 127u) << "row " << n << ": label \"" << label << "\"";
        EXPECT_TRUE(standsOnPageGrid(numbers[3], numbers[4]))
            << "row " << n << " stands off the page grid: " << numbers[3] << ", " << numbers[4];
    }
}

// ---------------------------------------------------------------------------
// Where the texts land on a printed page: A4 at 300 dots per inch, the grid
// scaled as the renderer scales it, fonts requested as it requests them. The
// grid is stretched more in height than in width there, which widens the
// headings (their width follows their height) against the rows.

struct Box {
    std::string what;
    int left, top, right, bottom;  // device units, right and bottom exclusive
};

struct PageFont {
    int height, width, weight;  // grid units; width 0: the font's own
};

const PageFont kTitleFont = {13, 0, 800};
const PageFont kInfoFont = {11, 0, 600};
const PageFont kSectionFont = {10, 0, 500};
const PageFont kBodyFont = {6, 4, 400};

class PrintedPage {
public:
    static constexpr double kScaleX = 2479 * 0.0015625;
    static constexpr double kScaleY = 3508 * 0.0020833333333333333;

    PrintedPage() : dc_(CreateCompatibleDC(nullptr)) {}
    ~PrintedPage() { DeleteDC(dc_); }

    static int x(int gridX) { return static_cast<int>(gridX * kScaleX); }
    static int y(int gridY) { return static_cast<int>(gridY * kScaleY); }

    // Where `s` stands when drawn at grid (gx, gy) with `align` (0 centred,
    // 2 right, else left). Trailing spaces (of the padded heading labels)
    // leave no mark and do not count.
    Box place(const std::string &what, const std::string &s, int gx, int gy, int align,
              const PageFont &font) const
    {
        std::string shown = s;
        while (!shown.empty() && shown.back() == ' ')
            shown.pop_back();
        LOGFONTA lf = {};
        lf.lfHeight = y(font.height);
        lf.lfWidth = x(font.width);
        lf.lfWeight = font.weight;
        lf.lfCharSet = DEFAULT_CHARSET;
        std::strcpy(lf.lfFaceName, "Arial");
        HFONT f = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc_, f);
        SIZE size = {};
        if (!shown.empty())
            GetTextExtentPoint32A(dc_, shown.c_str(), static_cast<int>(shown.size()), &size);
        SelectObject(dc_, old);
        DeleteObject(f);
        const int w = size.cx;
        const int left = align == 0 ? x(gx) - w / 2 : align == 2 ? x(gx) - w : x(gx);
        return Box{what + " \"" + s + "\"", left, y(gy), left + w, y(gy) + lf.lfHeight};
    }

private:
    HDC dc_;
};

// Two texts on the same lines closer than two grid units run together.
bool tooClose(const Box &a, const Box &b)
{
    if (a.left == a.right || b.left == b.right)
        return false;  // an empty text leaves no mark
    const int gap = PrintedPage::x(2);
    return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom && b.top < a.bottom;
}

TEST_P(ResourceModuleTest, PageTextsStandClearOfEachOther)
{
    PrintedPage measure;

    auto format = [&](unsigned id, std::vector<FormatArg> args) {
        char out[64] = "";
        formatText(out, sizeof out, text(id).c_str(), args.data(), args.size(), CharacterRule());
        return std::string(out);
    };
    std::vector<std::string> papers = {text(IDS_NONE), text(IDS_PAPER_SPECIAL)};
    for (unsigned id = IDS_PAPER_FIRST; id <= IDS_PAPER_LAST; ++id) {
        papers.push_back(text(id) + word(IDS_PAPER_SUFFIX_LE));
        papers.push_back(text(id) + word(IDS_PAPER_SUFFIX_SE));
    }
    const std::vector<std::string> states = {text(IDS_STATE_SET), text(IDS_STATE_CLEAR),
                                             text(IDS_NONE)};
    const std::vector<std::string> sizes = {
        format(IDS_MM_FORMAT, {numberArg(65535), numberArg(9)}),
        format(IDS_INCH_FORMAT, {numberArg(65535), numberArg(99)})};
    const std::string address = "255.255.255.255";

    // The values each row can show, the widest that occur.
    auto valuesOf = [&](int n) -> std::vector<std::string> {
        switch (n) {
        case 3: return {format(IDS_TRAY_FORMAT, {numberArg(4)})};
        case 5:
        case 6:
        case 7:
        case 8:
        case 10: return papers;
        case 12:
        case 13: return sizes;
        case 15:
        case 16:
        case 17:
        case 18:
        case 20:
        case 21:
        case 22:
        case 23:
        case 25:
        case 26: return states;
        case 24: return {text(IDS_STATE_CLEAR), format(IDS_OPTION_A_FORMAT, {numberArg(15)})};
        case 27: return {format(IDS_OPTION_B_FORMAT, {numberArg(60)})};
        case 28:
        case 29:
        case 30: return {address};
        case 31: return {text(IDS_NETWORK_ON), text(IDS_NETWORK_OFF)};
        case 32: return {text(IDS_SPEED_AUTO), format(IDS_SPEED_FORMAT, {numberArg(100)})};
        case 33: return {"FF:FF:FF:FF:FF:FF"};
        case 34: return {"printer-second-floor-east-wing1"};
        case 37: return {"V01.23.45 2024-12-31"};
        case 38: return {text(IDS_NONE), format(IDS_CAPACITY_FORMAT, {numberArg(4095)})};
        default: return {};
        }
    };

    // What the program draws itself, in place whatever the module says.
    std::vector<Box> fixed = {
        measure.place("title", text(IDS_TITLE), 50, 45, 1, kTitleFont),
        measure.place("model", format(IDS_MODEL_FORMAT, {textArg(kDeviceName)}), 550, 45, 2,
                      kTitleFont),
        measure.place("info 1", text(IDS_INFO1), 55, 75, 1, kInfoFont),
        measure.place("info 2", text(IDS_INFO2), 55, 100, 1, kInfoFont),
        measure.place("info 3", text(IDS_INFO3), 55, 122, 1, kInfoFont),
        measure.place("info 4", text(IDS_INFO4), 330, 122, 1, kInfoFont),
        measure.place("section 1", text(IDS_SECTION1), 70, 132, 1, kSectionFont),
        measure.place("section 2", text(IDS_SECTION2), 70, 289, 1, kSectionFont),
        measure.place("section 3", text(IDS_SECTION3), 70, 323, 1, kSectionFont),
        measure.place("section 4", text(IDS_SECTION4), 70, 345, 1, kSectionFont),
        measure.place("word", word(IDS_DUPLEX_WORD), 80, 254, 1, kBodyFont),
        measure.place("file list", word(IDS_FILE_ID_HEADER), 80, 355, 1, kBodyFont),
        measure.place("file list", word(IDS_FILE_NAME_HEADER), 180, 355, 1, kBodyFont),
        measure.place("file list", word(IDS_FILE_CONTENTS_HEADER), 420, 355, 1, kBodyFont),
    };
    const Box notice =
        measure.place("network notice", text(IDS_NETWORK_NOTICE), 340, 142, 1, kBodyFont);

    // Labels and the widest value of every drawn row; rows 28 to 34 give way
    // to the network notice when the network is off.
    std::vector<Box> rows, networkRows;
    for (int n = 3; n < kLoadedRowCount; ++n) {
        if (n == 19 || n == 35 || n == 36)
            continue;
        int32_t v[8] = {};
        if (parseRowNumbers(text(kFirstRowString + n).c_str(), v) != 8 || v[0] == 0 || v[0] == 5)
            continue;
        std::vector<Box> &into = n >= 28 && n <= 34 ? networkRows : rows;
        const std::string name = "row " + std::to_string(n);
        into.push_back(measure.place(name + " label", text(static_cast<unsigned>(v[1])), v[3], v[4],
                                     v[5], kBodyFont));
        Box widest =
            measure.place(name + " value", "", v[3] <= 300 ? 180 : 420, v[4], v[5], kBodyFont);
        for (const std::string &value : valuesOf(n)) {
            const Box b = measure.place(name + " value", value, v[3] <= 300 ? 180 : 420, v[4], v[5],
                                        kBodyFont);
            if (b.right - b.left > widest.right - widest.left)
                widest = b;
        }
        into.push_back(widest);
    }

    for (bool networkOn : {true, false}) {
        std::vector<Box> page = rows;
        if (networkOn)
            page.insert(page.end(), networkRows.begin(), networkRows.end());
        else
            page.push_back(notice);
        for (const Box &b : page) {
            EXPECT_TRUE(b.left > PrintedPage::x(20) && b.right < PrintedPage::x(610) &&
                        b.top > PrintedPage::y(30) && b.bottom < PrintedPage::y(450))
                << b.what << " crosses the page border";
            for (const Box &f : fixed)
                EXPECT_FALSE(tooClose(b, f)) << b.what << " runs into " << f.what;
        }
        for (size_t i = 0; i < page.size(); ++i)
            for (size_t j = i + 1; j < page.size(); ++j)
                EXPECT_FALSE(tooClose(page[i], page[j]))
                    << page[i].what << " runs into " << page[j].what;
    }
    // The model text stays clear of the title on their shared line.
    EXPECT_FALSE(tooClose(fixed[0], fixed[1])) << fixed[0].what << " runs into " << fixed[1].what;
}

// ---------------------------------------------------------------------------

INT_PTR CALLBACK quietDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_P(ResourceModuleTest, DialogsCarryTheirControls)
{
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    struct Case {
        int id;
        bool visibleWhenCreated;
        bool hasButtons;
    };
    for (const Case &c : {Case{IDD_WAIT, true, false}, Case{IDD_CONFIRM, false, true},
                          Case{IDD_PRINTING, true, false}}) {
        HWND dialog =
            CreateDialogParamA(module_, MAKEINTRESOURCEA(c.id), parent, quietDialogProc, 0);
        ASSERT_NE(dialog, nullptr) << "dialog " << c.id << ": error " << GetLastError();
        char className[32] = "";
        GetClassNameA(GetDlgItem(dialog, IDC_MESSAGE), className, sizeof className);
        EXPECT_STREQ(className, "Static") << "dialog " << c.id << ": control " << IDC_MESSAGE;
        const LONG style = GetWindowLongA(dialog, GWL_STYLE);
        if (c.visibleWhenCreated) {
            EXPECT_TRUE(style & WS_VISIBLE) << "dialog " << c.id << " is not visible when created";
        }
        if (c.hasButtons) {
            EXPECT_NE(GetDlgItem(dialog, IDOK), nullptr) << "dialog " << c.id << ": no OK button";
            EXPECT_NE(GetDlgItem(dialog, IDCANCEL), nullptr)
                << "dialog " << c.id << ": no Cancel button";
        }
        DestroyWindow(dialog);
    }
    DestroyWindow(parent);
}

TEST_P(ResourceModuleTest, IconLoadsInBothSizes)
{
    for (int size : {16, 32}) {
        HANDLE icon = LoadImageA(module_, MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON, size, size, 0);
        ASSERT_NE(icon, nullptr) << size << " x " << size;
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &info));
        BITMAP bitmap = {};
        GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(static_cast<HICON>(icon));
    }
}

TEST_P(ResourceModuleTest, VersionResourceNamesTheProduct)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path_.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path_.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO *fixedInfo = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void **>(&fixedInfo), &length));
    EXPECT_EQ(fixedInfo->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixedInfo->dwFileVersionMS, (CFGPAGE_VERSION_MAJOR << 16) | CFGPAGE_VERSION_MINOR);

    WORD *translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void **>(&translation), &length));
    ASSERT_GE(length, 4u);
    auto value = [&](const char *name) {
        char query[96];
        wsprintfA(query, "\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1], name);
        char *s = nullptr;
        UINT n = 0;
        return VerQueryValueA(block.data(), query, reinterpret_cast<void **>(&s), &n) &&
                       s != nullptr
                   ? std::string(s)
                   : std::string("(missing)");
    };
    EXPECT_EQ(value("ProductName"), "Configuration Page");
    EXPECT_EQ(value("ProductVersion"), CFGPAGE_VERSION);
    EXPECT_EQ(value("FileVersion"), CFGPAGE_VERSION);
    EXPECT_EQ(value("OriginalFilename"), GetParam());
}

// Texts reach the program in the ANSI code page; every character of the
// module must have a place in it, or LoadStringA hands over a '?'.
TEST_P(ResourceModuleTest, EveryTextHasItsCharactersInTheAnsiCodePage)
{
    std::vector<unsigned> ids = {IDS_CAPTION,
                                 IDS_WAIT_TEXT,
                                 IDS_CONFIRM_TEXT,
                                 IDS_PRINTING_TEXT,
                                 IDS_PRINT_ERROR_CAPTION,
                                 IDS_OUT_OF_DISK,
                                 IDS_OUT_OF_MEMORY,
                                 IDS_TITLE,
                                 IDS_SECTION4,
                                 IDS_NETWORK_NOTICE,
                                 IDS_PAPER_SPECIAL,
                                 IDS_STATE_SET,
                                 IDS_STATE_CLEAR};
    for (unsigned id = IDS_MODEL_FORMAT; id <= IDS_SECTION3; ++id)
        ids.push_back(id);
    for (unsigned id = IDS_SPEED_FORMAT; id <= IDS_INCH_FORMAT; ++id)
        ids.push_back(id);
    for (unsigned id = IDS_ROW_LABEL_FIRST; id < IDS_ROW_LABEL_FIRST + kLoadedRowCount; ++id)
        ids.push_back(id);
    for (unsigned id : ids) {
        WCHAR wide[512];
        const int n = LoadStringW(module_, id, wide, 512);
        if (n <= 0)
            continue;
        BOOL lost = FALSE;
        char narrow[1024];
        WideCharToMultiByte(CP_ACP, 0, wide, n, narrow, sizeof narrow, nullptr, &lost);
        EXPECT_FALSE(lost) << "string " << id << " has characters outside code page " << GetACP();
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, ResourceModuleTest, testing::ValuesIn(moduleNames()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             std::string name;
                             for (char c : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
