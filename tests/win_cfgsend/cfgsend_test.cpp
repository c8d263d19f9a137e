// cfgsend as integrators run it: its usage errors, its record checks, and its
// work with a stand-in utility (fake_utility.exe) that plays the utility's
// side of the rendezvous.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "../win_common/beside_program_win.h"
#include "content/status_record.h"
#include "other_reader_win.h"
#include "record_json.h"
#include "send_test_support.h"
#include "win32/owner_win.h"

namespace {

const DWORD kRunLimitMilliseconds = 60000;

// Quotes one argument so that the C runtime's splitting gives it back.
std::string quoteArg(const std::string &arg)
{
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct SendRun {
    DWORD code = 0;
    std::string out, err;
};

class CfgsendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        dir = std::string(temp) + "cfgsend_test_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        logPath = dir + "utility.log";
        DeleteFileA(logPath.c_str());
        SetEnvironmentVariableA("CFGSEND_TEST_LOG", logPath.c_str());
        fake = besideThisProgram("fake_utility.exe");
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TQ5Cfg");

        // A raw record: every byte differs from its neighbour, NULs included.
        rawRecord.resize(kStatusRecordSize);
        for (size_t i = 0; i < rawRecord.size(); ++i)
            rawRecord[i] = static_cast<char>(i * 7 + 1);
        rawPath = dir + "record.bin";
        writeFile(rawPath, rawRecord);
        jsonPath = dir + "record.json";
        writeFile(jsonPath, "{ \"capacityBytes\": 5242880, \"deviceName\": \"Model 5\",\n"
                            "  \"trayPaper\": [1, 2, 0, 0], \"address1\": \"10.0.0.7\" }\n");
    }

    void TearDown() override
    {
        SetEnvironmentVariableA("CFGSEND_TEST_LOG", nullptr);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TQ5Cfg");
    }

    // Runs cfgsend with `args`, pumping this thread's messages meanwhile. Its
    // standard input is the file `input`, or this program's own.
    SendRun cfgsend(const std::vector<std::string> &args, const std::string &input = "")
    {
        std::string line = quoteArg(besideThisProgram("cfgsend.exe"));
        for (const std::string &arg : args)
            line += " " + quoteArg(arg);
        // Files of this run's own, numbered across the whole program: a
        // utility that cfgsend ended may hold an earlier run's files for a
        // while after its end (seen under Wine on a loaded machine), and
        // reading them would report that run's output.
        static int runs = 0;
        const std::string runNumber = std::to_string(++runs);
        std::string outPath = dir + "out-" + runNumber + ".txt";
        std::string errPath = dir + "err-" + runNumber + ".txt";
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, 0, nullptr);
        HANDLE err = CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(out, INVALID_HANDLE_VALUE) << outPath << ": error " << GetLastError();
        EXPECT_NE(err, INVALID_HANDLE_VALUE) << errPath << ": error " << GetLastError();
        HANDLE in = input.empty() ? INVALID_HANDLE_VALUE
                                  : CreateFileA(input.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                &inherit, OPEN_EXISTING, 0, nullptr);
        EXPECT_TRUE(input.empty() || in != INVALID_HANDLE_VALUE) << input;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.empty() ? GetStdHandle(STD_INPUT_HANDLE) : in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION process = {};
        SendRun run;
        BOOL started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
        CloseHandle(out);
        CloseHandle(err);
        if (in != INVALID_HANDLE_VALUE)
            CloseHandle(in);
        EXPECT_TRUE(started) << line;
        if (!started)
            return run;
        CloseHandle(process.hThread);
        ULONGLONG deadline = GetTickCount64() + kRunLimitMilliseconds;
        for (;;) {
            DWORD waited = MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT);
            if (waited == WAIT_OBJECT_0)
                break;
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
            if (GetTickCount64() > deadline) {
                ADD_FAILURE() << "cfgsend did not end: " << line;
                TerminateProcess(process.hProcess, 99);
                WaitForSingleObject(process.hProcess, INFINITE);
                break;
            }
        }
        GetExitCodeProcess(process.hProcess, &run.code);
        CloseHandle(process.hProcess);
        run.out = readFile(outPath);
        run.err = readFile(errPath);
        return run;
    }

    std::string utilityLog() const { return readFile(logPath); }

    // The value of the first "key=" line of the stand-in's log.
    std::string logged(const std::string &key) const { return ::logged(logPath, key); }

    std::string dir, logPath, fake, rawPath, jsonPath, rawRecord;
};

