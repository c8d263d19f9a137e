/* cfgpage_send.h: the sending library (cfgpagesend.dll) of the
 * Configuration Page utility.
 *
 * One call starts the utility, finds its own main window, hands it a status
 * record and waits until the utility has ended. The call blocks for as long
 * as the person at the screen takes to answer the print question and the page
 * takes to print: call it from a worker thread, never from a thread that runs
 * a window's message loop.
 *
 * Every function is exported undecorated with the WINAPI (stdcall) calling
 * convention, so that any language's foreign-function interface can call it;
 * cfgpagesend.def beside the DLL lets another toolchain make an import
 * library. Every function may be called from any thread, and from several
 * threads or processes at once: each call finds the utility that it started,
 * whatever the others do.
 *
 * Texts are 8-bit: paths and command lines in the system's ANSI code page,
 * JSON in UTF-8. A message buffer receives one line of text (more only where
 * CfgPageSendEx is asked for them), cut to its size and always terminated
 * when its size is at least 1; it may be null with size 0. The message is
 * ASCII but for what it repeats of the arguments (a path in the ANSI code
 * page, a JSON key in UTF-8) and for the utility's own lines (the printer's
 * name in the ANSI code page).
 */
#ifndef CFGPAGE_SEND_H
#define CFGPAGE_SEND_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface: a program built against this header may
 * check that CfgPageSendVersion() returns at least this value. */
#define CFGPAGE_SEND_VERSION 3 /* 2: CfgPageSendEx; 3: CfgPageSendRequest */

/* Result codes, the same numbers as cfgsend.exe's exit codes. */
#define CFGPAGE_SEND_DONE              0 /* the record was handled and the utility ended with 0 */
#define CFGPAGE_SEND_BAD_ARGUMENT      2 /* an argument is missing or out of range */
#define CFGPAGE_SEND_RECORD_UNREADABLE 3 /* cfgsend.exe only: its record file cannot be opened */
#define CFGPAGE_SEND_RECORD_INVALID    4 /* not a record: not 824 bytes, or JSON that is none */
#define CFGPAGE_SEND_CANNOT_START      5 /* the utility was not found or could not be started */
#define CFGPAGE_SEND_NO_WINDOW         6 /* no window within the time limit; the utility was ended */
#define CFGPAGE_SEND_SEND_FAILED       7 /* the utility did not take the record; ended if running */
#define CFGPAGE_SEND_ENDED_EARLY       8 /* the utility ended before its window appeared */
#define CFGPAGE_SEND_DID_NOT_END       9 /* the utility did not end in time after the record */
#define CFGPAGE_SEND_UTILITY_FAILED    10 /* the utility ended with an exit code other than 0 */
/* Version 3: the outcome, from CfgPageSendRequest and cfgsend.exe only
 * (CfgPageSend and CfgPageSendEx return CFGPAGE_SEND_DONE for the first two,
 * and wait out a failed start-up as CFGPAGE_SEND_NO_WINDOW or
 * CFGPAGE_SEND_ENDED_EARLY, as before). CFGPAGE_SEND_DONE then means that
 * the page was printed: the utility ended the document. */
#define CFGPAGE_SEND_DECLINED          11 /* the print question was answered no */
#define CFGPAGE_SEND_NOT_PRINTED       12 /* a step of the job failed: the message says which */
#define CFGPAGE_SEND_START_FAILED      13 /* the utility's start-up failed: its box's words */
#define CFGPAGE_SEND_CANCELLED         14 /* the cancel event was set */
/* Any function, any version: the library could not finish the call (it ran
 * out of memory); nothing was started, or the utility was ended. */
#define CFGPAGE_SEND_INTERNAL_ERROR    15

/* Who answers the utility's print question. */
#define CFGPAGE_ANSWER_PERSON 0 /* the person at the screen */
#define CFGPAGE_ANSWER_YES    1 /* answered yes at once: the page prints (for tests) */
#define CFGPAGE_ANSWER_NO     2 /* answered no at once: nothing prints (for tests) */

/* Flags of CfgPageSendEx. */
#define CFGPAGE_SEND_DEBUG_LINES 0x1 /* the utility's debug output after the message */

/* The version of the library that is loaded (CFGPAGE_SEND_VERSION of its
 * build). */
DWORD WINAPI CfgPageSendVersion(void);

/* Starts the utility and hands it `record` (exactly 824 bytes).
 *   utility        path of cfgpage.exe; null or "" takes cfgpage.exe in the
 *                  folder of cfgpagesend.dll
 *   commandLine    "printer;resource-module;model-variant", handed to the
 *                  utility as it stands
 *   timeoutSeconds how long the start may take until the utility's window is
 *                  there, counted from the call, and how long the utility may
 *                  take to end once the print question is answered (1 to
 *                  86400). The person's answer is not bounded by it: the call
 *                  returns only when the question is answered (or, with
 *                  CfgPageSendRequest, cancelled), or when the utility stops
 *                  answering messages for 10 s while it asks (it is then
 *                  ended: CFGPAGE_SEND_DID_NOT_END). Under Wine the window
 *                  came 0.3 s after the call on an idle machine and 3 to 10 s
 *                  on a loaded one: 30 is a safe value, 120 for a slow
 *                  machine. "No window" returns within a second after the
 *                  time limit.
 *   answer         one of CFGPAGE_ANSWER_*
 * Returns one of CFGPAGE_SEND_*; on every result but CFGPAGE_SEND_DONE,
 * `message` says what happened. The record counts as delivered when the
 * utility has taken it, as the utility itself signals, whatever the send
 * reports and whatever the shared registry value names (two runs overwrite
 * it). The utility inherits no handle of the calling process but the one of
 * its private channel to this call, which tells the call that it took the
 * record, and how its job ended; no other process can reach it. The same as
 * CfgPageSendEx with flags 0. */
