// The sending library as a vendor's program uses it: linked through an import
// library that another toolchain's tool made from the shipped .def file, or
// reached by name as a foreign-function interface does, with the stand-in
// utility (fake_utility.exe) on the other side.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../win_common/beside_program_win.h"
#include "../win_common/wine_helpers.h"
#include "other_reader_win.h"
#include "win32/owner_win.h"
#include "send_test_support.h"
#include "cfgpage_send.h"
#include "content/status_record.h"
#include "record_json.h"

namespace {

// The function `name` of `library` as type F (through void (*)(), which
// every function pointer converts to and from).
template <typename F>
F procedure(HMODULE library, const char *name)
{
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// A record whose bytes differ from one test to the next.
std::string recordOf(char seed)
{
    std::string record(kStatusRecordSize, '\0');
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<char>(i * 7 + seed);
    return record;
}

class SendLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        dir =
            std::string(temp) + "send_library_test_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(dir.c_str(), nullptr);
        logPath = dir + "utility.log";
        for (const char *suffix : {"", ".A", ".B"})
            DeleteFileA((logPath + suffix).c_str());
        SetEnvironmentVariableA("CFGSEND_TEST_LOG", logPath.c_str());
        fake = besideThisProgram("fake_utility.exe");
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TQ5Cfg");
    }

    void TearDown() override
    {
        SetEnvironmentVariableA("CFGSEND_TEST_LOG", nullptr);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TQ5Cfg");
    }

    std::string dir, logPath, fake;
};

// Each name as declared, undecorated, and no decorated one: what a
// foreign-function interface looks up. A call through the pointer also
// checks the calling convention (a wrong one unbalances the 32-bit stack).
TEST_F(SendLibraryTest, FunctionsAreExportedByTheirPlainNames)
{
    HMODULE library = GetModuleHandleA("cfgpagesend.dll");
    ASSERT_NE(library, nullptr) << "linked through the import library from cfgpagesend.def";
    for (const char *name : {"CfgPageSendVersion", "CfgPageSend", "CfgPageSendEx",
                             "CfgPageSendRequest", "CfgPageRecordFromJson"})
        EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
    for (const char *name : {"CfgPageSend@32", "_CfgPageSend@32", "_CfgPageSend",
                             "CfgPageSendEx@36", "_CfgPageSendEx@36"})
        EXPECT_EQ(GetProcAddress(library, name), nullptr) << name;

    using Version = DWORD(WINAPI *)(void);
    using FromJson = int(WINAPI *)(const char *, DWORD, UINT, void *, DWORD, char *, DWORD);
    auto version = procedure<Version>(library, "CfgPageSendVersion");
    auto fromJson = procedure<FromJson>(library, "CfgPageRecordFromJson");
    ASSERT_NE(version, nullptr);
    ASSERT_NE(fromJson, nullptr);
    EXPECT_EQ(version(), static_cast<DWORD>(CFGPAGE_SEND_VERSION));
    EXPECT_EQ(CfgPageSendVersion(), static_cast<DWORD>(CFGPAGE_SEND_VERSION));
    const char json[] = "{\"flags\": 300}";
    char record[kStatusRecordSize];
    char message[100];
    EXPECT_EQ(fromJson(json, sizeof json - 1, 1252, record, sizeof record, message, sizeof message),
              CFGPAGE_SEND_RECORD_INVALID);
    EXPECT_STREQ(message, "flags: 300 is out of range 0 to 255");
}