// One line on the standard error that names the problem.
void expectOneLine(const SendRun &run, const char *words)
{
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.compare(0, 9, "cfgsend: "), 0) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(words), std::string::npos) << run.err;
}

int fakeUtilitiesRunning()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (_stricmp(entry.szExeFile, "fake_utility.exe") == 0)
            ++count;
    CloseHandle(snapshot);
    return count;
}

TEST_F(CfgsendTest, BadUsageIsRefused)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"P;m.dll;4"},
        {"P;m.dll;4", rawPath, "extra"},
        {"--answer", "maybe", "P;m.dll;4", rawPath},
        {"--timeout", "0", "P;m.dll;4", rawPath},
        {"--timeout", "5s", "P;m.dll;4", rawPath},
        {"--timeout", "-1", "P;m.dll;4", rawPath},
        {"--colour", "P;m.dll;4", rawPath},
        {"P;m.dll;4", rawPath, "--utility"},
        {"--code-page", "0", "P;m.dll;4", rawPath},
        {"--code-page", "932x", "P;m.dll;4", rawPath},
        {"--code-page", "4", "P;m.dll;4", rawPath},  // no such code page
        {"P;m.dll;4", rawPath, "--code-page"},
    };
    for (const auto &args : cases) {
        SCOPED_TRACE(args.empty() ? std::string("(no arguments)") : args[0]);
        SendRun run = cfgsend(args);
        EXPECT_EQ(run.code, 2u);
        expectOneLine(run, "--help");
    }
    EXPECT_EQ(utilityLog(), "") << "nothing was started";
}

TEST_F(CfgsendTest, HelpListsTheExitCodes)
{
    for (const char *help : {"--help", "-h", "/?"}) {
        SCOPED_TRACE(help);
        SendRun run = cfgsend({help});
        EXPECT_EQ(run.code, 0u);
        EXPECT_EQ(run.err, "");
        for (const char *words :
             {"Usage: cfgsend", "--answer yes|no", "--timeout SECONDS", "--code-page N",
              "--verbose", " 2  bad usage", " 6  no window", "10  the utility ended",
              "11  the print question was answered no", "14  cancelled (Ctrl+C)"})
            EXPECT_NE(run.out.find(words), std::string::npos) << words;
    }
    SendRun version = cfgsend({"--version"});
    EXPECT_EQ(version.code, 0u);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, "cfgsend " CFGPAGE_VERSION " (Configuration Page)\r\n"
                           "Copyright (c) 2027 The Configuration Page developers\r\n"
                           "MIT License: see LICENSE.txt in the package\r\n");
    EXPECT_EQ(utilityLog(), "") << "nothing was started";
}

