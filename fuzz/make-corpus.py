#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target from the test fixtures (run from anywhere)."""
import pathlib

here = pathlib.Path(__file__).resolve().parent
fixtures = here.parent / "tests" / "fixtures"
corpus = here / "corpus"


def put(target, name, data):
    d = corpus / target
    d.mkdir(parents=True, exist_ok=True)
    (d / name).write_bytes(data)


zlt = sorted(fixtures.glob("*.zlt")) + sorted((fixtures / "today").glob("*.zlt"))
for f in zlt:
    put("events_file", f.stem, f.read_bytes())

# Moment bytes: zone, years after 1990, month, day, hour, minute (see fuzz_today.cpp).
moments = {
    "berlin-2026-03-28-2000": bytes([1 + 4 * 36, 2, 27, 20, 0, 0]),
    "berlin-2026-10-25-0900": bytes([1 + 4 * 36, 9, 24, 9, 0, 0]),
    "lordhowe-2026-04-05-0130": bytes([3 + 4 * 36, 3, 4, 1, 30, 0]),
    "utc-2037-12-31-2359": bytes([0 + 4 * 47, 11, 30, 23, 59, 0]),
}
for f in zlt:
    for name, prefix in moments.items():
        put("today", f"{f.stem}-{name}", prefix + f.read_bytes())

tags = [
    b"[Time=07:30PM;010-x.wav]0",
    b"[Time=07:30PM;010-x.wav]Task=C:\\Tools\\y.exe]0",
    b"[Time=12:05AM;000-x.wav]1",
    b"[Time=12:05PM;000#x.wav]Task=/usr/bin/true]1",
    b"[Time=09:00AM",
    b"[Wave=bell.wav",
    b"Buy milk[Time=11:59PM;600-alarm.wav]1[Wave=chime.wav",
    b"note [Wave=a.wav[Time=01:00AM;001-]0",
]
for i, t in enumerate(tags):
    put("time_tag", f"tag-{i}", t)

ini = (b"[Default]\r\nAdvance=7\r\nMonth/Day form=0\r\n\r\n[Autosave]\r\nAdd=0\r\nDel=1\r\n"
       b"; a comment\r\n[Startup]\r\nAutomated=1\r\nToday=1214\r\n[Position]\r\nPlace=-004 0010 0800 0600\r\n")
put("profile", "windows-file", bytes([0, 0, 0, 0, 5]) + b"x.ico\n" + ini)
put("profile", "unix-file", bytes([7, 0xFF, 0xFF, 0xFF, 0xFE]) + b"Place value\n" + ini.replace(b"\r\n", b"\n"))
put("profile", "no-file", bytes([12, 0, 0, 1, 0]) + b"caf\xc3\xa9\n")
put("profile", "odd-lines", bytes([9, 0, 0, 0, 1]) + b"icon.ico\n" +
    b"Zumbit=before any section\n[Icons\nZumbit = \"quoted\" \n[ icons ]\nzumbit='x'\n[Icons]\nZumbit=second\n")