// Every result code that CfgPageSend gives (RECORD_UNREADABLE is cfgsend's
// alone: the library takes the record's bytes, not a file), with what the
// message says and whether the record reached the stand-in.
TEST_F(SendLibraryTest, EachOutcomeHasItsResultCode)
{
    const std::string record = recordOf(1);
    const struct {
        const char *what;
        const char *commandLine;  // null: none
        size_t recordSize;
        const char *record;  // null: none; else the record above
        DWORD timeout;
        int answer;
        int code;
        const char *words;
        bool arrives;
    } cases[] = {
        {"handled", "serve;none;0", 824, "", 30, CFGPAGE_ANSWER_PERSON, CFGPAGE_SEND_DONE, "",
         true},
        {"no command line", nullptr, 824, "", 30, 0, CFGPAGE_SEND_BAD_ARGUMENT,
         "the command line is missing", false},
        {"no record", "serve;none;0", 824, nullptr, 30, 0, CFGPAGE_SEND_BAD_ARGUMENT,
         "the record is missing", false},
        {"no time", "serve;none;0", 824, "", 0, 0, CFGPAGE_SEND_BAD_ARGUMENT,
         "the time limit is 0 s; it takes whole seconds from 1 to 86400", false},
        {"over a day", "serve;none;0", 824, "", 86401, 0, CFGPAGE_SEND_BAD_ARGUMENT,
         "the time limit is 86401 s", false},
        {"unknown answer", "serve;none;0", 824, "", 30, 3, CFGPAGE_SEND_BAD_ARGUMENT,
         "the answer is 3; it takes 0, 1 or 2", false},
        {"short record", "serve;none;0", 823, "", 30, 0, CFGPAGE_SEND_RECORD_INVALID,
         "the record holds 823 bytes; a record has 824", false},
        {"long record", "serve;none;0", 825, "", 30, 0, CFGPAGE_SEND_RECORD_INVALID,
         "the record holds 825 bytes", false},
        {"no window", "hang", 824, "", 1, 0, CFGPAGE_SEND_NO_WINDOW,
         "no window of the utility within 1 s; the utility was ended", false},
        {"window gone as it was sent", "serve;vanish;0", 824, "", 30, 0, CFGPAGE_SEND_SEND_FAILED,
         "the record could not be sent", false},
        {"ended before its window", "quit", 824, "", 30, 0, CFGPAGE_SEND_ENDED_EARLY,
         "the utility ended with exit code 3 before its window appeared", false},
        // Long enough for the window to come (a process start takes seconds
        // in the 32-bit machine), short enough to wait out.
        {"did not end", "serve;linger;0", 824, "", scaledLimit(3000) / 1000, 0,
         CFGPAGE_SEND_DID_NOT_END, " s after the record; it was ended", true},
        {"failed", "serve;none;42", 824, "", 30, 0, CFGPAGE_SEND_UTILITY_FAILED,
         "the utility ended with exit code 42", true},
    };
    std::string padded = record + "x";  // room for the long record
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(logPath.c_str());
        char message[200];
        memset(message, 'x', sizeof message);
        const int code = CfgPageSend(
            fake.c_str(), c.commandLine, c.record != nullptr ? padded.data() : nullptr,
            static_cast<DWORD>(c.recordSize), c.timeout, c.answer, message, sizeof message);
        EXPECT_EQ(code, c.code) << message;
        EXPECT_NE(strstr(message, c.words), nullptr) << message;
        if (c.code == CFGPAGE_SEND_DONE) {
            EXPECT_STREQ(message, "");
        }
        EXPECT_EQ(logged(logPath, "data"), c.arrives ? hex(record) : "(none)");
    }

    char message[100];
    EXPECT_EQ(CfgPageSend("C:\\no\\such\\cfgpage.exe", "serve;none;0", record.data(), 824, 30, 0,
                          message, sizeof message),
              CFGPAGE_SEND_CANNOT_START);
    EXPECT_STREQ(message, "C:\\no\\such\\cfgpage.exe: the utility was not found");
}

// The message is cut to its buffer and always terminated; a buffer of size
// 0 may be null, a null one of another size is refused.
TEST_F(SendLibraryTest, MessageFitsItsBuffer)
{
    const std::string record = recordOf(2);
    char message[8];
    memset(message, 'x', sizeof message);
    EXPECT_EQ(CfgPageSend(fake.c_str(), "quit", record.data(), 824, 30, 0, message, sizeof message),
              CFGPAGE_SEND_ENDED_EARLY);
    EXPECT_STREQ(message, "the uti");
    EXPECT_EQ(CfgPageSend(fake.c_str(), "quit", record.data(), 824, 30, 0, nullptr, 0),
              CFGPAGE_SEND_ENDED_EARLY);
    EXPECT_EQ(CfgPageSend(fake.c_str(), "quit", record.data(), 824, 30, 0, nullptr, 8),
              CFGPAGE_SEND_BAD_ARGUMENT);
    char one = 'x';
    EXPECT_EQ(CfgPageSend(fake.c_str(), "quit", record.data(), 824, 30, 0, &one, 1),
              CFGPAGE_SEND_ENDED_EARLY);
    EXPECT_EQ(one, '\0');
}