// "-" reads the record from the standard input, as bytes: the raw record
// holds CR LF pairs and Ctrl+Z, which a text reading would change.
TEST_F(CfgsendTest, RecordIsReadFromTheStandardInput)
{
    std::string record = rawRecord;
    record.replace(100, 3, "\r\n\x1A");
    writeFile(rawPath, record);
    uint8_t encoded[kStatusRecordSize];
    std::string error;
    ASSERT_TRUE(readRecordFile(jsonPath, encoded, &error)) << error;
    writeFile(dir + "empty.bin", "");
    const struct {
        const char *what;
        std::string input;
        DWORD code;
        std::string arrived;  // the record's bytes, or the words of the message
    } cases[] = {
        {"raw record", rawPath, 0, record},
        {"JSON", jsonPath, 0, std::string(reinterpret_cast<char *>(encoded), sizeof encoded)},
        {"nothing", dir + "empty.bin", 4, "standard input: holds 0 bytes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(logPath.c_str());
        SendRun run = cfgsend({"--utility", fake, "serve;none;0", "-"}, c.input);
        EXPECT_EQ(run.code, c.code) << run.err;
        if (c.code == 0) {
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(logged("data"), hex(c.arrived));
        } else {
            expectOneLine(run, c.arrived.c_str());
            EXPECT_EQ(utilityLog(), "") << "nothing was started";
        }
    }
}

TEST_F(CfgsendTest, RecordProblemsStopBeforeTheUtilityStarts)
{
    writeFile(dir + "short.bin", std::string(100, '\x01'));
    writeFile(dir + "long.bin", std::string(825, '\0'));
    writeFile(dir + "broken.json", "{ \"capacityBytes\": ");
    writeFile(dir + "range.json", "{ \"defaultSource\": 256 }");
    CreateDirectoryA((dir + "folder").c_str(), nullptr);
    const struct {
        std::string file;
        DWORD code;
        const char *words;
    } cases[] = {
        {"missing.bin", 3, "cannot be opened"}, {"folder", 3, "cannot be opened"},
        {"short.bin", 4, "100 bytes"},          {"long.bin", 4, "825 bytes"},
        {"broken.json", 4, "broken.json"},      {"range.json", 4, "defaultSource"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        SendRun run = cfgsend({"--utility", fake, "serve;none;0", dir + c.file});
        EXPECT_EQ(run.code, c.code);
        expectOneLine(run, c.words);
    }
    EXPECT_EQ(utilityLog(), "") << "nothing was started";
}

TEST_F(CfgsendTest, MissingUtilityIsReported)
{
    for (const std::string &utility : {std::string("C:\\no\\such\\folder\\cfgpage.exe"), dir}) {
        SCOPED_TRACE(utility);
        SendRun run = cfgsend({"--utility", utility, "P;m.dll;4", rawPath});
        EXPECT_EQ(run.code, 5u);
        expectOneLine(run, "not found");
    }
}

// The stand-in never shows a window. It is ended at the timeout, whether or
// not it has got as far as its log by then (a start can take longer than
// 1 s in the emulated 32-bit machine): it never lives to wake.
TEST_F(CfgsendTest, UtilityWithoutWindowIsEndedAtTheTimeout)
{
    SendRun run = cfgsend({"--utility", fake, "--timeout", "1", "hang", rawPath});
    EXPECT_EQ(run.code, 6u);
    expectOneLine(run, "no window of the utility within 1 s; the utility was ended");
    EXPECT_EQ(fakeUtilitiesRunning(), 0);
    EXPECT_EQ(utilityLog().find("woke"), std::string::npos) << utilityLog();
}

// The utility's command line is its quoted path, one space and COMMAND_LINE
// as it stands: spaces, quotes and backslashes included. The stand-in takes
// the fields after its first three as none of its own.
TEST_F(CfgsendTest, UtilityGetsTheCommandLineAsItStands)
{
    const std::string commandLine = "  serve;none;0;;;My Printer;C:\\x y\\m.dll;\"4\"";
    SendRun run = cfgsend({"--utility", fake, commandLine, rawPath});
    EXPECT_EQ(run.code, 0u) << run.err;
    EXPECT_EQ(logged("command"), quoteArg(fake) + " " + commandLine);
    EXPECT_EQ(logged("data"), hex(rawRecord));
}

TEST_F(CfgsendTest, UtilityEndingEarlyIsReported)
{
    SendRun run = cfgsend({"--utility", fake, "quit", rawPath});
    EXPECT_EQ(run.code, 8u);
    expectOneLine(run, "ended with exit code 3 before its window appeared");
}

// A window of another process under the rendezvous value: what an earlier
// run leaves behind, another utility started at the same time, or another
// program. It must never get the record.
int staleRecords;

LRESULT CALLBACK staleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        ++staleRecords;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A "CPVWClass" window of this process, shown or hidden; gone with the scope.
class StaleWindow {
public:
    explicit StaleWindow(bool shown)
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = staleWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "CPVWClass";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, "CPVWClass", "earlier run",
                                  WS_OVERLAPPEDWINDOW | (shown ? WS_VISIBLE : 0), 0, 0, 200, 100,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        staleRecords = 0;
    }
    ~StaleWindow()
    {
        DestroyWindow(window_);
        UnregisterClassA("CPVWClass", GetModuleHandleA(nullptr));
    }
    StaleWindow(const StaleWindow &) = delete;
    StaleWindow &operator=(const StaleWindow &) = delete;

    HWND get() const { return window_; }
    // The window's handle as the rendezvous value holds it.
    DWORD value() const { return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(window_)); }

private:
    HWND window_;
};

TEST_F(CfgsendTest, ValueOfAnotherProcessIsNotUsed)
{
    StaleWindow stale(true);
    ASSERT_NE(stale.get(), nullptr);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\TQ5Cfg", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD value = stale.value();
    RegSetValueExA(key, "HWND", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value), sizeof value);
    RegCloseKey(key);

    SendRun run = cfgsend({"--utility", fake, "--timeout", "1", "hang", rawPath});
    EXPECT_EQ(run.code, 6u);
    EXPECT_EQ(staleRecords, 0);
}

