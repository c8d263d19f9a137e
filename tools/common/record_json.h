// Status records as JSON, for the record tool and the sending process.
//
// A record is one JSON object whose keys are the record's field names:
//   customDimensionB, customDimensionA, capacityBytes   0 to 4294967295
//   defaultSource, auxSourcePaper, trayFlags, optionByteA, flags,
//   optionByteB, netFlags                                0 to 255
//   trayPaper            array of four paper codes, 0 to 255
//   address1 to address3 "a.b.c.d", each part 0 to 255; a is the byte at the
//                        field's offset + 3, d the byte at offset + 0
//   deviceName (59 characters), row37Text (20), netIdText (17),
//   netNameText (32: the field's full width, though only 31 are shown)
//   files                array of at most ten {"name": text of at most 63
//                        characters, "kind": 0 to 255}
// A key left out, in the record or in a file entry, means zeros. Texts are
// written in a Windows code page, Windows-1252 unless another is given (932
// for a Japanese system), and must not hold a NUL; their limits count bytes.
//
// The file list: the entries given are written in order; when fewer than ten
// are given, the entry after the last one gets kind 255, which ends the list,
// and the remaining entries are zero. Turning a record into JSON gives the
// entries before the first kind above 12 (all ten when none is), whatever
// `flags` bit 0 says. Any valid record thus survives JSON -> record -> JSON.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "code_page.h"
#include "content/status_record.h"

// Parses `text`. On failure returns false, leaves `out` untouched and puts a
// one-line message that begins with the offending key in `error`, such as
// "files[3].name: text of 70 characters exceeds the field's 63".
bool recordFromJson(const std::string &text, StatusRecord *out, std::string *error,
                    int codePage = kDefaultCodePage);

// Decodes a record's 824 bytes like decodeStatusRecord, except that the file
// list is taken whatever `flags` bit 0 says, so that it shows what the record
// holds.
void decodeRecordBytes(const uint8_t bytes[kStatusRecordSize], StatusRecord *out);

// The record as an indented JSON object with every key, in field order, and a
// final newline. Texts are taken up to their NUL, whatever their length, and
// read in `codePage`.
std::string recordToJson(const StatusRecord &record, int codePage = kDefaultCodePage);

// The most a record file, or a JSON text handed to the library, may hold:
// 1 MiB.
constexpr size_t kMaxRecordTextSize = 1 << 20;

// Reads a whole file of at most 1 MiB into `bytes`. The path "-" reads the
// standard input (as bytes, line ends unchanged), named "standard input" in
// the messages.
bool readWholeFile(const std::string &path, std::string *bytes, std::string *error);

// Turns the bytes of a record file into the record's 824 bytes. Exactly 824
// bytes are the record itself (they pass unchanged, reserved bytes included)
// unless they hold no NUL byte and their first non-blank character (after a
// UTF-8 byte order mark, if any) is "{"; all other bytes are read as JSON and
// encoded, with the texts in `codePage`. Messages about the size begin with
// `name`; those about the JSON begin with its key.
bool recordFromFileBytes(const std::string &bytes, const std::string &name,
                         uint8_t out[kStatusRecordSize], std::string *error,
                         int codePage = kDefaultCodePage);

// readWholeFile, then recordFromFileBytes.
bool readRecordFile(const std::string &path, uint8_t out[kStatusRecordSize], std::string *error,
                    int codePage = kDefaultCodePage);