// With CFGPAGE_SEND_DEBUG_LINES, the message holds after the usual one what
// the utility it started wrote on the system's debug output, one line each,
// and nothing that another process wrote (the stand-in's copy); without it,
// and through CfgPageSend, the usual message alone. The real utility on a
// printer that does not exist ends without a page, CFGPAGE_SEND_DONE, and
// says why there.
TEST_F(SendLibraryTest, DebugLinesFollowTheMessageWhenAsked)
{
    const std::string record(kStatusRecordSize, '\0');
    const std::string utility = besideThisProgram("cfgpage.exe");
    const std::string noPrinter = "No Such Printer 7;" + besideThisProgram("cfgpage-en.dll") + ";0";
    const std::string endedEarly = "the utility ended with exit code 3 before its window appeared";
    using Send = std::function<int(const std::string &, const std::string &, int, char *, DWORD)>;
    const Send ex = [&record](const std::string &utility, const std::string &commandLine, int flags,
                              char *message, DWORD size) {
        return CfgPageSendEx(utility.c_str(), commandLine.c_str(), record.data(), 824, 60,
                             CFGPAGE_ANSWER_YES, flags, message, size);
    };
    const Send plain = [&record](const std::string &utility, const std::string &commandLine, int,
                                 char *message, DWORD size) {
        return CfgPageSend(utility.c_str(), commandLine.c_str(), record.data(), 824, 60,
                           CFGPAGE_ANSWER_YES, message, size);
    };
    const struct {
        const char *what;
        Send send;
        std::string utility, commandLine;
        int flags;
        DWORD size;
        int code;
        std::string message;
    } cases[] = {
        {"two lines", ex, fake, "say;first line;second line", CFGPAGE_SEND_DEBUG_LINES, 200,
         CFGPAGE_SEND_ENDED_EARLY, endedEarly + "\nfirst line\nsecond line"},
        {"cut to the buffer", ex, fake, "say;first line;second line", CFGPAGE_SEND_DEBUG_LINES,
         static_cast<DWORD>(endedEarly.size() + 7), CFGPAGE_SEND_ENDED_EARLY,
         endedEarly + "\nfirst"},
        {"flags 0", ex, fake, "say;first line;second line", 0, 200, CFGPAGE_SEND_ENDED_EARLY,
         endedEarly},
        {"CfgPageSend", plain, fake, "say;first line;second line", 0, 200, CFGPAGE_SEND_ENDED_EARLY,
         endedEarly},
        {"another process's line", ex, fake, "relay;own;copy's", CFGPAGE_SEND_DEBUG_LINES, 200,
         CFGPAGE_SEND_ENDED_EARLY, endedEarly + "\nown"},
        {"a flag not known", ex, fake, "say;first line", 2, 200, CFGPAGE_SEND_BAD_ARGUMENT,
         "the flags are 2; only CFGPAGE_SEND_DEBUG_LINES (1) is known"},
        {"the real utility, no such printer", ex, utility, noPrinter, CFGPAGE_SEND_DEBUG_LINES, 200,
         CFGPAGE_SEND_DONE,
         "cfgpage: no page: printer cannot be opened; printer \"No Such Printer 7\"; error 1801"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        char message[200];
        memset(message, 'x', sizeof message);
        EXPECT_EQ(c.send(c.utility, c.commandLine, c.flags, message, c.size), c.code) << message;
        EXPECT_EQ(std::string(message), c.message);
    }
}

// The system lets one reader at a time have the debug output: while another
// holds it (here this test, as a debug viewer does), the message says so,
// and the record is sent all the same.
TEST_F(SendLibraryTest, DebugLinesTakenByAnotherReaderAreSaidSo)
{
    std::string why;
    const auto otherReader = holdDebugOutputAsAnotherReader(why);
    ASSERT_TRUE(otherReader) << why;
    const std::string record = recordOf(7);
    char message[200];
    EXPECT_EQ(CfgPageSendEx(fake.c_str(), "serve;none;0", record.data(), 824, 30, 0,
                            CFGPAGE_SEND_DEBUG_LINES, message, sizeof message),
              CFGPAGE_SEND_DONE);
    EXPECT_STREQ(message, "the utility's debug output is taken by another reader");
    EXPECT_EQ(logged(logPath, "data"), hex(record));
}

// Without a utility named, the library starts cfgpage.exe in its own folder,
// not in the calling program's (which here holds the real utility).
TEST_F(SendLibraryTest, UtilityBesideTheLibraryIsStarted)
{
    const std::string folder = dir + "kit\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(besideThisProgram("cfgpagesend.dll").c_str(),
                          (folder + "cfgpagesend.dll").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(fake.c_str(), (folder + "cfgpage.exe").c_str(), FALSE));
    // A copy loaded from another folder is another module, even of the same
    // name, when it is loaded by its full path.
    HMODULE copy = LoadLibraryExA((folder + "cfgpagesend.dll").c_str(), nullptr,
                                  LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(copy, nullptr);
    using Send =
        int(WINAPI *)(const char *, const char *, const void *, DWORD, DWORD, int, char *, DWORD);
    auto send = procedure<Send>(copy, "CfgPageSend");
    ASSERT_NE(send, nullptr);
    char path[MAX_PATH] = "";
    GetModuleFileNameA(copy, path, sizeof path);
    EXPECT_EQ(std::string(path), folder + "cfgpagesend.dll")
        << "the system took the copy for the library already loaded";

    const std::string record = recordOf(3);
    char message[200];
    for (const char *utility : {static_cast<const char *>(nullptr), ""}) {
        DeleteFileA(logPath.c_str());
        EXPECT_EQ(send(utility, "serve;none;0", record.data(), 824, 20, 0, message, sizeof message),
                  CFGPAGE_SEND_DONE)
            << message;
        EXPECT_EQ(logged(logPath, "data"), hex(record));
        EXPECT_EQ(logged(logPath, "command").find("\"" + folder + "cfgpage.exe\" "), 0u)
            << logged(logPath, "command");
    }
    FreeLibrary(copy);
}

// A send that fails leaves the record undelivered whatever the rendezvous
// value names: another run started at the same time overwrites it and
// deletes it with its answer. A send that fails after the utility took the
// record (it ended before replying) delivered it.
TEST_F(SendLibraryTest, DeliveryIsJudgedByTheUtilitysOwnReceipt)
{
    // The window of another run: a shown "CPVWClass" window of this process.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "CPVWClass";
    RegisterClassA(&windowClass);
    HWND otherRun =
        CreateWindowExA(0, "CPVWClass", "other run", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                        100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(otherRun, nullptr);
    const std::string other =
        std::to_string(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(otherRun)));

    const std::string record = recordOf(4);
    const struct {
        std::string commandLine;
        int code;
        bool taken;
    } cases[] = {
        {"serve;vanish;0;" + other, CFGPAGE_SEND_SEND_FAILED, false},
        {"serve;vanish;0;gone", CFGPAGE_SEND_SEND_FAILED, false},
        {"serve;orphan;0;" + other, CFGPAGE_SEND_SEND_FAILED, false},
        {"serve;drop;0", CFGPAGE_SEND_DONE, true},
        {"serve;drop;0;" + other, CFGPAGE_SEND_DONE, true},
        {"serve;drop;5;gone", CFGPAGE_SEND_UTILITY_FAILED, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine);
        DeleteFileA(logPath.c_str());
        char message[200];
        EXPECT_EQ(CfgPageSend(fake.c_str(), c.commandLine.c_str(), record.data(), 824, 30, 0,
                              message, sizeof message),
                  c.code)
            << message;
        EXPECT_EQ(logged(logPath, "data"), c.taken ? hex(record) : "(none)");
    }
    DestroyWindow(otherRun);
    UnregisterClassA("CPVWClass", GetModuleHandleA(nullptr));
}

// Two threads send at once, each with its own record and its own answer:
// each utility gets its record and its answer, and neither thread takes the
// other's window, though the rendezvous value names only one of them.
struct ThreadSend {
    HANDLE start;
    std::string fake, commandLine, record;
    int answer;
    int code;
    char message[200];
};

DWORD WINAPI sendOnThread(void *context)
{
    ThreadSend *send = static_cast<ThreadSend *>(context);
    WaitForSingleObject(send->start, INFINITE);
    send->code = CfgPageSend(send->fake.c_str(), send->commandLine.c_str(), send->record.data(),
                             static_cast<DWORD>(send->record.size()), 60, send->answer,
                             send->message, sizeof send->message);
    return 0;
}

TEST_F(SendLibraryTest, TwoThreadsSendAtOnce)
{
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(start, nullptr);
    ThreadSend sends[2] = {
        {start, fake, "serve;ask;0;;A", recordOf(5), CFGPAGE_ANSWER_YES, -1, ""},
        {start, fake, "serve;ask;0;;B", recordOf(6), CFGPAGE_ANSWER_NO, -1, ""},
    };
    HANDLE threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = CreateThread(nullptr, 0, sendOnThread, &sends[i], 0, nullptr);
        ASSERT_NE(threads[i], nullptr);
    }
    SetEvent(start);
    WaitForMultipleObjects(2, threads, TRUE, INFINITE);
    for (HANDLE thread : threads)
        CloseHandle(thread);
    CloseHandle(start);

    const struct {
        const char *log;
        const char *answer;
    } expected[] = {{".A", "1"}, {".B", "0"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].log);
        EXPECT_EQ(sends[i].code, CFGPAGE_SEND_DONE) << sends[i].message;
        const std::string log = logPath + expected[i].log;
        EXPECT_EQ(logged(log, "data"), hex(sends[i].record));
        EXPECT_EQ(logged(log, "answer"), expected[i].answer);
    }
}