// Two utilities started together each write the value as their window is
// created, and either one's answer deletes the key: when cfgsend reads it,
// the value may name the other utility's window or be gone. The stand-in
// publishes such a value next to its own shown window, which must get the
// record all the same, and the other window nothing.
TEST_F(CfgsendTest, OwnUtilityIsFoundWhateverTheValueNames)
{
    StaleWindow otherShown(true), otherHidden(false);
    ASSERT_NE(otherShown.get(), nullptr);
    ASSERT_NE(otherHidden.get(), nullptr);
    const struct {
        const char *what;
        std::string published;
    } cases[] = {
        {"the shown window of another process", std::to_string(otherShown.value())},
        {"a hidden window of another process", std::to_string(otherHidden.value())},
        {"a hidden window of the utility's own", "hidden"},
        {"nothing: the key was deleted", "gone"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(logPath.c_str());
        SendRun run = cfgsend({"--utility", fake, "serve;none;0;" + c.published, rawPath});
        EXPECT_EQ(run.code, 0u) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(logged("copydata"), "wParam 0 dwData 0 cbData 824");
        EXPECT_EQ(logged("data"), hex(rawRecord));
        EXPECT_EQ(logged("hidden"), "(none)");
        EXPECT_EQ(staleRecords, 0);
    }
}

TEST_F(CfgsendTest, RawRecordReachesTheWindowUnchanged)
{
    SendRun run = cfgsend({"--utility", fake, "serve;none;0", rawPath});
    EXPECT_EQ(run.code, 0u) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(logged("copydata"), "wParam 0 dwData 0 cbData 824");
    EXPECT_EQ(logged("data"), hex(rawRecord));
    EXPECT_EQ(logged("answer"), "(none)");
}

TEST_F(CfgsendTest, AnswerPressesTheConfirmDialog)
{
    uint8_t encoded[kStatusRecordSize];
    std::string error;
    ASSERT_TRUE(readRecordFile(jsonPath, encoded, &error)) << error;
    const struct {
        const char *answer;
        const char *pressed;
        DWORD code;  // the stand-in tells its sender that a no declined
    } cases[] = {{"yes", "1", 0}, {"no", "0", 11}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        DeleteFileA(logPath.c_str());
        SendRun run = cfgsend({"--utility", fake, "--answer", c.answer, "serve;ask;0", jsonPath});
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(logged("answer"), c.pressed);
        EXPECT_EQ(logged("data"),
                  hex(std::string(reinterpret_cast<char *>(encoded), sizeof encoded)));
    }
}

// The window goes as the record is being sent, so the record never arrives:
// the send failed, whatever the utility did afterwards and whatever the
// rendezvous value names: another run started at the same time writes it
// too, and deletes it with its answer. The stand-in notes that the send was
// pending and that it never took the record.
TEST_F(CfgsendTest, RecordThatNeverArrivedIsASendFailure)
{
    StaleWindow otherRun(true);
    ASSERT_NE(otherRun.get(), nullptr);
    const std::string otherWindow = std::to_string(otherRun.value());
    const struct {
        std::string commandLine;
        const char *words;
    } cases[] = {
        // The utility ends with exit code 0 on its own.
        {"serve;vanish;0", "the record could not be sent"},
        {"serve;vanish;0;" + otherWindow, "the record could not be sent"},
        {"serve;vanish;0;gone", "the record could not be sent"},
        // It would keep running.
        {"serve;orphan;0", "; the utility was ended"},
        {"serve;orphan;0;gone", "; the utility was ended"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine);
        DeleteFileA(logPath.c_str());
        SendRun run = cfgsend({"--utility", fake, c.commandLine, rawPath});
        EXPECT_EQ(run.code, 7u) << run.err;
        expectOneLine(run, c.words);
        EXPECT_NE(run.err.find("the record could not be sent"), std::string::npos) << run.err;
        EXPECT_EQ(logged("send"), "pending");
        EXPECT_EQ(logged("copydata"), "(none)");
        EXPECT_EQ(fakeUtilitiesRunning(), 0);
        EXPECT_EQ(staleRecords, 0);
    }
}

// The utility takes the record and ends before it replies, leaving the
// rendezvous value as it was (as a module without the print question does):
// the send reports failure, yet the record arrived, and how the utility ended
// tells the outcome.
TEST_F(CfgsendTest, RecordTakenCountsWhateverTheSendReports)
{
    const struct {
        const char *commandLine;
        DWORD code;
    } cases[] = {{"serve;drop;0", 0}, {"serve;drop;42", 10}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine);
        DeleteFileA(logPath.c_str());
        SendRun run = cfgsend({"--utility", fake, c.commandLine, rawPath});
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(logged("data"), hex(rawRecord));
        EXPECT_EQ(fakeUtilitiesRunning(), 0);
    }
}

