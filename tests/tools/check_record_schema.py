#!/usr/bin/python3
"""The record schema (packaging/cfgpage_record.schema.json) against the records
of the project and against the record tool's reader.

  check_record_schema.py SCHEMA CFGRECORD WORK_DIR RECORD.json...

- The schema is a valid JSON Schema (draft 2020-12).
- Every RECORD (the example records and the end-to-end cases' records) holds
  to it, and so does every record cfgrecord writes: each RECORD encoded and
  decoded again, in the code page it is meant for.
- A table of records, each breaking one rule of the reader or keeping just
  within it: the schema and `cfgrecord encode` give the same verdict on each.

Needs python3-jsonschema (scripts/setup.sh installs it).
"""
import json
import os
import subprocess
import sys

try:
    import jsonschema
except ImportError:
    sys.exit("FAILED: the Python module jsonschema is missing; scripts/setup.sh installs "
             "python3-jsonschema")

# Records meant for another code page than Windows-1252, by file name.
CODE_PAGES = {"japanese.json": 932, "utf8.json": 65001}

# (what, record, the reader takes it). Each refused record breaks one rule.
CASES = [
    ("no key at all", {}, True),
    ("every text at its limit",
     {"deviceName": "D" * 59, "row37Text": "R" * 20, "netIdText": "I" * 17,
      "netNameText": "N" * 32, "files": [{"name": "F" * 63, "kind": 12}]}, True),
    ("numbers at their ends",
     {"capacityBytes": 4294967295, "customDimensionA": 0, "flags": 255,
      "trayPaper": [0, 255, 137, 1]}, True),
    ("addresses at their ends and with leading zeros",
     {"address1": "0.0.0.0", "address2": "255.255.255.255", "address3": "001.02.250.099"}, True),
    ("ten files, one without keys", {"files": [{}] + [{"name": "x", "kind": 1}] * 9}, True),
    ("deviceName over 59", {"deviceName": "D" * 60}, False),
    ("row37Text over 20", {"row37Text": "R" * 21}, False),
    ("netIdText over 17", {"netIdText": "I" * 18}, False),
    ("netNameText over 32", {"netNameText": "N" * 33}, False),
    ("a file name over 63", {"files": [{"name": "F" * 64}]}, False),
    ("a text with a NUL", {"netNameText": "a\u0000b"}, False),
    ("a text that is a number", {"deviceName": 7}, False),
    ("an unknown key", {"deviceNames": "x"}, False),
    ("an unknown key in a file", {"files": [{"name": "x", "size": 1}]}, False),
    ("eleven files", {"files": [{"kind": 1}] * 11}, False),
    ("files not an array", {"files": {"name": "x"}}, False),
    ("a file not an object", {"files": ["x"]}, False),
    ("three paper codes", {"trayPaper": [1, 2, 3]}, False),
    ("five paper codes", {"trayPaper": [1, 2, 3, 4, 5]}, False),
    ("a paper code over 255", {"trayPaper": [1, 2, 3, 256]}, False),
    ("a byte below 0", {"flags": -1}, False),
    ("a byte over 255", {"netFlags": 256}, False),
    ("a kind over 255", {"files": [{"kind": 256}]}, False),
    ("a number over 32 bits", {"capacityBytes": 4294967296}, False),
    ("a number that is a text", {"capacityBytes": "64"}, False),
    ("a number with a fraction", {"customDimensionA": 1.5}, False),
    ("an address part over 255", {"address1": "256.1.1.1"}, False),
    ("an address of three parts", {"address1": "1.2.3"}, False),
    ("an address of five parts", {"address1": "1.2.3.4.5"}, False),
    ("an address part of four digits", {"address1": "1.2.3.0004"}, False),
    ("an address with a space", {"address1": " 1.2.3.4"}, False),
    ("an address with an empty part", {"address1": "1..3.4"}, False),
    ("an address that is a number", {"address1": 16909060}, False),
    ("an array, not an object", [], False),
]


def cfgrecord(tool, *args):
    return subprocess.run([tool, *args], capture_output=True, text=True)


def main():
    schema_path, tool, work = sys.argv[1:4]
    records = sys.argv[4:]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.Draft202012Validator
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    os.makedirs(work, exist_ok=True)
    failures = []

    def problems(record):
        return [f"{'/'.join(map(str, e.absolute_path)) or 'record'}: {e.message}"
                for e in validator.iter_errors(record)]

    for path in records:
        name = os.path.basename(path)
        with open(path, encoding="utf-8") as f:
            found = problems(json.load(f))
        if found:
            failures.append(f"{path} breaks the schema: {found[0]}")
            continue
        # What cfgrecord writes for it, in the code page it is meant for.
        code_page = str(CODE_PAGES.get(name, 1252))
        binary = os.path.join(work, name + ".bin")
        encoded = cfgrecord(tool, "--code-page", code_page, "encode", path, binary)
        decoded = cfgrecord(tool, "--code-page", code_page, "decode", binary)
        if encoded.returncode or decoded.returncode:
            failures.append(f"{path}: cfgrecord could not encode and decode it: "
                            f"{encoded.stderr}{decoded.stderr}")
            continue
        found = problems(json.loads(decoded.stdout))
        if found:
            failures.append(f"{path}: the record cfgrecord writes for it breaks the schema: "
                            f"{found[0]}")
        else:
            print(f"ok: {name} and cfgrecord's record of it (code page {code_page})")

    for number, (what, record, taken) in enumerate(CASES):
        path = os.path.join(work, f"case-{number}.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(record, f)
        found = problems(record)
        run = cfgrecord(tool, "encode", path, os.path.join(work, f"case-{number}.bin"))
        verdicts = f"schema: {found[0] if found else 'valid'}; cfgrecord: " + (
            "taken" if run.returncode == 0 else run.stderr.strip())
        if (not found) != taken or (run.returncode == 0) != taken:
            failures.append(f"{what}: the reader {'takes' if taken else 'refuses'} it, but "
                            f"{verdicts}")
        else:
            print(f"ok: {what}: {verdicts}")

    for failure in failures:
        print("FAILED:", failure)
    if failures:
        sys.exit(1)
    print(f"{len(records)} records and {len(CASES)} cases agree with the schema")


if __name__ == "__main__":
    main()
