#!/usr/bin/env python3
# Writes an events file for a desktop test, dated from the wall clock of the moment (the programs under
# test read the same clock). Usage: make-events.py FILE EVENT...
#   daily:NOTE                       listed and counted every day
#   alarm:HH:MM:R:SOUND:NOTE         every day, with an active alarm at HH:MM (24-hour clock), no lead;
#                                    R 1 repeats the sound until stopped, 0 plays it once
import importlib.util
import sys
from pathlib import Path

here = Path(__file__).resolve().parent
source = importlib.util.spec_from_file_location("make_fixtures", here.parent / "fixtures" / "make-fixtures.py")
mf = importlib.util.module_from_spec(source)
source.loader.exec_module(mf)

OTHER_DAILY = 4 + 10 * 1  # the OTHER frequency with the daily code


def time_tag(hour, minute, repeat, sound):
    half = "AM" if hour < 12 else "PM"
    hour12 = hour % 12 or 12
    return f"[Time={hour12:02d}:{minute:02d}{half};000-{sound}]{repeat}"


def event(text):
    kind, _, rest = text.partition(":")
    if kind == "daily":
        note = rest
    elif kind == "alarm":
        hour, minute, repeat, sound, note = rest.split(":", 4)
        note += time_tag(int(hour), int(minute), repeat, sound)
    else:
        sys.exit(f"make-events.py: unknown event kind {kind!r}")
    return mf.record(2026, 1, 1, 0, mf.narrow(note), OTHER_DAILY, 1)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: make-events.py FILE EVENT...")
    Path(sys.argv[1]).write_bytes(mf.lists([], [event(s) for s in sys.argv[2:]]))