// A JSON record's texts arrive in the system's ANSI code page, the one the
// utility reads them in, unless --code-page names another; a text that the
// code page cannot hold is refused with its field. The test command runs this
// case under three locales (Wine takes the code page from the locale), and
// CFGSEND_EXPECTED_CODE_PAGE says which code page each must give.
TEST_F(CfgsendTest, JsonTextsArriveInTheSystemCodePage)
{
    const std::string cyrillic = "\\u041F\\u0440\\u0438\\u043D\\u0442\\u0435\\u0440";  // Принтер
    const std::string cyrillicUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBD\xD1\x82\xD0\xB5\xD1\x80";
    std::string thirtyCyrillic;
    for (int i = 0; i < 30; ++i)
        thirtyCyrillic += "\\u0416";
    const struct {
        UINT codePage;
        std::string text;     // JSON
        std::string arrives;  // its bytes in the code page
        std::string refused;  // JSON of a text the code page cannot hold
        const char *because;
    } cases[] = {
        {1252, "Ger\\u00E4t \\u20AC 5", "Ger\xE4t \x80 5", "\\u30D7",
         "deviceName: character U+30D7 has no Windows-1252 code"},
        {932, "\\u30D7\\u30EA\\u30F3\\u30BF A-1", "\x83\x76\x83\x8a\x83\x93\x83\x5e A-1", "\\u00E9",
         "deviceName: character U+00E9 has no code in code page 932"},
        {65001, cyrillic + " \\uD834\\uDD1E", cyrillicUtf8 + " \xF0\x9D\x84\x9E", thirtyCyrillic,
         "deviceName: text of 60 bytes in code page 65001 exceeds the field's 59"},
    };
    const UINT system = GetACP();
    char expected[16] = "";
    if (GetEnvironmentVariableA("CFGSEND_EXPECTED_CODE_PAGE", expected, sizeof expected) > 0) {
        ASSERT_EQ(std::to_string(system), expected)
            << "Wine gives this code page for the locale; scripts/setup.sh generates the locales";
    }
    const auto c = std::find_if(std::begin(cases), std::end(cases),
                                [system](const auto &row) { return row.codePage == system; });
    ASSERT_NE(c, std::end(cases)) << "no case for the system's code page " << system;

    const std::string path = dir + "texts.json";
    const auto deviceName = [this](const std::string &text) {
        writeFile(dir + "texts.json", "{ \"deviceName\": \"" + text + "\" }\n");
    };
    // The device name's bytes as they arrived (at offset 16), up to its NUL.
    const auto arrivedName = [this] {
        const std::string data = logged("data");
        size_t end = 32;
        while (end + 2 <= data.size() && data.compare(end, 2, "00") != 0)
            end += 2;
        return data.substr(32, end - 32);
    };

    deviceName(c->text);
    SendRun run = cfgsend({"--utility", fake, "serve;none;0", path});
    EXPECT_EQ(run.code, 0u) << run.err;
    EXPECT_EQ(arrivedName(), hex(c->arrives));

    // Another code page when it is named.
    deviceName(cyrillic);
    DeleteFileA(logPath.c_str());
    run = cfgsend({"--utility", fake, "--code-page", "65001", "serve;none;0", path});
    EXPECT_EQ(run.code, 0u) << run.err;
    EXPECT_EQ(arrivedName(), hex(cyrillicUtf8));

    deviceName(c->refused);
    DeleteFileA(logPath.c_str());
    run = cfgsend({"--utility", fake, "serve;none;0", path});
    EXPECT_EQ(run.code, 4u);
    expectOneLine(run, (path + ": " + c->because).c_str());
    EXPECT_EQ(utilityLog(), "") << "nothing was started";
}