int WINAPI CfgPageSend(const char *utility, const char *commandLine, const void *record,
                       DWORD recordSize, DWORD timeoutSeconds, int answer, char *message,
                       DWORD messageSize);

/* CfgPageSend with flags (version 2 and later; CFGPAGE_SEND_BAD_ARGUMENT for
 * a flag not listed here):
 *   CFGPAGE_SEND_DEBUG_LINES  reads what the utility writes on the system's
 *                  debug output (OutputDebugString) while it runs, as a debug
 *                  viewer does, and puts it into `message` after the usual
 *                  message (which is empty on CFGPAGE_SEND_DONE), one line
 *                  each, lines separated by "\n". The utility writes one line
 *                  where a job ends without a page and without telling the
 *                  user, which leaves the result CFGPAGE_SEND_DONE, e.g.
 *                    cfgpage: no page: printer cannot be opened; printer "X"; error 1801
 *                  These lines are for people to read, not for a program
 *                  to decide by: any process of the session can write to
 *                  the debug output in the utility's name. Control
 *                  characters in them are written as \xNN; at most 64
 *                  lines and 16 KiB are kept, and a last line says how many
 *                  more were dropped. CfgPageSendRequest tells the outcome
 *                  on a channel of its own.
 *                  The system lets one reader at a time have the debug
 *                  output of a session: when a debug viewer, a debugger or
 *                  another call with this flag has it, the line
 *                    the utility's debug output is taken by another reader
 *                  stands there instead, and the send goes on as without the
 *                  flag. A utility run under a debugger gives its lines to
 *                  the debugger. The whole is cut to the buffer like every
 *                  message. */
int WINAPI CfgPageSendEx(const char *utility, const char *commandLine, const void *record,
                         DWORD recordSize, DWORD timeoutSeconds, int answer, DWORD flags,
                         char *message, DWORD messageSize);

/* The request of CfgPageSendRequest (version 3 and later). Set `size` to
 * sizeof(CfgPageRequest); later versions add members at its end, and take a
 * request of this size as it is. Zero-fill it, then set what is needed. */
typedef struct CfgPageRequest {
    DWORD size;          /* sizeof(CfgPageRequest) */
    const char *utility; /* as CfgPageSend's arguments of the same names */
    const char *commandLine;
    const void *record;
    DWORD recordSize;
    DWORD timeoutSeconds;
    int answer;
    DWORD flags;        /* as CfgPageSendEx's */
    HANDLE cancelEvent; /* null, or an event: setting it cancels the send */
    char *message;      /* the message buffer, as CfgPageSend's */
    DWORD messageSize;
    int outcome; /* result: CFGPAGE_OUTCOME_*, what the utility told */
} CfgPageRequest;

/* What the utility told its own sender of its job. */
#define CFGPAGE_OUTCOME_NONE         0 /* nothing (it did not get so far) */
#define CFGPAGE_OUTCOME_PRINTED      1 /* the document was ended */
#define CFGPAGE_OUTCOME_DECLINED     2 /* the print question was answered no */
#define CFGPAGE_OUTCOME_NOT_PRINTED  3 /* a step failed */
#define CFGPAGE_OUTCOME_START_FAILED 4 /* its start-up failed; it shows a box */

/* Sends as CfgPageSendEx does, and tells how the job ended (version 3 and
 * later). Returns CFGPAGE_SEND_DONE only when the page printed, and
 *   CFGPAGE_SEND_DECLINED     the question was answered no
 *   CFGPAGE_SEND_NOT_PRINTED  a step failed; the message is the utility's
 *                  line, e.g.
 *                    cfgpage: no page: printer cannot be opened; printer "X"; error 1801
 *   CFGPAGE_SEND_START_FAILED the utility's start-up failed, e.g. its
 *                  resource module is missing; the message has its box's
 *                  words ("Configuration Page Error: Load resource error!"),
 *                  as the utility shows it, not after the time limit. With
 *                  CFGPAGE_ANSWER_PERSON the box stays up for the person;
 *                  otherwise the utility is ended.
 *   CFGPAGE_SEND_CANCELLED    the cancel event was set: before the record was
 *                  sent, the utility is ended; while the question is open, it
 *                  is answered as Cancel answers it (nothing prints, the
 *                  utility ends by itself); after the answer, the utility is
 *                  ended (the page may be lost). The call returns within a
 *                  second of the cancel. `outcome` is what the utility told
 *                  by then: CFGPAGE_OUTCOME_DECLINED once it took the
 *                  Cancel, CFGPAGE_OUTCOME_NONE when it told nothing. A
 *                  person's yes that came first leaves CFGPAGE_SEND_DONE.
 * and every code of CfgPageSendEx. `outcome` is set on every return. The
 * outcome travels on the call's own channel to the utility it started,
 * whatever other calls, threads or debug viewers do. */
int WINAPI CfgPageSendRequest(CfgPageRequest *request);

/* Turns a record described in JSON (UTF-8, `jsonSize` bytes) into its 824
 * bytes at `record` (`recordSize` must be at least 824). Texts are encoded in
 * `codePage`, or in the system's ANSI code page when it is 0. Returns
 * CFGPAGE_SEND_DONE, CFGPAGE_SEND_BAD_ARGUMENT, or CFGPAGE_SEND_RECORD_INVALID
 * with the offending field and character in `message` (also for a text of
 * more than 1 MiB, which is not read). */
int WINAPI CfgPageRecordFromJson(const char *json, DWORD jsonSize, UINT codePage, void *record,
                                 DWORD recordSize, char *message, DWORD messageSize);

#ifdef __cplusplus
}
#endif

#endif /* CFGPAGE_SEND_H */