TEST_F(SendLibraryTest, JsonBecomesTheRecordInTheCodePageAsked)
{
    const std::string json = "{\"deviceName\": \"\\u30D7 A-1\", \"trayPaper\": [1, 2, 3, 4]}";
    char record[kStatusRecordSize + 1];
    memset(record, 'x', sizeof record);
    char message[200];
    ASSERT_EQ(CfgPageRecordFromJson(json.data(), static_cast<DWORD>(json.size()), 932, record,
                                    sizeof record, message, sizeof message),
              CFGPAGE_SEND_DONE)
        << message;
    StatusRecord expected;
    std::string error;
    ASSERT_TRUE(recordFromJson(json, &expected, &error, 932)) << error;
    uint8_t bytes[kStatusRecordSize];
    encodeStatusRecord(expected, bytes);
    EXPECT_EQ(std::string(record, kStatusRecordSize),
              std::string(reinterpret_cast<char *>(bytes), sizeof bytes));
    EXPECT_EQ(std::string(record + 16, 7), std::string("\x83\x76 A-1\0", 7));
    EXPECT_EQ(record[kStatusRecordSize], 'x') << "nothing written past the record";

    // Code page 0: the system's, here 1252, which has no katakana.
    EXPECT_EQ(CfgPageRecordFromJson(json.data(), static_cast<DWORD>(json.size()), 0, record,
                                    sizeof record, message, sizeof message),
              GetACP() == 932 ? CFGPAGE_SEND_DONE : CFGPAGE_SEND_RECORD_INVALID);
    if (GetACP() != 932) {
        EXPECT_STREQ(message, "deviceName: character U+30D7 has no Windows-1252 code");
    }

    const struct {
        const char *what;
        std::string json;
        UINT codePage;
        DWORD room;
        int code;
        const char *message;
    } refusals[] = {
        {"not JSON", "{\"flags\": ", 1252, 824, CFGPAGE_SEND_RECORD_INVALID, "not valid JSON: "},
        {"bad field", "{\"address1\": \"1.2.3\"}", 1252, 824, CFGPAGE_SEND_RECORD_INVALID,
         "address1: \"1.2.3\" is not an address"},
        {"too little room", "{}", 1252, 823, CFGPAGE_SEND_BAD_ARGUMENT,
         "the record needs room for 824 bytes, not 823"},
        {"unknown code page", "{}", 4, 824, CFGPAGE_SEND_BAD_ARGUMENT,
         "code page 4 is not known on this system"},
        {"code page beyond 16 bits", "{}", 65536 + 1252, 824, CFGPAGE_SEND_BAD_ARGUMENT,
         "code page 66788 is not known on this system"},
        // As a record file: more than 1 MiB is not read.
        {"over 1 MiB", "{}" + std::string((1 << 20) - 1, ' '), 1252, 824,
         CFGPAGE_SEND_RECORD_INVALID, "the JSON text holds 1048577 bytes, more than 1 MiB"},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(CfgPageRecordFromJson(r.json.data(), static_cast<DWORD>(r.json.size()),
                                        r.codePage, record, r.room, message, sizeof message),
                  r.code);
        EXPECT_EQ(std::string(message).rfind(r.message, 0), 0u) << message;
    }
    EXPECT_EQ(CfgPageRecordFromJson(json.data(), static_cast<DWORD>(json.size()), 932, nullptr, 824,
                                    message, sizeof message),
              CFGPAGE_SEND_BAD_ARGUMENT);
}

