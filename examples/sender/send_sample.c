/* send_sample.c: how a printer's status tool prints the Configuration Page
 * with the kit: the record filled through cfgpage_record.h, sent through
 * cfgpagesend.dll (cfgpage_send.h).
 *
 *   cfgsample PRINTER [RESOURCE_MODULE [yes|no]]
 *
 * PRINTER is the printer's name as Windows lists it, RESOURCE_MODULE the
 * utility's resource module (cfgpage-en.dll unless given); "yes" or "no"
 * answers the print question at once, for unattended runs; without it the
 * person at the screen answers. The exit code is CfgPageSendRequest's
 * result: 0 only when the page printed, 11 declined, 12 not printed, 13 the
 * utility's start-up failed, 14 cancelled (Ctrl+C), and the library's other
 * codes; the program says which on its standard output or error.
 *
 * The send blocks until the person has answered and the page has printed, so
 * it runs on a worker thread of its own. The program's window thread never
 * waits on it: it goes on dispatching its messages until the worker ends (a
 * window program would rather have the worker post it a message with the
 * result). Ctrl+C sets the request's cancel event: the question is then
 * answered as Cancel answers it, and the call returns within a second.
 * Build: cc send_sample.c cfgpagesend.lib (or link the DLL through
 * cfgpagesend.def), C89 or later.
 */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "cfgpage_record.h"
#include "cfgpage_send.h"

#ifndef WC_ERR_INVALID_CHARS
#define WC_ERR_INVALID_CHARS 0x80
#endif

/* What the worker thread needs, and what it gives back. */
typedef struct SendJob {
    char commandLine[512];
    CfgPageRecord record;
    int answer;
    HANDLE cancel; /* set by Ctrl+C */
    int result;
    int outcome;
    char message[512];
} SendJob;

static SendJob job;

/* Ctrl+C and Ctrl+Break cancel the send. */
static BOOL WINAPI cancelOnControl(DWORD type)
{
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT)
        return FALSE;
    SetEvent(job.cancel);
    return TRUE;
}

/* Puts `text` into a text field of `size` bytes in the system's code page,
 * NUL included. Fails on a text that the code page cannot hold or that does
 * not fit: the limits count bytes, and in code page 932 a kanji takes two. */
static int putText(char *field, int size, const wchar_t *text)
{
    UINT codePage = GetACP();
    BOOL lost = FALSE;
    int written;
    memset(field, 0, (size_t)size);
    /* UTF-8 takes no default character, and refuses a text that is not whole. */
    if (codePage == CP_UTF8)
        written =
            WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, field, size, NULL, NULL);
    else
        written =
            WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text, -1, field, size, NULL, &lost);
    if (written == 0 || lost) {
        memset(field, 0, (size_t)size);
        return 0;
    }
    return 1;
}

/* The printer's state, as a status tool would read it from the printer. */
static int fillRecord(CfgPageRecord *r)
{
    static const struct {
        const wchar_t *name;
        unsigned char kind;
    } files[] = {
        {L"Courier", CFGPAGE_FILE_BITMAP_FONT_84},
        {L"Courier Bold", CFGPAGE_FILE_BITMAP_FONT_85},
        {L"Helvetica", CFGPAGE_FILE_OUTLINE_FONT_91},
        {L"Helvetica Narrow", CFGPAGE_FILE_OUTLINE_FONT_92},
        {L"letterhead.frm", CFGPAGE_FILE_MACRO},
        {L"logo.bmp", CFGPAGE_FILE_FORM_OVERLAY},
        {L"invoice-overlay.ovl", CFGPAGE_FILE_SYMBOL_SET},
        {L"macros/startup.mac", CFGPAGE_FILE_LOGO},
        {L"symbols.sym", CFGPAGE_FILE_CONFIGURATION},
        {L"job-archive.dat", CFGPAGE_FILE_OTHER_DATA},
    };
    int ok = 1;
    size_t i, count = sizeof files / sizeof files[0];

    memset(r, 0, sizeof *r);      /* reserved bytes zero */
    r->customDimensionA = 120500; /* micrometres: "120.5 mm" */
    r->customDimensionB = 250000;
    r->capacityBytes = 64UL << 20; /* "64 MB" */
    ok &= putText(r->deviceName, sizeof r->deviceName, L"Workgroup Laser 40N");
    ok &= putText(r->row37Text, sizeof r->row37Text, L"FW 2.14.07");
    r->defaultSource = CFGPAGE_SOURCE_TRAY2;
    r->trayPaper[0] = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_A4, 0);
    r->trayPaper[1] = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_A4, 1);
    r->trayPaper[2] = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_LETTER, 0);
    r->trayPaper[3] = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_LEGAL, 0);
    r->auxSourcePaper = CFGPAGE_PAPER_CODE(CFGPAGE_PAPER_A5, 0);
    r->trayFlags = CFGPAGE_TRAY1_OFF | CFGPAGE_TRAY2_DUPLEX;
    r->optionByteA = CFGPAGE_SLEEP_ON | CFGPAGE_SLEEP_5_MIN;
    r->flags = CFGPAGE_FLAG_FILE_LIST | CFGPAGE_FLAG_TRAY_STATES | CFGPAGE_FLAG_AUTO_CONTINUE |
               CFGPAGE_FLAG_ECONOMY;
    r->optionByteB = CFGPAGE_TIMEOUT_15_S;
    CFGPAGE_SET_ADDRESS(r->address1, 192, 168, 10, 25);
    CFGPAGE_SET_ADDRESS(r->address2, 255, 255, 255, 0);
    CFGPAGE_SET_ADDRESS(r->address3, 192, 168, 10, 1);
    ok &= putText(r->netIdText, sizeof r->netIdText, L"00:1B:7C:3A:9E:21");
    r->netFlags = CFGPAGE_NET_ON | CFGPAGE_NET_SPEED_100;
    ok &= putText(r->netNameText, sizeof r->netNameText, L"WL40N-3A9E21");
    for (i = 0; i < count; ++i) {
        ok &= putText(r->files[i].name, sizeof r->files[i].name, files[i].name);
        r->files[i].kind = files[i].kind;
    }
    if (count < CFGPAGE_FILE_COUNT)
        r->files[count].kind = CFGPAGE_FILE_END; /* the list ends after the last file */
    return ok;
}

