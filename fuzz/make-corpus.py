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

# iCalendar: time zones (real shapes and hostile expansions), deep nesting, long and folded lines, and
# what other programs write (a byte-order mark, names in any case, calcurse's unreadable TRIGGER).
def calendar(inside):
    return b"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Seed//EN\r\n" + inside + b"END:VCALENDAR\r\n"


def observance(kind, start, rule, off_from=b"-0500", off_to=b"-0400"):
    return (b"BEGIN:" + kind + b"\r\nTZOFFSETFROM:" + off_from + b"\r\nTZOFFSETTO:" + off_to +
            b"\r\nDTSTART:" + start + b"\r\nRRULE:" + rule + b"\r\nEND:" + kind + b"\r\n")


def zoned(zone_rules, rule=b"FREQ=WEEKLY;BYDAY=TU,TH"):
    return calendar(b"BEGIN:VTIMEZONE\r\nTZID:Z\r\n" + zone_rules + b"END:VTIMEZONE\r\n" +
                    b"BEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=Z:20270105T200000\r\nRRULE:" + rule +
                    b"\r\nSUMMARY:Zoned\r\nEND:VEVENT\r\n")


new_york = (observance(b"DAYLIGHT", b"19700308T020000", b"FREQ=YEARLY;BYMONTH=3;BYDAY=2SU") +
            observance(b"STANDARD", b"19701101T020000", b"FREQ=YEARLY;BYMONTH=11;BYDAY=1SU", b"-0400", b"-0500"))
put("ical_import", "zone-new-york-weekly", zoned(new_york))
put("ical_import", "zone-new-york-monthday", zoned(new_york, b"FREQ=MONTHLY;BYMONTHDAY=5"))
put("ical_import", "zone-new-york-until", zoned(new_york, b"FREQ=WEEKLY;UNTIL=20270119T005959Z"))
put("ical_import", "zone-windows-1601",
    zoned(observance(b"DAYLIGHT", b"16010325T020000", b"FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU") +
          observance(b"STANDARD", b"16011028T030000", b"FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU")))
put("ical_import", "zone-secondly-year-1", zoned(observance(b"STANDARD", b"00010101T000000", b"FREQ=SECONDLY")))
put("ical_import", "zone-many-rules",
    zoned(b"".join(observance(b"STANDARD" if i % 2 else b"DAYLIGHT", b"00010101T000000", b"FREQ=YEARLY")
                   for i in range(60))))
put("ical_import", "nested-deep", calendar(b"BEGIN:X-DEEP\r\n" * 40 + b"END:X-DEEP\r\n" * 40))
put("ical_import", "long-line", calendar(b"X-LONG:" + b"x" * 9000 + b"\r\n"))
put("ical_import", "long-folded-description",
    calendar(b"BEGIN:VEVENT\r\nUID:f\r\nDTSTART;VALUE=DATE:20270101\r\nDESCRIPTION:" +
             b"\r\n ".join([b"d" * 70] * 200) + b"\r\nEND:VEVENT\r\n"))
put("ical_import", "bom-mixed-case-lf",
    b"\xef\xbb\xbfBEGIN:VCALENDAR\nVersion:2.0\nbegin:vevent\nuid:m\ndtstart;value=date:20270301\n"
    b"summary:Mixed\nEnd:VEvent\nEND:vCalendaR\n\n")
put("ical_import", "calcurse-trigger",
    calendar(b"BEGIN:VEVENT\r\nDTSTART:20270105T093000\r\nRRULE:FREQ=WEEKLY\r\nSUMMARY:Timed weekly\r\n"
             b"BEGIN:VALARM\r\nTRIGGER:-P300S\r\nACTION:DISPLAY\r\nEND:VALARM\r\nEND:VEVENT\r\n"))
put("ical_import", "leap-day-every-2-years",
    calendar(b"BEGIN:VEVENT\r\nUID:l\r\nDTSTART;VALUE=DATE:20280229\r\nRRULE:FREQ=YEARLY;INTERVAL=2;BYYEARDAY=60\r\n"
             b"SUMMARY:Leap\r\nEND:VEVENT\r\n"))