// A request of the size this header declares, filled as a vendor fills it.
CfgPageRequest requestFor(const std::string &utility, const char *commandLine,
                          const std::string &record, int answer, char (&message)[300])
{
    CfgPageRequest request = {};
    request.size = sizeof request;
    request.utility = utility.c_str();
    request.commandLine = commandLine;
    request.record = record.data();
    request.recordSize = static_cast<DWORD>(record.size());
    request.timeoutSeconds = 30;
    request.answer = answer;
    request.message = message;
    request.messageSize = sizeof message;
    return request;
}

// The new call tells what became of the page, each outcome with its code;
// the older calls keep theirs (0 for a page declined or not printed).
TEST_F(SendLibraryTest, RequestTellsTheOutcome)
{
    const std::string record = recordOf(3);
    const struct {
        const char *commandLine;
        int answer;
        int code, outcome, oldCode;
        const char *message;
    } cases[] = {
        {"serve;printed;0", 0, CFGPAGE_SEND_DONE, CFGPAGE_OUTCOME_PRINTED, CFGPAGE_SEND_DONE, ""},
        {"serve;declined;0", 0, CFGPAGE_SEND_DECLINED, CFGPAGE_OUTCOME_DECLINED, CFGPAGE_SEND_DONE,
         "the print question was answered no"},
        {"serve;ask;0", CFGPAGE_ANSWER_NO, CFGPAGE_SEND_DECLINED, CFGPAGE_OUTCOME_DECLINED,
         CFGPAGE_SEND_DONE, "the print question was answered no"},
        {"serve;failed;0", 0, CFGPAGE_SEND_NOT_PRINTED, CFGPAGE_OUTCOME_NOT_PRINTED,
         CFGPAGE_SEND_DONE, "step failed"},
        {"startfail", CFGPAGE_ANSWER_YES, CFGPAGE_SEND_START_FAILED, CFGPAGE_OUTCOME_START_FAILED,
         CFGPAGE_SEND_NO_WINDOW,
         "the utility's start-up failed: \"Stand-in Error: no module\"; the utility was ended"},
        {"serve;none;42", 0, CFGPAGE_SEND_UTILITY_FAILED, CFGPAGE_OUTCOME_NONE,
         CFGPAGE_SEND_UTILITY_FAILED, "the utility ended with exit code 42"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine);
        char message[300];
        CfgPageRequest request = requestFor(fake, c.commandLine, record, c.answer, message);
        EXPECT_EQ(CfgPageSendRequest(&request), c.code) << message;
        EXPECT_EQ(request.outcome, c.outcome);
        EXPECT_STREQ(message, c.message);
        // The old call waits out a start-up that failed: not for 30 s here.
        const DWORD timeout = c.oldCode == CFGPAGE_SEND_NO_WINDOW ? 2 : 30;
        EXPECT_EQ(CfgPageSend(fake.c_str(), c.commandLine, record.data(), 824, timeout, c.answer,
                              message, sizeof message),
                  c.oldCode)
            << message;
    }

    char message[300];
    CfgPageRequest request = requestFor(fake, "serve;printed;0", record, 0, message);
    request.size = sizeof request - 1;
    EXPECT_EQ(CfgPageSendRequest(&request), CFGPAGE_SEND_BAD_ARGUMENT);
    EXPECT_EQ(CfgPageSendRequest(nullptr), CFGPAGE_SEND_BAD_ARGUMENT);
}

