/* cfgpage_check.h: whether a record's texts fit the printed page, from the
 * sending library (cfgpagesend.dll) of the Configuration Page utility.
 *
 * Include cfgpage_send.h first: the result codes below are its own, but for
 * one. The function is exported as that header's are (undecorated, WINAPI).
 */
#ifndef CFGPAGE_CHECK_H
#define CFGPAGE_CHECK_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A text of the record does not fit its place on the page. */
#define CFGPAGE_CHECK_TEXTS_DO_NOT_FIT 20

/* Measures the texts of a record described in JSON (UTF-8, `jsonSize` bytes,
 * at most 1 MiB) on the page that resource module `module` (a path in the
 * ANSI code page; NULL: cfgpage-en.dll beside this library) makes of it, with
 * the page's fonts, as cfgrecord.exe check does. Texts are read in
 * `codePage`, or in the code page of the module's language when it is 0.
 * Returns CFGPAGE_SEND_DONE when every text fits, with an empty message;
 * CFGPAGE_CHECK_TEXTS_DO_NOT_FIT with one line in `message` for each text that
 * runs into its neighbour, past the page's frame, or is cut, and its room
 * ("deviceName: ... runs into the title ... its room is 1154 dots (277.0 pt,
 * about 29 characters) to the title"), in UTF-8; CFGPAGE_SEND_RECORD_INVALID
 * for JSON that describes no record; CFGPAGE_SEND_BAD_ARGUMENT for a module
 * that cannot be read, a code page unknown here, or a JSON text over 1 MiB.
 * Measures only: nothing is started or sent. */
int WINAPI CfgPageRecordCheck(const char *json, DWORD jsonSize, UINT codePage, const char *module,
                              char *message, DWORD messageSize);

#ifdef __cplusplus
}
#endif

#endif /* CFGPAGE_CHECK_H */