// --verbose passes on, after cfgsend's own line, what the utility it started
// wrote on the system's debug output, and nothing that another process
// wrote (the stand-in's copy). The real utility on a printer that does not
// exist ends without a page and with exit code 0, and says why there.
TEST_F(CfgsendTest, VerbosePassesOnTheUtilitysDebugOutput)
{
    const std::string failed = "cfgsend: the utility ended with exit code 3 before its window "
                               "appeared\r\n";
    const std::string utility = besideThisProgram("cfgpage.exe");
    const std::string noPrinter = "No Such Printer 7;" + besideThisProgram("cfgpage-en.dll") + ";0";
    const std::string noPrinterLine =
        "cfgpage: no page: printer cannot be opened; printer \"No Such Printer 7\"; error 1801";
    std::string flood = failed;
    for (int i = 0; i < 64; ++i)
        flood += "line " + std::to_string(i) + "\r\n";
    flood += "36 more lines of the utility's debug output were dropped\r\n";
    const struct {
        const char *what;
        std::vector<std::string> args;
        DWORD code;
        std::string err;
    } cases[] = {
        {"two lines",
         {"--verbose", "--utility", fake, "say;first line;second line"},
         8,
         failed + "first line\r\nsecond line\r\n"},
        {"without --verbose", {"--utility", fake, "say;first line;second line"}, 8, failed},
        {"another process's line",
         {"--utility", fake, "--verbose", "relay;own;copy's"},
         8,
         failed + "own\r\n"},
        {"the real utility, no such printer",
         {"--utility", utility, "--answer", "yes", "--verbose", "--timeout", "60", noPrinter},
         12,
         "cfgsend: " + noPrinterLine + "\r\n" + noPrinterLine + "\r\n"},
        // Control characters as \xNN; at most 64 lines, and a line of how
        // many more there were.
        {"escapes",
         {"--verbose", "--utility", fake, "say;red \x1b[31m\tend\rover"},
         8,
         failed + "red \\x1B[31m\\x09end\\x0Dover\r\n"},
        {"a flood", {"--verbose", "--timeout", "120", "--utility", fake, "flood;100"}, 8, flood},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        args.push_back(jsonPath);
        SendRun run = cfgsend(args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(run.err, c.err);
    }
}

// The system lets one reader at a time have the debug output: while another
// holds it (here this test, as a debug viewer does), --verbose says so and
// leaves it to that reader.
// The same when another process made one of the buffer's events first (a
// manual-reset DBWIN_DATA_READY left set would have the reader read the
// unchanged buffer again and again).
TEST_F(CfgsendTest, VerboseSaysWhenAnotherReaderHasTheDebugOutput)
{
    for (const char *holder : {"DBWIN_BUFFER", "DBWIN_DATA_READY", "DBWIN_BUFFER_READY"}) {
        SCOPED_TRACE(holder);
        std::string why = "error";
        const Owner<HANDLE, decltype(&CloseHandle)> held =
            strcmp(holder, "DBWIN_BUFFER") == 0
                ? holdDebugOutputAsAnotherReader(why)
                : Owner<HANDLE, decltype(&CloseHandle)>(CreateEventA(nullptr, TRUE, TRUE, holder),
                                                        CloseHandle);
        ASSERT_TRUE(held) << why;
        SendRun run = cfgsend({"--verbose", "--utility", fake, "say;a line;", rawPath});
        EXPECT_EQ(run.code, 8u);
        EXPECT_EQ(run.err,
                  "cfgsend: the utility ended with exit code 3 before its window appeared\r\n"
                  "cfgsend: the utility's debug output is taken by another reader\r\n");
    }
}

// What became of the page is the exit code, told by the utility on its own
// channel; a start-up that failed is told at once, not after the timeout,
// and a utility that stops answering messages while it would ask is ended.
TEST_F(CfgsendTest, OutcomeIsTheExitCode)
{
    const struct {
        const char *what;
        std::vector<std::string> args;
        DWORD code;
        const char *words;  // of its one line, or null for none
    } cases[] = {
        {"printed", {"serve;printed;0"}, 0, nullptr},
        {"declined", {"serve;declined;0"}, 11, "the print question was answered no"},
        {"not printed", {"serve;failed;0"}, 12, "cfgsend: step failed"},
        {"start-up failed",
         {"--answer", "no", "--timeout", "50", "startfail"},
         13,
         "the utility's start-up failed: \"Stand-in Error: no module\"; the utility was ended"},
        {"hung",
         {"--timeout", "2", "serve;freeze;0"},
         9,
         "the utility stopped answering messages (hung for 10 s)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--utility", fake};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(rawPath);
        SendRun run = cfgsend(args);
        EXPECT_EQ(run.code, c.code) << run.err;
        if (c.words == nullptr)
            EXPECT_EQ(run.err, "");
        else
            expectOneLine(run, c.words);
    }
    EXPECT_EQ(fakeUtilitiesRunning(), 0);
}

TEST_F(CfgsendTest, UtilityFailureIsReported)
{
    SendRun run = cfgsend({"--utility", fake, "serve;none;42", rawPath});
    EXPECT_EQ(run.code, 10u);
    expectOneLine(run, "ended with exit code 42");
}

}  // namespace