// The utility inherits the channel and no other handle of the caller, even
// one made inheritable.
TEST_F(SendLibraryTest, UtilityInheritsOnlyItsChannel)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE event = CreateEventA(&inherit, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    const std::string commandLine =
        "inherits;" + std::to_string(reinterpret_cast<ULONG_PTR>(event));
    const std::string record = recordOf(4);
    char message[200];
    EXPECT_EQ(CfgPageSend(fake.c_str(), commandLine.c_str(), record.data(), 824, 30, 0, message,
                          sizeof message),
              CFGPAGE_SEND_ENDED_EARLY);
    CloseHandle(event);
    EXPECT_EQ(logged(logPath, "inherited"), "no");
    EXPECT_EQ(logged(logPath, "channel"), "open");
}

// A call of CfgPageSendRequest on a thread of its own, and when it returned.
struct RequestCall {
    CfgPageRequest *request;
    int code;
    ULONGLONG ended;
};

DWORD WINAPI callRequest(void *context)
{
    RequestCall *call = static_cast<RequestCall *>(context);
    call->code = CfgPageSendRequest(call->request);
    call->ended = GetTickCount64();
    return 0;
}

// Setting the cancel event: before the window, the utility is ended; while
// the question is open, it is answered Cancel and the utility ends by
// itself, or, when it takes no messages any more, is ended. Either way the
// call returns within a second of the cancel.
TEST_F(SendLibraryTest, CancelEndsTheSendWithinASecond)
{
    const std::string record = recordOf(5);
    const struct {
        const char *commandLine;
        const char *logKey;  // what the stand-in shows before the cancel
        const char *message, *answer;
    } cases[] = {
        {"hang", "args", "cancelled before the record was sent; the utility was ended", "(none)"},
        {"serve;ask;0", "copydata", "cancelled: the print question was answered Cancel", "0"},
        {"serve;askfreeze;0", "frozen",
         "cancelled: the print question was answered Cancel, but the utility did not end; it "
         "was ended",
         "(none)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.commandLine);
        DeleteFileA(logPath.c_str());
        Owner cancel(CreateEventA(nullptr, TRUE, FALSE, nullptr), CloseHandle);
        ASSERT_TRUE(cancel);
        char message[300];
        CfgPageRequest request = requestFor(fake, c.commandLine, record, 0, message);
        request.cancelEvent = cancel.get();
        RequestCall call = {&request, -1, 0};
        Owner thread(CreateThread(nullptr, 0, callRequest, &call, 0, nullptr), CloseHandle);
        ASSERT_TRUE(thread);
        for (int i = 0; i < 600 && logged(logPath, c.logKey) == "(none)"; ++i)
            Sleep(50);
        Sleep(300);  // the dialog up
        const ULONGLONG cancelled = GetTickCount64();
        SetEvent(cancel.get());
        ASSERT_EQ(WaitForSingleObject(thread.get(), 30000), WAIT_OBJECT_0);
        EXPECT_EQ(call.code, CFGPAGE_SEND_CANCELLED) << message;
        EXPECT_STREQ(message, c.message);
        EXPECT_LE(call.ended - cancelled, scaledLimit(1000));
        EXPECT_EQ(logged(logPath, "answer"), c.answer);
    }
}

}  // namespace