/* The worker thread: the one place that waits for the utility. The utility
 * is cfgpage.exe beside cfgpagesend.dll; 60 seconds for its window to come
 * (counted from the call), and for it to end once the question is answered;
 * the person's answer takes as long as it takes, or until the cancel. */
static DWORD WINAPI sendThread(LPVOID parameter)
{
    SendJob *job = (SendJob *)parameter;
    CfgPageRequest request;
    memset(&request, 0, sizeof request);
    request.size = sizeof request;
    request.utility = NULL;
    request.commandLine = job->commandLine;
    request.record = &job->record;
    request.recordSize = sizeof job->record;
    request.timeoutSeconds = 60;
    request.answer = job->answer;
    request.cancelEvent = job->cancel;
    request.message = job->message;
    request.messageSize = sizeof job->message;
    job->result = CfgPageSendRequest(&request);
    job->outcome = request.outcome;
    return 0;
}

int main(int argc, char **argv)
{
    const char *module = argc > 2 ? argv[2] : "cfgpage-en.dll";
    HANDLE thread;
    MSG msg;

    if (argc < 2 || argc > 4) {
        fprintf(stderr, "usage: cfgsample PRINTER [RESOURCE_MODULE [yes|no]]\n");
        return CFGPAGE_SEND_BAD_ARGUMENT;
    }
    /* CfgPageSendRequest is version 3's. */
    if (CfgPageSendVersion() < CFGPAGE_SEND_VERSION) {
        fprintf(stderr, "cfgpagesend.dll is older than this program\n");
        return CFGPAGE_SEND_BAD_ARGUMENT;
    }
    job.answer = CFGPAGE_ANSWER_PERSON;
    if (argc > 3)
        job.answer = strcmp(argv[3], "yes") == 0 ? CFGPAGE_ANSWER_YES : CFGPAGE_ANSWER_NO;
    /* "printer;resource-module;model-variant" */
    if (strlen(argv[1]) + strlen(module) + 3 >= sizeof job.commandLine) {
        fprintf(stderr, "cfgsample: the printer's name and the module are too long\n");
        return CFGPAGE_SEND_BAD_ARGUMENT;
    }
    strcpy(job.commandLine, argv[1]);
    strcat(job.commandLine, ";");
    strcat(job.commandLine, module);
    strcat(job.commandLine, ";0");
    if (!fillRecord(&job.record)) {
        fprintf(stderr, "cfgsample: a text does not fit its field in code page %u\n", GetACP());
        return CFGPAGE_SEND_RECORD_INVALID;
    }

    job.cancel = CreateEventA(NULL, TRUE, FALSE, NULL);
    if (job.cancel == NULL || !SetConsoleCtrlHandler(cancelOnControl, TRUE)) {
        fprintf(stderr, "cfgsample: no cancel event (error %lu)\n", GetLastError());
        return CFGPAGE_SEND_CANNOT_START;
    }
    thread = CreateThread(NULL, 0, sendThread, &job, 0, NULL);
    if (thread == NULL) {
        fprintf(stderr, "cfgsample: no thread (error %lu)\n", GetLastError());
        return CFGPAGE_SEND_CANNOT_START;
    }
    /* The window thread's loop: messages keep flowing while the worker waits. */
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) ==
           WAIT_OBJECT_0 + 1) {
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    CloseHandle(thread);
    SetConsoleCtrlHandler(cancelOnControl, FALSE);
    CloseHandle(job.cancel);

    switch (job.result) {
    case CFGPAGE_SEND_DONE: printf("cfgsample: the page was printed\n"); break;
    case CFGPAGE_SEND_DECLINED: printf("cfgsample: declined: nothing printed\n"); break;
    case CFGPAGE_SEND_CANCELLED: printf("cfgsample: cancelled: %s\n", job.message); break;
    default: fprintf(stderr, "cfgsample: result %d: %s\n", job.result, job.message); break;
    }
    return job.result;
}
