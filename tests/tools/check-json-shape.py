#!/usr/bin/env python3
"""Checks the JSON that zeltoctl prints against the shape documented in README.md and zeltoctl(1).

usage: check-json-shape.py list|today|show < OUTPUT
Exit status 0 when the output has exactly the documented keys with the documented types, 1 otherwise
(each difference on standard error).
"""
import json
import re
import sys

STR, INT, BOOL, NULL = str, int, bool, type(None)

ALARM = {"active": BOOL, "lead_minutes": INT, "sound": (STR, NULL), "continuous": BOOL, "task": (STR, NULL)}
EVENT = {
    "id": (STR, NULL),
    "date": STR,
    "note": STR,
    "frequency": (STR, NULL),
    "every": STR,
    "custom_code": INT,
    "notice_days": INT,
    "notify": BOOL,
    "time": (STR, NULL),
    "alarm": (ALARM, NULL),
    "sound": (STR, NULL),
    "date_line": STR,
    "note_line": STR,
}
TODAY_ENTRY = {"date_line": STR, "note_line": STR, "event": EVENT}
WAITING_ALARM = {"time": STR, "fires": STR, "late": BOOL, "note": STR, "sound": (STR, NULL),
                 "continuous": BOOL, "task": BOOL}
SHAPES = {
    "show": EVENT,
    "list": {"file": STR, "events": [EVENT]},
    "today": {"at": STR, "today": INT, "total": INT, "alarms": INT, "entries": [TODAY_ENTRY],
              "waiting_alarms": [WAITING_ALARM]},
}
PATTERNS = {"date": r"\d{4}-\d\d-\d\d", "time": r"\d\d:\d\d", "fires": r"\d\d:\d\d",
            "at": r"\d{4}-\d\d-\d\d \d\d:\d\d", "id": r"[op][1-9]\d*",
            "frequency": r"once|weekly|monthly|yearly|other"}


def check(value, shape, path, faults):
    if isinstance(shape, tuple):
        inner = []
        for alternative in shape:
            trial = []
            check(value, alternative, path, trial)
            if not trial:
                return
            inner.append(trial)
        faults.append(f"{path}: {value!r} fits none of its forms ({inner[0][0]})")
    elif isinstance(shape, dict):
        if not isinstance(value, dict):
            faults.append(f"{path}: not an object")
            return
        if set(value) != set(shape):
            faults.append(f"{path}: keys {sorted(value)} instead of {sorted(shape)}")
        for key, sub in shape.items():
            if key in value:
                check(value[key], sub, f"{path}.{key}", faults)
                if key in PATTERNS and isinstance(value[key], str) \
                        and not re.fullmatch(PATTERNS[key], value[key]):
                    faults.append(f"{path}.{key}: {value[key]!r} is not {PATTERNS[key]}")
    elif isinstance(shape, list):
        if not isinstance(value, list):
            faults.append(f"{path}: not an array")
            return
        for i, item in enumerate(value):
            check(item, shape[0], f"{path}[{i}]", faults)
    elif shape is INT:
        if not isinstance(value, int) or isinstance(value, bool):
            faults.append(f"{path}: {value!r} is not an integer")
    elif not isinstance(value, shape):
        faults.append(f"{path}: {value!r} is not {shape.__name__}")


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in SHAPES:
        print(__doc__, file=sys.stderr)
        return 2
    text = sys.stdin.read()
    if not text.endswith("\n") or text.count("\n") != 1:
        print("not one line ending in a line break", file=sys.stderr)
        return 1
    try:
        value = json.loads(text)
    except json.JSONDecodeError as e:
        print(f"not JSON: {e}", file=sys.stderr)
        return 1
    faults = []
    check(value, SHAPES[sys.argv[1]], sys.argv[1], faults)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
